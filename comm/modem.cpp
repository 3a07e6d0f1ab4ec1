// Modem commands. Each command waits for the modem's result (or ATRpl ms; "AT A" 60 s; Esc
// ends the wait) and the command-mode switch follows what the modem said: CONNECT is data
// mode, the escape's OK and NO CARRIER are command mode. The escape is guarded: the line is
// quiet for ATGrd ms before the escape string and nothing is written for ATGrd ms after it,
// as a modem needs to tell it from data. While a command waits, the receive poll leaves the
// line alone; what arrived is handed to the receiver afterwards (J2 in modem-J mode).
#include "comm/modem.h"
#include "comm/comm_state.h"
#include "comm/serial_receive.h"
#include "comm/serial_send.h"
#include "core/workbench.h"
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

namespace {
constexpr int kAnswerWaitMs = 60000;

QByteArray lineOffMessage() { return QByteArray("\r\nLine OFF\r\n") + char(26); }

int replyMs(Workbench& wb) { return std::clamp(wb.settings.cur.ATRpl, 100, 60000); }
int guardMs(Workbench& wb) { return std::clamp(wb.settings.cur.ATGrd, 20, 10000); }

QByteArray escapeString(Workbench& wb) {
    const QString s = wb.settings.cur.ATMCM;
    return s.isEmpty() ? QByteArray("+++") : s.toLatin1();
}

bool portOn(Workbench& wb) {
    if (wb.f.CmcON == 112)
        return true;
    wb.f.Lbl[2].setText(QStringLiteral("RS-232C   Non ON"));
    return false;
}

// The checks every command makes: port on, modem mode, no send running.
bool modemReady(Workbench& wb) {
    CommState& c = commState(wb);
    if (!portOn(wb))
        return false;
    if (c.CmcMdmMdSw != 1) {
        wb.f.Lbl[2].setText(QStringLiteral("No ModemCommunication"));
        return false;
    }
    if (c.CmcSndSw == 1) {
        wb.f.Lbl[2].setText(QStringLiteral("Error  Send Process"));
        return false;
    }
    return c.line && c.line->isOpen();
}

// Commands that would reach the peer in data mode.
bool inCommandMode(Workbench& wb) {
    if (commState(wb).commandMode())
        return true;
    wb.f.Lbl[2].setText(QStringLiteral("Non CommandMode"));
    return false;
}

void write(Workbench& wb, const QByteArray& bytes) {
    CommState& c = commState(wb);
    if (c.line && c.line->isOpen()) {
        c.line->write(bytes);
        c.line->flush(1000);
    }
}

// Holds the receive poll off the line while a command reads it; what was read goes to the
// receiver when the command is done. The modem's own echo and result are modem text: they go
// to J2 in modem-J mode and nowhere else (shown in Lbl2), never into received data.
class HoldPoll {
public:
    explicit HoldPoll(CommState& c) : c_(c) { c_.modemWaiting = true; }
    ~HoldPoll() {
        c_.modemWaiting = false;
        if (c_.CmcMdmRcvJSw != 1)
            for (auto it = modemText.rbegin(); it != modemText.rend(); ++it)
                read.remove(it->first, it->second - it->first);
        c_.rcvRest += read;
    }
    QByteArray read;
    std::vector<std::pair<qsizetype, qsizetype>> modemText;   // [from, to) in `read`, in order

private:
    CommState& c_;
};

struct Result {
    QString code;   // canonical: OK, CONNECT, NO CARRIER, ...
    QString shown;  // as the modem sent it
};

// Waits up to ms for a result line; the command's echo is passed over.
Result awaitResult(Workbench& wb, HoldPoll& hold, const QByteArray& echo, int ms) {
    CommState& c = commState(wb);
    const double deadline = wb.clockMs() + ms;
    const qsizetype base = hold.read.size();
    qsizetype scanned = 0;
    QByteArray pending;
    for (;;) {
        wb.yield();
        if (!c.line || !c.line->isOpen())
            return {};
        if (wb.m.EscSw == 1) {
            wb.m.EscSw = 0;
            return {};
        }
        const QByteArray got = c.line->readAll();
        hold.read += got;
        pending += got;
        for (;;) {
            qsizetype cut = -1;
            for (qsizetype i = scanned; i < pending.size(); ++i)
                if (pending.at(i) == '\r' || pending.at(i) == '\n') {
                    cut = i;
                    break;
                }
            if (cut < 0)
                break;
            const QByteArray text = pending.mid(scanned, cut - scanned).trimmed();
            const qsizetype from = base + scanned;
            scanned = cut + 1;
            // Blank lines, the echo and the result are the modem's; other lines are data.
            if (text.isEmpty() || text == echo.trimmed()) {
                hold.modemText.push_back({from, base + scanned});
                continue;
            }
            const QString code = modemResult(text);
            if (!code.isEmpty()) {
                if (pending.at(cut) == '\r' && scanned < pending.size() && pending.at(scanned) == '\n')
                    ++scanned;
                hold.modemText.push_back({from, base + scanned});
                return {code, QString::fromLatin1(text)};
            }
        }
        if (wb.clockMs() >= deadline)
            return {};
        waitMs(wb, 10);
    }
}

// Shows a result and lets the switch follow it.
void showResult(Workbench& wb, const Result& r, const QString& command) {
    CommState& c = commState(wb);
    if (r.code.isEmpty()) {
        wb.f.Lbl[2].setText(QStringLiteral("Modem  No Answer  ( ") + command + QStringLiteral(" )"));
        return;
    }
    wb.f.Lbl[2].setText(QStringLiteral("Modem  ") + r.shown);
    if (r.code == u"CONNECT")
        c.CmcMdmCmndMdSw = 0;
    else if (r.code == u"NO CARRIER")
        c.CmcMdmCmndMdSw = 1;
}

// One AT command: status, write, the result.
void command(Workbench& wb, const QString& status, const QByteArray& text, int waitMs_) {
    CommState& c = commState(wb);
    wb.f.Lbl[2].setText(status);
    wb.yield();
    HoldPoll hold(c);
    write(wb, text + "\r");
    showResult(wb, awaitResult(wb, hold, text, waitMs_), QString::fromLatin1(text));
}

// The guarded escape; true when the modem answered OK (it is then in command mode).
bool guardedEscape(Workbench& wb) {
    CommState& c = commState(wb);
    SerialLine& line = *c.line;
    const int guard = guardMs(wb);
    const QByteArray esc = escapeString(wb);
    wb.f.Lbl[2].setText(QStringLiteral("Modem  ") + QString::fromLatin1(esc) + QStringLiteral("  Send"));
    HoldPoll hold(c);
    // Quiet before: nothing in or out for the guard time (a busy line gives up after ATRpl more).
    while (line.bytesToWrite() > 0 && line.isOpen())
        line.flush(10);
    double quietSince = wb.clockMs();
    const double giveUp = quietSince + guard + replyMs(wb);
    while (wb.clockMs() - quietSince < guard) {
        wb.yield();
        if (!c.line || !c.line->isOpen())
            return false;
        const QByteArray got = line.readAll();
        if (!got.isEmpty()) {
            hold.read += got;
            quietSince = wb.clockMs();
        }
        if (wb.clockMs() > giveUp || wb.m.EscSw == 1)
            return false;
        waitMs(wb, 10);
    }
    write(wb, esc);
    // Silence after: nothing is written for the guard time; the modem answers after it.
    const double after = wb.clockMs();
    while (wb.clockMs() - after < guard) {
        wb.yield();
        if (!c.line || !c.line->isOpen())
            return false;
        waitMs(wb, 10);
    }
    const Result r = awaitResult(wb, hold, QByteArray(), replyMs(wb));
    if (r.code != u"OK") {
        wb.f.Lbl[2].setText(r.code.isEmpty() ? QStringLiteral("Modem  No Answer  ( ") + QString::fromLatin1(esc) + QStringLiteral(" )")
                                             : QStringLiteral("Modem  ") + r.shown);
        return false;
    }
    c.CmcMdmCmndMdSw = 1;
    wb.f.Lbl[2].setText(QStringLiteral("Modem  ") + r.shown);
    return true;
}
}  // namespace

QString modemResult(const QByteArray& line) {
    const QByteArray t = line.trimmed().toUpper();
    static const QStringList verbose = {"OK", "RING", "NO CARRIER", "ERROR", "NO DIALTONE", "NO DIAL TONE", "BUSY", "NO ANSWER"};
    if (t.startsWith("CONNECT"))
        return QStringLiteral("CONNECT");
    if (verbose.contains(QString::fromLatin1(t)))
        return QString::fromLatin1(t) == u"NO DIAL TONE" ? QStringLiteral("NO DIALTONE") : QString::fromLatin1(t);
    bool ok = false;
    const int n = t.size() <= 3 ? t.toInt(&ok) : -1;
    if (!ok || n < 0)
        return QString();
    switch (n) {
    case 0: return QStringLiteral("OK");
    case 2: return QStringLiteral("RING");
    case 3: return QStringLiteral("NO CARRIER");
    case 4: return QStringLiteral("ERROR");
    case 6: return QStringLiteral("NO DIALTONE");
    case 7: return QStringLiteral("BUSY");
    case 8: return QStringLiteral("NO ANSWER");
    default: return QStringLiteral("CONNECT");   // 1, 5 and the speed codes
    }
}

void modemStart(Workbench& wb, int mode) {
    CommState& c = commState(wb);
    c.CmcMdmMdSw = 1;
    if (mode == 1) {
        c.CmcMdmCmndMdSw = 1;
        c.CmcMdmRcvJSw = 1;
        wb.f.Lbl[2].setText(QStringLiteral("Receive Start(コマンドMode)"));
    } else {
        c.CmcMdmCmndMdSw = 0;
        c.CmcMdmRcvJSw = 0;
        wb.f.Lbl[2].setText(QStringLiteral("Receive Start(DataMode)"));
        wb.f.Lbl[4].clear();
    }
}

void CmmMdmA(Workbench& wb) {
    if (modemReady(wb) && inCommandMode(wb))
        command(wb, QStringLiteral("Modem  AT A Send  ( answer tone )"), "AT A", kAnswerWaitMs);
}

void CmmMdmH1(Workbench& wb) {
    if (modemReady(wb) && inCommandMode(wb))
        command(wb, QStringLiteral("Modem  AT H1  Send  (Line Connect ON)"), "AT H1", replyMs(wb));
}

void CmmMdmH0(Workbench& wb) {
    if (modemReady(wb) && inCommandMode(wb))
        command(wb, QStringLiteral("Modem  AT H0  Send  (Line Connect OFF)"), "AT H0", replyMs(wb));
}

void CmmMdmCmnd(Workbench& wb) {
    if (modemReady(wb))
        guardedEscape(wb);
}

void CmmMdmDt(Workbench& wb) {
    if (!modemReady(wb))
        return;
    const QByteArray text = wb.settings.cur.ATMDM.isEmpty() ? QByteArray("ATO0") : wb.settings.cur.ATMDM.toLatin1();
    command(wb, QStringLiteral("Modem  ") + QString::fromLatin1(text) + QStringLiteral("  Send"), text, replyMs(wb));
}

void CmmLineOff(Workbench& wb) {
    CommState& c = commState(wb);
    FMain& f = wb.f;
    if (!portOn(wb))
        return;
    // A send in progress stops at its next piece; the port closes under it.
    if (c.CmcSndSw == 1)
        wb.m.EscSw = 1;
    bool answered = true;
    const bool open = c.CmcPrtOpn == 1 && c.line && c.line->isOpen();
    if (open && !c.commandMode())
        sendRaw(wb, lineOffMessage());
    if (open && c.CmcMdmMdSw == 1) {
        const int sending = c.CmcSndSw;
        c.CmcSndSw = 0;   // the commands below must not wait for the stopped send
        if (!c.commandMode())
            answered = guardedEscape(wb);
        f.Lbl[2].clear();
        HoldPoll hold(c);
        write(wb, "AT H0\r");
        const Result r = awaitResult(wb, hold, "AT H0", replyMs(wb));
        if (r.code != u"OK" && r.code != u"NO CARRIER")
            answered = false;
        f.Lbl[2].clear();
        // DTR low hangs up a modem that ignored the commands.
        if (c.line) {
            c.line->setDtr(false);
            waitMs(wb, 500);
        }
        c.CmcSndSw = sending;
    }
    waitMs(wb, 100);
    CmmEnd(wb);
    f.Lbl[2].setText(QStringLiteral("[Line OFF] Send  &  RS-232C End") +
                     (answered ? QString() : QStringLiteral("  ( Modem No Answer )")));
}

void modemTextRead(Workbench& wb, const QByteArray& bytes) {
    CommState& c = commState(wb);
    if (c.CmcMdmMdSw != 1 || c.CmcMdmRcvJSw != 1 || bytes.isEmpty())
        return;
    QByteArray& rest = c.modemLine;
    rest += bytes;
    qsizetype from = 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest.at(i) != '\r' && rest.at(i) != '\n')
            continue;
        const QString code = modemResult(rest.mid(from, i - from));
        if (code == u"CONNECT")
            c.CmcMdmCmndMdSw = 0;
        else if (code == u"NO CARRIER")
            c.CmcMdmCmndMdSw = 1;
        from = i + 1;
    }
    rest.remove(0, from);
    if (rest.size() > 256)
        rest.clear();   // no result line is that long
}

void modemCarrierChange(Workbench& wb, bool carrier) {
    CommState& c = commState(wb);
    if (c.CmcMdmMdSw == 1 && !carrier)
        c.CmcMdmCmndMdSw = 1;
}
