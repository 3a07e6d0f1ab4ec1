// A serial line for tests: bytes arrive when the test pushes them, written bytes are kept,
// the modem lines, line events and open failures are set by the test.
#pragma once
#include "comm/serial_line.h"
#include <QList>
#include <algorithm>

class FakeSerialLine : public SerialLine {
public:
    bool open(const QString& device, const LineSettings& settings, OpenFailure* failure, QString* reason) override {
        openedDevice = device;
        opened = settings;
        ++opens;
        if (openFails != OpenFailure::None) {
            *failure = openFails;
            *reason = QStringLiteral("refused by the test");
            return false;
        }
        isOpen_ = true;
        return true;
    }
    void close() override {
        if (isOpen_ && onClose)
            onClose();
        isOpen_ = false;
    }
    bool isOpen() const override { return isOpen_; }
    void setDtr(bool on) override {
        dtr = on;
        if (onDtr)
            onDtr(on);
    }
    void setRts(bool on) override { rts = on; }
    bool hasModemLines() const override { return modemLines; }
    bool dsr() const override { return !modemLines || dsrHeld; }
    bool cts() const override { return !modemLines || ctsHeld; }
    bool cd() const override { return modemLines && cdHeld; }
    bool hasErrorCounters() const override { return true; }
    qint64 bytesAvailable() override { return incoming.size(); }
    QByteArray readAll() override {
        QByteArray b = incoming;
        incoming.clear();
        return b;
    }
    qint64 write(const QByteArray& bytes) override {
        if (!isOpen_)
            return -1;
        written += bytes;
        writes << bytes;
        if (onWrite)
            onWrite(bytes);
        if (holdWrites)
            queued += bytes.size();
        else if (written_)
            written_(bytes.size());
        return bytes.size();
    }
    qint64 bytesToWrite() override { return queued; }
    void setWrittenHandler(std::function<void(qint64)> handler) override { written_ = std::move(handler); }
    // The line takes n of the held bytes, and says so as the real one does.
    void drain(qint64 n) {
        n = std::min(n, queued);
        queued -= n;
        if (n > 0 && written_)
            written_(n);
    }
    bool hasWrittenHandler() const { return bool(written_); }
    bool flush(int) override { return true; }
    void clearOutput() override {
        ++outputClears;
        queued = 0;
    }
    void clearInput() override { incoming.clear(); }
    int takeEvent() override { return events.isEmpty() ? 0 : events.takeFirst(); }

    // Set by the test.
    QByteArray incoming;
    QList<int> events;
    bool modemLines = true;
    bool dsrHeld = true, ctsHeld = true, cdHeld = false;
    OpenFailure openFails = OpenFailure::None;
    bool holdWrites = false;   // written bytes stay queued (bytesToWrite) until drain()
    std::function<void(const QByteArray&)> onWrite;
    std::function<void(bool)> onDtr;
    std::function<void()> onClose;
    // Seen by the test.
    QString openedDevice;
    LineSettings opened;
    int opens = 0;
    bool isOpen_ = false, dtr = false, rts = false;
    QByteArray written;
    QList<QByteArray> writes;
    int outputClears = 0;
    qint64 queued = 0;

private:
    std::function<void(qint64)> written_;
};
