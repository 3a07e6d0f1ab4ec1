// A generated sound file for the media player's tests and benchmark: mono, 8-bit, 8 kHz,
// a square wave of the given length.
#pragma once
#include <QDataStream>
#include <QFile>
#include <QString>

inline bool writeTestWav(const QString& path, double seconds) {
    const quint32 samples = quint32(8000 * seconds);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QDataStream s(&f);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + samples);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    s.writeRawData("data", 4);
    s << samples;
    for (quint32 i = 0; i < samples; ++i)
        s << quint8(128 + ((i / 8) % 2 ? 40 : -40));
    return s.status() == QDataStream::Ok;
}
