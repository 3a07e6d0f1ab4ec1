// Shared pieces of the string-memory commands: indexes, number operands, stores and CmNTr.
#include "interp/string_memories.h"
#include "core/leading_number.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include "interp/program_text.h"
#include "interp/text_operands.h"
#include <charconv>
#include <cmath>
#include <string>

namespace strmem {

int checkedIndex(const Command& c, double value, int high, const QString& kind,
                 const QString& detail) {
    if (!(value >= 0 && value <= high)) {   // NaN fails too
        reportError(c.wb, c.procedure, detail, kind);
        return -1;
    }
    return roundToInt(value);
}

int indexFromTmp(const Command& c) {
    return checkedIndex(c, c.wb.m.TmpD[0], bounds::MaxJ, QStringLiteral("JEr"), c.rangeDetail);
}

Operand readNumber(const Command& c, OperandEnd end, const QString& syntax) {
    Workbench& wb = c.wb;
    TextOperand t;
    switch (end) {
    case OperandEnd::Last:
        t = ChrTr1(wb, 1, false, QLatin1Char(' '), LineEndMode::Sr, EndMode::E);
        break;
    case OperandEnd::Comma:
        t = ChrTr1(wb, 1, false, QLatin1Char(','), LineEndMode::Er, EndMode::E);
        break;
    case OperandEnd::CommaOrBlank:
        t = ChrTr2(wb, 1, false, QLatin1Char(','), QLatin1Char(' '), LineEndMode::Sr, EndMode::E);
        break;
    }
    Operand r;
    if (!t.ok || wb.m.StopSw != 0)
        return r;
    r.terminator = t.terminator;
    const QString& s = t.text;
    const bool viaN = s.startsWith(QLatin1Char('N'));
    const qsizetype digitAt = viaN ? 1 : 0;
    if (s.size() <= digitAt || !isDigit(s.at(digitAt).unicode())) {
        reportError(wb, c.procedure, syntax);
        return r;
    }
    const double number = leadingNumber(QStringView(s).mid(digitAt));
    if (viaN) {
        const int n = checkedIndex(c, number, bounds::MaxN, QStringLiteral("NEr"), c.rangeDetail);
        if (n < 0)
            return r;
        r.value = wb.m.MmryN[n];
    } else {
        r.value = number;
    }
    r.ok = true;
    return r;
}

int readJIndex(const Command& c, OperandEnd end, const QString& syntax, char16_t* terminator) {
    const Operand o = readNumber(c, end, syntax);
    if (!o.ok)
        return -1;
    if (terminator)
        *terminator = o.terminator;
    return checkedIndex(c, o.value, bounds::MaxJ, QStringLiteral("JEr"), c.rangeDetail);
}

void checkLength(qsizetype length, const QString& procedure) {
    if (length > kMaxText)
        throwFailure(rt::OutOfMemory, procedure);
}

void storeJ(Workbench& wb, int a, QString text, bool cut) {
    const int limit = wb.settings.cur.TxtEx;
    if (cut && a > 9 && text.size() > limit)
        text.truncate(limit);
    wb.m.MmryJ[a] = std::move(text);
}

void appendJ(Workbench& wb, int a, const QString& text, bool cut) {
    QString& j = wb.m.MmryJ[a];
    checkLength(j.size() + text.size(), QString());
    const int limit = wb.settings.cur.TxtEx;
    if (cut && a > 9 && j.size() + text.size() > limit)
        j += QStringView(text).left(std::max<qsizetype>(0, limit - j.size()));
    else
        j += text;
    if (cut && a > 9 && j.size() > limit)
        j.truncate(limit);
}

void runLetterCommand(const Command& c, std::initializer_list<LetterFamily> families, const QString& syntaxError) {
    Workbench& wb = c.wb;
    try {
        const int a = indexFromTmp(c);
        if (a < 0)
            return;
        Module& m = wb.m;
        const char16_t letter = nextCh(m);
        if (letter != kNoChar)
            m.PgPt += 1;
        bool taken = false;
        if (letter != kNoChar)
            for (LetterFamily family : families)
                if ((taken = family(c, a, letter)))
                    break;
        if (!taken)
            reportError(wb, c.procedure, syntaxError);
    } catch (...) {
        reportCurrentException(wb, c.procedure);
    }
}

bool takesPlus(Module& m) {
    if (nextCh(m) != u'+')
        return false;
    m.PgPt += 1;
    return true;
}

void leaveNumber(Workbench& wb, double v) {
    Module& m = wb.m;
    m.TmpD[1] = m.TmpD[0];
    m.TmpD[0] = v;
    if (fitsInt32(v))
        m.TmpI[0] = roundToInt(v);
    m.PgCtl[150] = 2;
}

QString noneData(int index) {
    return QStringLiteral("J") + QString::number(index) + QStringLiteral(" None Data");
}

}  // namespace strmem

namespace {
bool cmNFail(Workbench& wb, const QString& detail, const QString& kind = QStringLiteral("ErMsg")) {
    reportError(wb, QStringLiteral("CmNTr"), detail, kind);
    return false;
}
bool digitAt(const QString& s, qsizetype i) { return i < s.size() && isDigit(s.at(i).unicode()); }
}  // namespace

bool CmNTr(Workbench& wb, const QString& text, double& value) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    if (i >= text.size())
        return cmNFail(wb, QStringLiteral("None Character"));
    const QChar first = text.at(i);
    if (!(isDigit(first.unicode()) || first == u'+' || first == u'-' || first == u'.'))
        return cmNFail(wb, QStringLiteral("NumberChrctrでない [") + first + QStringLiteral("]"));

    std::string number;   // the scanned text without its sign, for from_chars
    const bool negative = first == u'-';
    if (first == u'+' || first == u'-')
        ++i;
    bool hasDigit = false, secondPoint = false;
    int points = 0;
    for (; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (isDigit(ch)) {
            hasDigit = true;
        } else if (ch == u'.') {
            secondPoint = secondPoint || ++points > 1;
        } else {
            break;
        }
        if (!secondPoint)
            number += char(ch);
    }
    bool negativeExponent = false;
    if (i < text.size() && text.at(i) == u'E') {
        if (digitAt(text, i + 1)) {
            ++i;
        } else if (i + 1 < text.size() && (text.at(i + 1) == u'+' || text.at(i + 1) == u'-')) {
            if (!digitAt(text, i + 2))
                return cmNFail(wb, QStringLiteral("E+_,  E-_"));
            negativeExponent = text.at(i + 1) == u'-';
            i += 2;
        } else {
            return cmNFail(wb, QStringLiteral("E_,  E_"));
        }
        // A second point ends the value before its exponent, as it ends the scan.
        std::string exponent = negativeExponent ? "e-" : "e";
        for (; digitAt(text, i); ++i)
            if (exponent.size() < 12)
                exponent += char(text.at(i).unicode());
        if (!secondPoint)
            number += exponent.size() < 12 ? exponent : (negativeExponent ? "e-99999" : "e99999");
    }
    if (!hasDigit)
        return cmNFail(wb, QStringLiteral("+ - ."));

    double v = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        const std::string whole = number.substr(0, number.find_first_of(".e"));
        const bool large = whole.find_first_not_of('0') != std::string::npos ||
                           number.find('e') != std::string::npos;
        if (negativeExponent || !large)
            v = 0;   // too small: underflows to zero
        else
            return cmNFail(wb, QStringLiteral("E  "), QStringLiteral("tmpMVBEr"));
    }
    value = negative ? -v : v;
    return true;
}
