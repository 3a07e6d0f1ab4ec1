// Shared pieces of the string-memory commands: indexes, number operands, stores and CmNTr.
#include "interp/string_memories.h"
#include "core/leading_number.h"
#include "core/number_syntax.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include "interp/program_text.h"
#include "interp/text_operands.h"
#include <cmath>
#include <string>

namespace strmem {

// Supplies the checked steps from which string-memory commands are built. runLetterCommand takes
// the J index from tmp, reads one letter after PgPt and offers both to the given families until
// one accepts. Operands come through readNumber and readJIndex, and texts go into MmryJ through
// storeJ and appendJ. Failures are reported and signalled by -1 or a cleared ok, except an
// excessive length, which is thrown and needs a catch such as the one in runLetterCommand.
int checkedIndex(const Command& c, double value, int high, const QString& kind,
                 const QString& detail) {
    // The test comes before rounding, so -0.4 is refused although it lies near 0, and high itself
    // is accepted.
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
    // A digit must stand first, or directly after "N"; an empty operand, "N" alone and "-5" all
    // give the syntax error.
    if (s.size() <= digitAt || !isDigit(s.at(digitAt).unicode())) {
        reportError(wb, c.procedure, syntax);
        return r;
    }
    const double number = leadingNumber(QStringView(s).mid(digitAt));
    if (viaN) {
        const int n = checkedIndex(c, number, bounds::MaxN, QStringLiteral("NEr"), c.rangeDetail);
        if (n < 0)
            return r;
        // One level of indirection: "N3" yields the content of N memory 3, while "3" yields 3.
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
    // Handed over before the range check, so the caller gets the terminator even when -1 is
    // returned.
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
    // J0 to J9 are exempt from the TxtEx limit. The index is not checked here, so it must already
    // be valid.
    if (cut && a > 9 && text.size() > limit)
        text.truncate(limit);
    wb.m.MmryJ[a] = std::move(text);
}

void appendJ(Workbench& wb, int a, const QString& text, bool cut) {
    QString& j = wb.m.MmryJ[a];
    // Checked before anything is added, so a throw leaves the memory as it was.
    checkLength(j.size() + text.size(), QString());
    const int limit = wb.settings.cur.TxtEx;
    if (cut && a > 9 && j.size() + text.size() > limit)
        j += QStringView(text).left(std::max<qsizetype>(0, limit - j.size()));
    else
        j += text;
    // Needed when the memory was already over the limit: with a limit of 100 and 120 characters
    // held, nothing is added above and the text is cut to 100 here.
    if (cut && a > 9 && j.size() > limit)
        j.truncate(limit);
}

void runLetterCommand(const Command& c, std::initializer_list<LetterFamily> families, const QString& syntaxError) {
    Workbench& wb = c.wb;
    try {
        // The index is taken first, since a family may overwrite tmp.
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
        // A missing letter at the end of the text also lands here; an unknown letter has already
        // been consumed.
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
    // Outside the 32-bit range, or for NaN, TmpI[0] keeps its old value.
    if (fitsInt32(v))
        m.TmpI[0] = roundToInt(v);
    m.PgCtl[150] = 2;
}

QString noneData(int index) {
    return QStringLiteral("J") + QString::number(index) + QStringLiteral(" None Data");
}

}  // namespace strmem

bool CmNTr(Workbench& wb, const QString& text, double& value) {
    const NumberSyntax n = scanNumberSyntax(text);
    if (!n.ok) {
        reportError(wb, QStringLiteral("CmNTr"), n.detail,
                    n.overflow ? QStringLiteral("tmpMVBEr") : QStringLiteral("ErMsg"));
        // value is left untouched on failure.
        return false;
    }
    value = n.value;
    return true;
}
