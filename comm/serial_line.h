// The serial line as the transfers use it: open and close a device, the port and line
// settings, the modem lines, reading and writing bytes, and the line's error events.
// QtSerialLine is the real one; tests use FakeSerialLine or a pty pair.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// The line settings of a port ("19200,N,8,1" and the handshaking mode).
struct LineSettings {
    int baud = 19200;
    char parity = 'N';       // N, E, O, M, S
    int dataBits = 8;        // 5..8
    int stopBits = 1;        // 1 or 2
    int handshaking = 2;     // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both
    int inBufferSize = 32500;
    int outBufferSize = 32500;
};

// What open() found wrong, so that the message can name it.
enum class OpenFailure { None, Missing, Permission, Busy, Settings, Other };

class SerialLine {
public:
    virtual ~SerialLine() = default;
    // Opens the device with the settings; false with the failure and a readable reason.
    virtual bool open(const QString& device, const LineSettings& settings, OpenFailure* failure,
                      QString* reason) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual void setDtr(bool on) = 0;
    virtual void setRts(bool on) = 0;
    // Whether the device reports modem lines at all (a pty, a 3-wire cable and many USB
    // adapters do not); without them the lines read as held.
    virtual bool hasModemLines() const = 0;
    virtual bool dsr() const = 0;
    virtual bool cts() const = 0;
    virtual bool cd() const = 0;
    // Whether the device counts line errors (frame, overrun, parity, break).
    virtual bool hasErrorCounters() const = 0;

    // Everything that has arrived and not been read.
    virtual qint64 bytesAvailable() = 0;
    virtual QByteArray readAll() = 0;
    // Queues bytes for sending; the count accepted (-1 when the line failed).
    virtual qint64 write(const QByteArray& bytes) = 0;
    // Bytes queued and not yet on the wire (our queue and the device's).
    virtual qint64 bytesToWrite() = 0;
    // Pushes queued bytes out, waiting at most ms; true when the queue is empty.
    virtual bool flush(int ms) = 0;
    // The handler is called with the count whenever queued bytes have moved on to the device
    // (the send goes on from there); an empty handler removes it. A line without the signal
    // keeps the default: the send then goes on by its tick alone.
    virtual void setWrittenHandler(std::function<void(qint64)> handler) { (void)handler; }
    // Waits at most ms for queued bytes to move on to the device (the handler runs then);
    // returns at once when nothing waits in the line's own queue.
    virtual void waitForWritten(int ms) { (void)ms; }
    // Bits on the wire per byte at the line's settings (start, data, parity, stop bits) and
    // the speed: the time a queue takes to drain.
    static int bitsPerByte(const LineSettings& s) { return 1 + s.dataBits + (s.parity == 'N' ? 0 : 1) + s.stopBits; }
    virtual void clearOutput() = 0;
    virtual void clearInput() = 0;

    // Line events since the last call, as the event codes of the receive side: 1001 break,
    // 1004 frame error, 1006 overrun, 1008 receive buffer overflow, 1009 parity error; 3, 4, 5
    // changes of CTS, DSR, CD. 0 when nothing happened. Also reports a lost device as -1.
    virtual int takeEvent() = 0;
};

using SerialLineFactory = std::function<std::unique_ptr<SerialLine>()>;
// The real line (QSerialPort with the ioctl extras of the device).
std::unique_ptr<SerialLine> makeQtSerialLine();
