// The real serial line: QSerialPort for the settings and the data, and the ioctls of the
// device for what Qt does not offer (modem lines on demand, error counters, the kernel's
// output queue, XON/XOFF together with RTS/CTS). A device without them (a pty) is no failure.
#include "comm/serial_line.h"
#include <QSerialPort>
#include <QFileInfo>
#include <cerrno>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace {
// Drives one QSerialPort and asks the device itself, by ioctl, for what Qt does not give. Opening
// also probes whether the device answers for modem lines and error counters, and keeps the first
// readings as a baseline; takeEvent compares later readings with it and reports changes as event
// numbers. Callers need no event loop: reads first pull in what the device holds, and writes are
// pushed on with zero-length waits. On a device without modem lines, DSR and CTS count as on and
// CD as off, so a pty can still be used.
class QtSerialLine final : public SerialLine {
public:
    // On false, failure and reason tell why and the port is closed. On success only failure is
    // set, to None. Both pointers are written without a test, so they must not be null.
    bool open(const QString& device, const LineSettings& s, OpenFailure* failure, QString* reason) override {
        close();
        port_.setPortName(device);
        port_.setReadBufferSize(s.inBufferSize);
        if (!port_.open(QIODevice::ReadWrite)) {
            *failure = classify(device);
            *reason = port_.errorString();
            return false;
        }
        // The chain stops at the first setting the port refuses, so the error text belongs to that
        // one. Handshaking 1 is XON/XOFF, 2 and above RTS/CTS, anything else none.
        const bool ok = port_.setBaudRate(s.baud) && port_.setDataBits(QSerialPort::DataBits(s.dataBits)) &&
                        port_.setParity(parity(s.parity)) &&
                        port_.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                        port_.setFlowControl(s.handshaking == 1   ? QSerialPort::SoftwareControl
                                             : s.handshaking >= 2 ? QSerialPort::HardwareControl
                                                                  : QSerialPort::NoFlowControl);
        // The error text is taken before close(), which resets it.
        if (!ok) {
            *failure = OpenFailure::Settings;
            *reason = port_.errorString();
            port_.close();
            return false;
        }
        // Handshaking 3 is both kinds at once, which Qt cannot set. The XON/XOFF flags are added
        // after setFlowControl, since that call clears them when it chooses hardware control.
        if (s.handshaking == 3) {
            termios t{};
            if (::tcgetattr(int(port_.handle()), &t) == 0) {
                t.c_iflag |= IXON | IXOFF;
                ::tcsetattr(int(port_.handle()), TCSANOW, &t);
            }
        }
        int bits = 0;
        // The probe doubles as the baseline: lines already on at opening are not reported as
        // changes.
        modemLines_ = ::ioctl(int(port_.handle()), TIOCMGET, &bits) == 0;
        lastBits_ = bits;
        serial_icounter_struct c{};
        counters_ = ::ioctl(int(port_.handle()), TIOCGICOUNT, &c) == 0;
        lastCount_ = c;
        *failure = OpenFailure::None;
        return true;
    }
    void close() override {
        if (port_.isOpen())
            port_.close();
    }
    bool isOpen() const override { return port_.isOpen(); }
    void setDtr(bool on) override {
        if (port_.isOpen() && modemLines_)
            port_.setDataTerminalReady(on);
    }
    void setRts(bool on) override {
        // Under hardware flow control the driver owns RTS.
        if (port_.isOpen() && modemLines_ && port_.flowControl() != QSerialPort::HardwareControl)
            port_.setRequestToSend(on);
    }
    bool hasModemLines() const override { return modemLines_; }
    // True without modem lines, so a caller waiting for the peer to be ready is not held up. With
    // them, a closed port or a failed query reads as off.
    bool dsr() const override { return !modemLines_ || (modemBits() & TIOCM_DSR); }
    bool cts() const override { return !modemLines_ || (modemBits() & TIOCM_CTS); }
    bool cd() const override { return modemLines_ && (modemBits() & TIOCM_CD); }
    bool hasErrorCounters() const override { return counters_; }

    qint64 bytesAvailable() override {
        pull();
        return port_.bytesAvailable();
    }
    QByteArray readAll() override {
        pull();
        return port_.readAll();
    }
    // Returns how many bytes Qt took, not how many were sent, or -1 when closed. The zero wait
    // hands data to the driver without blocking.
    qint64 write(const QByteArray& bytes) override {
        if (!port_.isOpen())
            return -1;
        const qint64 n = port_.write(bytes);
        port_.waitForBytesWritten(0);
        return n;
    }
    qint64 bytesToWrite() override {
        if (!port_.isOpen())
            return 0;
        port_.waitForBytesWritten(0);
        int queued = 0;
        // Bytes may wait in Qt's buffer and in the kernel's queue: 300 in one and 100 in the other
        // give 400. If the device cannot tell, only Qt's part counts.
        if (::ioctl(int(port_.handle()), TIOCOUTQ, &queued) != 0)
            queued = 0;
        return port_.bytesToWrite() + queued;
    }
    bool flush(int ms) override {
        if (!port_.isOpen())
            return true;
        // ms limits each single wait, not the whole call. True means that Qt's buffer is empty;
        // the kernel may still be sending.
        while (port_.bytesToWrite() > 0)
            if (!port_.waitForBytesWritten(ms))
                break;
        return port_.bytesToWrite() == 0;
    }
    void setWrittenHandler(std::function<void(qint64)> handler) override {
        // The old connection goes first, so at most one handler is attached; an empty handler just
        // removes it. Qt emits bytesWritten from inside its waits, so the handler can run during
        // write() or bytesToWrite().
        QObject::disconnect(written_);
        if (handler)
            written_ = QObject::connect(&port_, &QSerialPort::bytesWritten, std::move(handler));
    }
    void waitForWritten(int ms) override {
        if (port_.isOpen() && port_.bytesToWrite() > 0)
            port_.waitForBytesWritten(ms);
    }
    void clearOutput() override {
        if (port_.isOpen())
            port_.clear(QSerialPort::Output);
    }
    void clearInput() override {
        if (port_.isOpen())
            port_.clear(QSerialPort::Input);
    }
    // Reports at most one event a call: -1 for a lost device, 0 for nothing new. Errors come
    // before line changes.
    int takeEvent() override {
        if (!port_.isOpen())
            return 0;
        if (port_.error() == QSerialPort::ResourceError)
            return -1;
        if (counters_) {
            serial_icounter_struct c{};
            if (::ioctl(int(port_.handle()), TIOCGICOUNT, &c) == 0) {
                const serial_icounter_struct was = lastCount_;
                // The baseline moves before the comparison, so a rise is reported once. If breaks
                // and framing errors both rose, the result is 1001 alone. A return here leaves
                // lastBits_ as it was, so a line change is still found by the next call.
                lastCount_ = c;
                if (c.brk != was.brk) return 1001;
                if (c.frame != was.frame) return 1004;
                if (c.overrun != was.overrun) return 1006;
                if (c.buf_overrun != was.buf_overrun) return 1008;
                if (c.parity != was.parity) return 1009;
            }
        }
        if (modemLines_) {
            const int bits = modemBits();
            // XOR leaves the bits that differ: 0x26 before and 0x06 now give 0x20, which is CTS,
            // so 3. It does not tell the direction; cts() does.
            const int changed = bits ^ lastBits_;
            lastBits_ = bits;
            if (changed & TIOCM_CTS) return 3;
            if (changed & TIOCM_DSR) return 4;
            if (changed & TIOCM_CD) return 5;
        }
        return 0;
    }

private:
    // Moves what the device holds into Qt's buffer without an event loop.
    void pull() {
        if (!port_.isOpen())
            return;
        // A zero wait returns true as long as new bytes came in, so the loop ends when the device
        // has no more.
        while (port_.waitForReadyRead(0)) {
        }
    }
    int modemBits() const {
        int bits = 0;
        if (!port_.isOpen() || ::ioctl(int(port_.handle()), TIOCMGET, &bits) != 0)
            return 0;
        return bits;
    }
    static QSerialPort::Parity parity(char p) {
        switch (p) {
        case 'E': return QSerialPort::EvenParity;
        case 'O': return QSerialPort::OddParity;
        case 'M': return QSerialPort::MarkParity;
        case 'S': return QSerialPort::SpaceParity;
        default: return QSerialPort::NoParity;
        }
    }
    // Must run before anything else changes port_'s error. A permission error on a device this
    // user may write to means that another program holds it; other errors depend on whether the
    // device file exists.
    OpenFailure classify(const QString& device) const {
        switch (port_.error()) {
        case QSerialPort::DeviceNotFoundError: return OpenFailure::Missing;
        case QSerialPort::PermissionError:
            // Qt reports a port locked by another program as a permission error too.
            return QFileInfo(device).isWritable() ? OpenFailure::Busy : OpenFailure::Permission;
        default: return QFileInfo::exists(device) ? OpenFailure::Other : OpenFailure::Missing;
        }
    }

    QSerialPort port_;
    // Kept so that setWrittenHandler can detach the handler before it.
    QMetaObject::Connection written_;
    bool modemLines_ = false;
    bool counters_ = false;
    // The last readings seen by takeEvent, set afresh at each successful open.
    int lastBits_ = 0;
    serial_icounter_struct lastCount_{};
};
}  // namespace

std::unique_ptr<SerialLine> makeQtSerialLine() { return std::make_unique<QtSerialLine>(); }
