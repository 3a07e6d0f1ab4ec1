// CmSet and CmCnt: reading their items, checking them, keeping them in the port state,
// and the labels Lbl3 and Lbl4 that show them.
#include "comm/serial_settings.h"
#include "comm/comm_state.h"
#include "comm/serial_receive.h"
#include "core/leading_number.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include <QStringList>
#include <cmath>

namespace {
const QString kNPg = QStringLiteral("ErMsgNPg");

QString separatorName(QChar sep) {
    if (sep == u' ') return QStringLiteral("Space");
    if (sep == u'\t') return QStringLiteral("Tab");
    if (sep == u'&') return QStringLiteral("＆");
    return QString(sep);
}

// Both labels are emptied so that they do not go on showing settings that were just refused.
void failed(Workbench& wb, const QString& procedure, const QString& detail) {
    wb.f.Lbl[3].clear();
    wb.f.Lbl[4].clear();
    wb.m.CmcStt = 9;
    reportError(wb, procedure, detail, kNPg);
}

// A NaN fails both comparisons and so counts as out of range.
bool inRange(double v, double low, double high) { return v >= low && v <= high; }

bool isMemoryCode(const QString& s, QChar lead) {
    return s.size() == 2 && s.at(0) == lead && s.at(1) >= u'0' && s.at(1) <= u'3';
}
// Looks at the letter and the length only. "Jx" passes here and is refused when the memory is
// used, by textSource or recordText.
bool isJCode(const QString& s, bool lowerToo) {
    return s.size() >= 2 && (s.at(0) == u'J' || (lowerToo && s.at(0) == u'j'));
}
}  // namespace

// Takes one item and moves pos past its separator. From "2, 16,1024" the first call gives "2" with
// pos 2; the second skips the blank, gives "16" and leaves pos at 6. Trailing blanks stay in the
// item. On failure pos and item are unchanged.
bool CmmcChTr1SLE(Workbench& wb, const QString& text, int& pos, QChar sep, QString& item) {
    int i = pos;
    while (i < text.size() && text.at(i) == u' ' && sep != u' ')
        ++i;
    const int start = i;
    while (i < text.size() && text.at(i) != sep && text.at(i) != u'\r' && text.at(i) != u'\n')
        ++i;
    // The end of the text or of the line before a separator is an error, so a last item needs a
    // separator after it too.
    if (i >= text.size() || text.at(i) != sep) {
        reportError(wb, QStringLiteral("CmmcChTr1SLE"), separatorName(sep) + QStringLiteral("None"), kNPg);
        return false;
    }
    item = text.mid(start, i - start);
    pos = i + 1;
    return true;
}

// "9600,n,8,1" gives 9600, 'N', 8 and 1. The outputs are filled in as the checks proceed, so after
// false some may already be changed and none should be used.
bool parseLineSettings(const QString& text, int& baud, char& parity, int& dataBits, int& stopBits) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const QString b = parts[0].trimmed(), p = parts[1].trimmed().toUpper(), d = parts[2].trimmed(),
                  s = parts[3].trimmed();
    baud = b.toInt(&ok);
    if (!ok || baud <= 0)
        return false;
    if (p.size() != 1 || !QStringLiteral("NEOMS").contains(p))
        return false;
    parity = char(p.at(0).unicode());
    dataBits = d.toInt(&ok);
    if (!ok || dataBits < 5 || dataBits > 8)
        return false;
    if (s != u"1" && s != u"2")
        return false;
    stopBits = s.toInt();
    return true;
}

bool CmmStINI1(Workbench& wb, int mode) {
    CommState& c = commState(wb);
    const QString proc = QStringLiteral("CmmStINI1");
    if (wb.f.CmcON == 112 && mode != 2)
        wb.m.CmcStt = 0;
    const QString text = wb.settings.cur.CmSet;
    int pos = 0;
    // Indexed by item number from 1 to 4 to match the error messages; element 0 is unused.
    double v[5] = {};
    static const double low[5] = {0, 1, 1024, 512, 0}, high[5] = {0, 16, 32500, 32500, 3};
    for (int n = 1; n <= 4; ++n) {
        QString item;
        if (!CmmcChTr1SLE(wb, text, pos, u',', item)) {
            failed(wb, proc, QStringLiteral("CmSet の記述  Incorrect"));
            return false;
        }
        v[n] = leadingNumber(item);
        // Only the port is rounded, and before the range check: 16.4 becomes 16 and passes, 16.6
        // becomes 17 and is refused. The other items lose their fraction when stored.
        if (n == 1)
            v[n] = std::round(v[n]);
        if (!inRange(v[n], low[n], high[n])) {
            failed(wb, proc, QStringLiteral("CmSet のSet Incorrect ") + QString::number(n));
            return false;
        }
        // Mode 2 wants just the send buffer size, against which CmmStINI2 checks the piece length.
        // It returns before the port, line settings and device are touched.
        if (mode == 2 && n == 3) {
            c.CmcOtBffrSz = int(v[3]);
            return true;
        }
    }
    // The rest is kept whole because it has commas of its own: in "2,4096,2048,0,9600,N,8,1" the
    // four items leave "9600,N,8,1".
    const QString line = text.mid(pos);
    LineSettings s;
    if (!parseLineSettings(line, s.baud, s.parity, s.dataBits, s.stopBits)) {
        failed(wb, proc, QStringLiteral("CmSet のSet Incorrect 5"));
        return false;
    }
    s.inBufferSize = int(v[2]);
    s.outBufferSize = int(v[3]);
    s.handshaking = int(v[4]);
    // The port state is written only after every item has passed, so a bad CmSet leaves the
    // earlier settings intact. Lbl3Cmmc comes last because it reads these fields.
    c.CmcPrt = int(v[1]);
    c.CmcOtBffrSz = s.outBufferSize;
    c.CmcSettings = line;
    c.line_ = s;
    c.device = portDevice(wb, c.CmcPrt);
    Lbl3Cmmc(wb);
    return true;
}

bool CmmStINI2(Workbench& wb) {
    CommState& c = commState(wb);
    const QString proc = QStringLiteral("CmmStINI2");
    // The added comma gives the ninth item the separator that CmmcChTr1SLE insists on.
    const QString text = wb.settings.cur.CmCnt + QStringLiteral(",");
    int pos = 0;
    QString it[10];
    for (int n = 1; n <= 9; ++n)
        if (!CmmcChTr1SLE(wb, text, pos, u',', it[n])) {
            failed(wb, proc, QStringLiteral("CmCnt の記述 Incorrect"));
            return false;
        }
    auto bad = [&](int n) {
        failed(wb, proc, QStringLiteral("CmCnt のSet Incorrect ") + QString::number(n));
        return false;
    };
    static const QStringList dest = {"P", "p", "T", "t", "D", "d", "F", "f"};
    if (!(dest.contains(it[1]) || isMemoryCode(it[1], u'#') || isMemoryCode(it[1], u'+') || isJCode(it[1], true)))
        return bad(1);
    // The sign is dropped, so "-500" is taken as 500 and shown that way in Lbl4.
    const double interval = std::fabs(leadingNumber(it[2]));
    if (!inRange(interval, 10, 65530))
        return bad(2);
    const double txe = leadingNumber(it[3]);
    if (txe != 0 && txe != 1)
        return bad(3);
    const double limit = leadingNumber(it[4]);
    // Written as a negation so that a NaN is refused as well. The upper bound is the largest int,
    // which keeps the conversion below valid.
    if (!(limit >= 0) || limit > 2147483647.0)
        return bad(4);
    static const QStringList sources = {"TF", "T", "D"};
    if (!(sources.contains(it[5]) || isMemoryCode(it[5], u'#') || isJCode(it[5], false)))
        return bad(5);
    static const QStringList binary = {"BF", "PF", "SF", "VF", "QF", "P", "p", "B0", "B1", "B2", "B3", "QT", "QD"};
    if (!binary.contains(it[6]))
        return bad(6);
    const double pieces = leadingNumber(it[7]);
    if (!(pieces >= 1) || pieces > 2147483647.0)
        return bad(7);
    // Relies on the size stored by CmmStINI1, which must therefore run first. With a send buffer
    // of 1024, pieces of 2000 characters are refused.
    if (pieces > c.CmcOtBffrSz) {
        failed(wb, proc, QStringLiteral("Character Number > Send Buffer"));
        return false;
    }
    if (it[8] != u"N" && it[8] != u"T")
        return bad(8);
    static const QStringList ends = {"N", "T", "E", "TE"};
    if (!ends.contains(it[9]))
        return bad(9);
    c.CmcRcvRcMmry = it[1];
    c.CmcRcvDtRcIntrvl = int(interval);
    c.CmcRcvTxEDtct = int(txe);
    c.CmcRTxtLm = int(limit);
    c.CmcSndTDt = it[5];
    c.CmcSndBDt = it[6];
    c.CmcSndChrNmb = int(pieces);
    c.CmcSndTxDtSt = it[8];
    c.CmcSndTxDtEnd = it[9];
    Lbl4Cmmc(wb);
    return true;
}

// Mode 0 reads both settings, 1 the port alone and 2 the transfer items alone. Modes 0 and 1 are
// refused during a receive or send, because they close the line before reading CmSet again.
bool CmmStINI0(Workbench& wb, int mode) {
    CommState& c = commState(wb);
    if (mode == 0 || mode == 1) {
        if (c.CmcRcvSw == 11 || c.CmcRcvSw == 12) {
            wb.f.BxPctrF.print(QStringLiteral("Error  ReceiveProcess"));
            return false;
        }
        if (c.CmcSndSw == 1) {
            wb.f.BxPctrF.print(QStringLiteral("Error  Send Process"));
            return false;
        }
        if (c.CmcPrtOpn == 1 || (c.line && c.line->isOpen()))
            CmmcOff(wb);
        wb.f.BxPctrF.print(QStringLiteral("RS-232C OFF"));
        if (!CmmStINI1(wb, 0))
            return false;
    } else if (!CmmStINI1(wb, 2)) {
        return false;
    }
    if (mode == 0 || mode == 2)
        return CmmStINI2(wb);
    return true;
}

void INICmmc(Workbench& wb) {
    // The line is closed while the old settings are still in place; only then are the serial and
    // cipher groups replaced.
    CmmcOff(wb);
    wb.f.Lbl[3].clear();
    wb.f.Lbl[4].clear();
    copyGroupToCurrent(wb.settings, SettingGroup::Serial);
    copyGroupToCurrent(wb.settings, SettingGroup::Cipher);
    // A loaded settings file ends the preparation of scrambled sends.
    commState(wb).CmcQSw = 0;
}

QString portSettingsText(Workbench& wb) {
    CommState& c = commState(wb);
    const LineSettings& s = c.line_;
    return QStringLiteral("COM%1,%2,%3,%4,").arg(c.CmcPrt).arg(s.inBufferSize).arg(s.outBufferSize).arg(s.handshaking) +
           c.CmcSettings;
}

// Joins the nine items in the order CmmStINI2 reads them, so the label can be compared with CmCnt
// item by item. It shows the stored values, not the text as typed.
QString transferSettingsText(Workbench& wb) {
    CommState& c = commState(wb);
    return QStringList{c.CmcRcvRcMmry, QString::number(c.CmcRcvDtRcIntrvl), QString::number(c.CmcRcvTxEDtct),
                       QString::number(c.CmcRTxtLm), c.CmcSndTDt, c.CmcSndBDt,
                       QString::number(c.CmcSndChrNmb), c.CmcSndTxDtSt, c.CmcSndTxDtEnd}
        .join(u',');
}

void Lbl3Cmmc(Workbench& wb) {
    wb.f.Lbl[3].setText(portSettingsText(wb));
    wb.f.Lbl[3].setToolTip(commState(wb).device);
}

void Lbl4Cmmc(Workbench& wb) { wb.f.Lbl[4].setText(transferSettingsText(wb)); }

void CmmcEvntShw(Workbench& wb) {
    CommState& c = commState(wb);
    QString e;
    switch (c.CmcEvnt0) {
    case 3: e = QStringLiteral("CTS(3)]"); break;
    case 4: e = QStringLiteral("DSR(4)]"); break;
    case 5: e = QStringLiteral("CD(5)]"); break;
    default: e = QString::number(c.CmcEvnt0) + QStringLiteral("]"); break;
    }
    // Event 4 gives "Receive [DSR(4)]". The text is only stored here, for others to show.
    c.CmcMssg = QStringLiteral("Receive [") + e;
}

QString portDevice(const Workbench& wb, int port) {
    // A device name set for the port wins. Otherwise the number is shifted by one, as ttyS counts
    // from zero: port 1 becomes /dev/ttyS0. The range test comes first because it guards the index
    // into CmDv.
    if (port >= 1 && port <= SettingValues::CmDvMax && !wb.settings.cur.CmDv[size_t(port)].isEmpty())
        return wb.settings.cur.CmDv[size_t(port)];
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}
