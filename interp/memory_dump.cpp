// The memory dump "P" r "*" c: lists r entries of a memory bank (or of the program text) from
// index tmp in the picture box and collects them in the data record QmxDt in the record
// format of the MDtRc setting, then hands the record to its destination.
#include "core/leading_number.h"
#include "core/number_text.h"
#include "core/workbench.h"
#include "interp/convert_display.h"
#include "interp/data_record.h"
#include "interp/dump_format.h"
#include "interp/errors.h"
#include "interp/output.h"
#include "interp/program_text.h"
#include "text/data_text_box.h"
#include <cmath>

namespace {
// Control enters at PrntMDt, which takes the run time, reads the format, checks the range and then
// walks the bank index by index. For each index entryAt fetches the value, one text goes to the
// picture box, and recordEntry builds a second, padded text for the record. Entries gather in a
// local line or go straight into QmxDt, depending on the line mode. After the loop finishRecord
// must run before deliver, because it completes the text that deliver hands on. QmxDt is shared
// state that is added to and not cleared here.
const QString kCrLf = QStringLiteral("\r\n");

struct Bank {
    int upper = 0;     // highest index L
    int first = 1;     // first valid index b
    bool text = false; // values are texts (J, A, hexadecimal forms)
};

// Returns false for a letter without a bank, which the caller reports as an error. Case matters
// for x and X: the same index range is read as a number for x and as hexadecimal text for X. The
// program text banks take their upper index from the current PgLen.
bool bankOf(const Module& m, char16_t c, Bank& bank) {
    const int len = m.PgLen;
    switch (c) {
    case u'L': case u'l': bank = {bounds::MaxLabel, 1, false}; return true;
    case u'C': case u'c': bank = {bounds::MaxCall, 1, false}; return true;
    case u'D': case u'E': case u'I': bank = {200, 1, false}; return true;
    case u'M': bank = {24000, 1, false}; return true;
    case u'N': bank = {bounds::MaxN, 1, false}; return true;
    case u'x': bank = {bounds::MaxX, 1, false}; return true;
    case u'X': bank = {bounds::MaxX, 1, true}; return true;
    case u'F': bank = {2000, 1, true}; return true;
    case u'J': bank = {bounds::MaxJ, 1, true}; return true;
    case u'A': bank = {1000, 1, true}; return true;
    case u't': bank = {len, 0, true}; return true;
    // These two banks may be listed up to 100 entries beyond the text length; byteHex supplies 00
    // where the array is shorter.
    case u'T': case u'G': bank = {len + 100, 0, true}; return true;
    default: return false;
    }
}

// Bytes 10k+9 down to 10k of an extended cell as 20 hexadecimal digits.
template <size_t N>
QString extendedHex(const std::array<int32_t, N>& cells, int k) {
    // The array is viewed as bytes because a ten-byte cell does not line up with the 32-bit
    // elements: cell 1 covers bytes 10 to 19 and so starts in the middle of element 2. The caller
    // must have checked k against the bank.
    const auto* bytes = reinterpret_cast<const uint8_t*>(cells.data());
    QString out;
    for (int b = 9; b >= 0; --b)
        out += QStringLiteral("%1").arg(bytes[10 * k + b], 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

QString byteHex(const QByteArray& a, int i) {
    const uint8_t v = i < a.size() ? uint8_t(a.at(i)) : 0;
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

// The value at index i: a number (text false) or a text.
struct Entry {
    double number = 0;
    QString text;
    bool isText = false;
};

// Expects c and i to have passed bankOf and the range checks in PrntMDt, since most banks are
// indexed here without a further test.
Entry entryAt(const Workbench& wb, char16_t c, int i) {
    const Module& m = wb.m;
    switch (c) {
    // A zero pointer stays 0 instead of being shown as 1; other values are widened to 64 bits
    // before 1 is added.
    case u'L': return {double(m.LblPtD[i] != 0 ? int64_t(m.LblPtD[i]) + 1 : 0)};
    case u'l': return {double(m.LblPt[i])};
    case u'C': return {double(m.CallPtD[i])};
    case u'c': return {double(m.CallPt[i])};
    case u'D': return {double(m.PgCtl[i])};
    case u'E': return {double(m.ErSt[i])};
    case u'I': return {double(m.TmpI[i])};
    case u'M': return {double(m.MmryM[i])};
    case u'N': return {m.MmryN[i]};
    case u'x': return {m.MmryX[i]};
    case u'X': return {0, extendedHex(m.MmryXD, i), true};
    case u'F': return {0, extendedHex(m.MmryF, i), true};
    case u'J': return {0, m.MmryJ[i], true};
    case u'A': return {0, wb.settings.cur.MmryA[i], true};
    case u't': {
        const char16_t ch = chAt(m, i);
        // A position without a character is listed as 0000.
        const char16_t code = ch == kNoChar ? 0 : ch;
        return {0, QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper(), true};
    }
    case u'T': return {0, byteHex(m.PgByte, i), true};
    case u'G': return {0, byteHex(m.GrfByte, i), true};
    default: return {};
    }
}

bool isDegreeForm(const QString& v) { return v == u"D" || v == u"DC" || v == u"DCC"; }
bool isTimeForm(const QString& v) { return v == u"T" || v == u"TC" || v == u"TCC"; }
bool isCommaForm(const QString& v) {
    return v == u"C" || v == u"CC" || v == u"DC" || v == u"DCC" || v == u"TC" || v == u"TCC";
}
// In these forms recordEntry puts a comma between label and value, in addition to the one that
// follows the entry in line mode L.
bool isDoubleComma(const QString& v) { return v == u"CC" || v == u"DCC" || v == u"TCC"; }

// Cuts text into lines of width characters (each ended by CR LF); the rest stays as it is.
QString cutLines(const QString& text, int width) {
    // Width must be at least 1, or the loop would not advance. Ten characters at width 4 give two
    // ended lines and an open rest of two; eight characters give two ended lines and an empty
    // rest.
    QString out;
    int p = 0;
    while (text.size() - p >= width) {
        out += text.mid(p, width) + kCrLf;
        p += width;
    }
    return out + text.mid(p);
}

// The kind of the two extent errors by bank.
void extentError(Workbench& wb, const QString& detail, char16_t c) {
    // Four kinds of their own carry the message for L/l, N, x and J, so the detail stays bare; the
    // other banks get the letter and the words appended under the general kind.
    QString kind = QStringLiteral("ErMsg");
    QString text = detail;
    if (c == u'L' || c == u'l') kind = QStringLiteral("LEr");
    else if (c == u'N') kind = QStringLiteral("NEr");
    else if (c == u'x') kind = QStringLiteral("XEr");
    else if (c == u'J') kind = QStringLiteral("JEr");
    else text += QChar(c) + QStringLiteral("  Extent Over");
    reportError(wb, QStringLiteral("PrntMDt"), text, kind);
}

// "P" r "*S": r characters of the program text from position tmp as one printed item.
void dumpProgramText(Workbench& wb, double from, double count) {
    Module& m = wb.m;
    // Written as a negated condition so that a NaN is rejected too.
    if (!(from >= 1 && count >= 1)) {
        reportError(wb, QStringLiteral("PrntMDt"), QStringLiteral("_P*S  Extent Over"));
        return;
    }
    // The last position is from + count - 1: with 50 characters of text, 10 characters from
    // position 41 end exactly at 50 and are accepted.
    if (from + count - 1 > m.PgLen) {
        reportError(wb, QStringLiteral("PrntMDt"), QStringLiteral("P_*S  Extent Over"));
        return;
    }
    PrntC(wb);
    wb.f.BxPctrF.print(m.PgTxt.mid(int(from) - 1, int(count)));
}

// One entry of the record: label, padding and value in the format's alignment.
QString recordEntry(const DumpFormat& fmt, char16_t c, const QString& letter, int i, const Entry& e,
                    const QString& valueText, int fieldWidth) {
    const QString& vf = fmt.value;
    const bool degree = isDegreeForm(vf) || isTimeForm(vf);
    QString value = valueText;
    QString label;
    if (fmt.label == u"N") {
        // The blank is dropped where a comma or the padding of LS separates the number from the
        // value. Index 7 gives "   7 " with the blank and "    7" without it.
        const bool blank = !isDoubleComma(vf) && fmt.alignment != u"LS";
        label = (intText(i) + (blank ? QStringLiteral(" ") : QString())).rightJustified(5);
    } else if (fmt.label == u"MN") {
        label = (letter + intText(i) + QStringLiteral(" ")).rightJustified(6);
    } else if (fmt.label == u"MN=") {
        label = (letter + intText(i) + QStringLiteral(" = ")).rightJustified(8);
    }
    if (isDoubleComma(vf))
        label += u',';
    // One place is kept for the separator that line mode L adds, and three more for degree and
    // time forms. With field width 20, label "   M7 " and value "12", n is 20 - 8 - 1 = 11, so the
    // entry has 19 characters and fills 20 with its separator. A negative n means no padding: a
    // long entry is not cut.
    int n = fieldWidth - int(label.size() + value.size()) - (degree ? 3 : 0) - 1;
    if (fmt.alignment == u"LZ") {
        const bool signedBank = c == u'M' || c == u'N' || c == u'X' || c == u'x';
        // The sign moves in front of the zeros, so -5 becomes "-0005" and not "000-5". The
        // combined length of label and value does not change, so n stays valid.
        if (!degree && !e.isText && signedBank && value.startsWith(u'-')) {
            label += u'-';
            value.remove(0, 1);
        }
        if (fmt.lineMode == u"L")
            n -= 1;
        return label + QString(std::max(0, n), u'0') + value;
    }
    if (fmt.alignment == u"LS")
        return label + QString(std::max(0, n), u' ') + value;
    return label + value + QString(std::max(0, n), u' ');
}

// A comma at the line end becomes a blank, so that the line does not end in a separator while its
// length stays the same.
void flushLine(QString& qmxDt, QString& line) {
    if (line.endsWith(u','))
        line[line.size() - 1] = u' ';
    qmxDt += line + kCrLf;
    line.clear();
}

// The record's last steps by line mode, and the run-time line.
void finishRecord(Workbench& wb, const DumpFormat& fmt, QString& line) {
    QString& q = wb.f.QmxDt;
    const QString& mode = fmt.lineMode;
    // Keeps the width at 1 or more, which cutLines needs in order to end.
    const int width = std::max<int>(1, fmt.lineWidth);
    // Full lines were already flushed in the loop of PrntMDt; just the last, partly filled one is
    // left.
    if (mode == u"L") {
        if (!line.isEmpty())
            flushLine(q, line);
    } else if (mode == u"+L") {
        q = cutLines(q, width);
    } else if (mode == u"*" || mode == u"#" || mode == u"*L" || mode == u"#L") {
        // The order matters: leading zeros go first, then # and #L split off the head, and only
        // the rest is cut into lines. In mode #L with record length 2 and width 3, "000123456"
        // becomes "123456", then the head "12" and the lines "345" and "6".
        int z = 0;
        while (z < q.size() && q.at(z) == u'0')
            ++z;
        q.remove(0, z);
        QString head;
        if ((mode == u"#" || mode == u"#L") && fmt.recordLength > 0) {
            head = q.left(fmt.recordLength) + kCrLf;
            q.remove(0, fmt.recordLength);
        }
        if (mode == u"#L" || mode == u"*L")
            q = cutLines(q, width);
        q = head + q;
    }
    // The run time has to start on a line of its own, so an open last line is closed first.
    if (!q.isEmpty() && !q.endsWith(kCrLf))
        q += kCrLf;
    q += numText(wb.f.DfTmQmx) + QStringLiteral("[Sec]") + kCrLf;
}

// The destinations combine: MF and TF first go to their M or T target and then also take the F
// branch. The F group clears QmxDtSave, while the other destinations, except 0 and Z, set it to 1.
// F alone and M+ leave the visibility of the text box as it was.
void deliver(Workbench& wb, const QString& dest) {
    FMain& f = wb.f;
    if (dest == u"P") {
        f.BxPctrF.setScale(0, 0, 4000, 2000);
        f.BxPctrF.cls();
        f.BxPctrF.setCurrentX(0);
        f.BxPctrF.setCurrentY(0);
        f.BxPctrF.print(f.QmxDt);
    } else if (dest == u"M" || dest == u"MF") {
        DtM1RcTr(wb);
    } else if (dest == u"M+") {
        DtM1AddTr(wb);
    } else if (dest == u"T" || dest == u"TF") {
        DTxtBoxRcTr(wb);
        f.BxTxD->setVisible(true);
    } else if (dest == u"T+") {
        DTxtBoxAddTr(wb);
        f.BxTxD->setVisible(true);
    }
    if (dest == u"F" || dest == u"MF" || dest == u"TF") {
        DtFlRcTr(wb);
        f.QmxDtSave = 0;
    } else {
        f.QmxDtSave = (dest == u"0" || dest == u"Z") ? 0 : 1;
    }
    if (dest == u"0" || dest == u"Z" || dest == u"P" || dest == u"M" || dest == u"MF")
        f.BxTxD->setVisible(false);
}
}  // namespace

void PrntMDt(Workbench& wb, double count) {
    Module& m = wb.m;
    FMain& f = wb.f;
    // The time is taken before any output, so the dump itself is not counted; 2500 ms are recorded
    // as 2.5 seconds.
    f.TQmx_PgEnd = wb.clockMs();
    f.DfTmQmx = (f.TQmx_PgEnd - f.TQmx_PgSt) / 1000.0;
    const std::optional<DumpFormat> format = MDtRcTr(wb);
    if (!format || m.StopSw)
        return;
    const DumpFormat& fmt = *format;
    m.PgPt += 1;   // on the bank letter
    const char16_t c = chAt(m, m.PgPt);
    const double from = m.tmp();
    // S has no entry in bankOf and must branch off before it. It prints the text as one piece and
    // adds nothing to the record.
    if (c == u'S') {
        dumpProgramText(wb, from, count);
        return;
    }
    Bank bank;
    if (!bankOf(m, c, bank)) {
        reportError(wb, QStringLiteral("PrntMDt"), QStringLiteral("P_ _ _"));
        return;
    }
    const QString cs(QChar{c});
    if (c == u't' && !(from >= 1)) {
        reportError(wb, QStringLiteral("PrntMDt"), QStringLiteral("_P*t  Extent Over"));
        return;
    }
    if (!(from >= 0)) {
        reportError(wb, QStringLiteral("PrntMDt"), QStringLiteral("X P*") + cs + QStringLiteral("  0 <= X"));
        return;
    }
    if (!(count >= 1)) {
        reportError(wb, QStringLiteral("PrntMDt"), QStringLiteral("PX*") + cs + QStringLiteral("  1 <= X"));
        return;
    }
    if (from > bank.upper) {
        extentError(wb, QStringLiteral("_P *"), c);
        return;
    }
    // The last index, from + count - 1, must not pass the upper one: with upper 200, ten entries
    // from 191 are accepted and eleven are not. Fractions are cut off later, which can only lower
    // the last index.
    if (count > bank.upper + bank.first || from + count > bank.upper + 1) {
        extentError(wb, QStringLiteral("P_*"), c);
        return;
    }

    const QString& vf = fmt.value;
    const bool degree = isDegreeForm(vf), time = isTimeForm(vf);
    const bool wide = c == u'N' || c == u'x' || c == u'X' || c == u'F';
    int fieldWidth = fmt.fieldWidth;
    // Width 0 selects a default by form and bank; A and J entries get a whole line.
    if (fieldWidth == 0) {
        if (degree || time) fieldWidth = 40;
        else if (c == u'A' || c == u'J') fieldWidth = fmt.lineWidth;
        else if (c == u'T' || c == u'G' || c == u't') fieldWidth = 10;
        else if (wide) fieldWidth = 40;
        else fieldWidth = 20;
    }
    // PrntC moves right by PrntPtX * 1000 in a box 4000 wide, so 4, 2 and 1 give one, two and four
    // columns.
    if (c == u'A' || c == u'J') f.PrntPtX = 4;
    else if (wide || degree || time) f.PrntPtX = 2;
    else f.PrntPtX = 1;

    const bool record = fmt.destination != u"0";
    // Comma forms need this marker line at the very start of the record; the test keeps a further
    // dump from adding it twice.
    if (record && isCommaForm(vf) && !f.QmxDt.startsWith(QStringLiteral("F1\r\n")))
        f.QmxDt.prepend(QStringLiteral("F1\r\n"));
    const QString letter = c == u'l' ? QStringLiteral("L") : cs;
    const int start = int(from), n = int(count);
    QString line;
    for (int i = start; i < start + n; ++i) {
        wb.yield();
        // The yield can let a stop come in, so both flags are tested again before the next entry
        // is read.
        if (m.StopSw || f.PgON == 0)
            break;
        const Entry e = entryAt(wb, c, i);
        QString valueText;
        if (e.isText) valueText = e.text;
        else if (degree) valueText = PrntMDg(wb, e.number);
        else if (time) valueText = PrntMTm(wb, e.number);
        else valueText = numText(e.number);
        PrntC(wb);
        QString shown;
        if (fmt.label == u"0") shown = QStringLiteral(" ") + valueText;
        else if (fmt.label == u"N") shown = QStringLiteral(" ") + intText(i) + QStringLiteral(" ") + valueText;
        else if (fmt.label == u"MN") shown = QStringLiteral(" ") + letter + intText(i) + QStringLiteral(" ") + valueText;
        else shown = QStringLiteral(" ") + letter + intText(i) + QStringLiteral("=") + valueText;
        f.BxPctrF.print(shown);
        if (!record)
            continue;
        const QString entry = recordEntry(fmt, c, letter, i, e, valueText, fieldWidth);
        if (fmt.lineMode == u"L") {
            line += entry + (isCommaForm(vf) ? QStringLiteral(",") : QStringLiteral(" "));
            // Flushes when another field would not fit. With line width 80 and fields of 20, three
            // entries give 60 + 20 = 80 and the line stays open; the fourth makes it 100 and ends
            // the line.
            if (fmt.lineWidth < line.size() + fieldWidth)
                flushLine(f.QmxDt, line);
        } else {
            f.QmxDt += entry;
        }
    }
    // A stop through StopSw leaves the record unfinished and undelivered. If just PgON ended the
    // loop, the entries gathered so far are still completed and delivered.
    if (record && !m.StopSw) {
        finishRecord(wb, fmt, line);
        deliver(wb, fmt.destination);
    }
    // Back to a single column for later output, since PrntPtX is shared with the other users of
    // PrntC.
    f.PrntPtX = 4;
}
