// The j family: its dispatcher jRcTr, and the commands that fill a J memory from memories,
// other J memories, the program text and the fixed characters (line ends, blanks, tab).
#include "core/number_text.h"
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/program_text.h"
#include "interp/string_memories.h"
#include "interp/text_operands.h"

namespace strmem {
namespace {
// Stores, or with a following "+" appends, a fixed text. The texts of the program are not
// cut at the page length.
void fixedText(Workbench& wb, int a, const QString& text) {
    if (takesPlus(wb.m))
        appendJ(wb, a, text, false);
    else
        wb.m.MmryJ[a] = text;
}

// "jM" b, "jN" b, "j=" b.
void fromMemory(const Command& c, int a, char16_t letter) {
    Workbench& wb = c.wb;
    const QString syntax = QStringLiteral("j") + QChar(letter) + QStringLiteral("_");
    if (letter == u'=') {
        const int b = readJIndex(c, OperandEnd::Last, syntax);
        if (b >= 0)
            storeJ(wb, a, wb.m.MmryJ[b], true);
        return;
    }
    const Operand b = readNumber(c, OperandEnd::Last, syntax);
    if (!b.ok)
        return;
    if (letter == u'M') {
        const int i = checkedIndex(c, b.value, bounds::MaxM, QStringLiteral("MEr"), c.rangeDetail);
        if (i >= 0)
            wb.m.MmryJ[a] = intText(wb.m.MmryM[i]);
    } else {
        const int i = checkedIndex(c, b.value, bounds::MaxN, QStringLiteral("NEr"), c.rangeDetail);
        if (i >= 0)
            wb.m.MmryJ[a] = numText(wb.m.MmryN[i]);
    }
}
}  // namespace

bool jRecord(const Command& c, int a, char16_t letter) {
    Workbench& wb = c.wb;
    Module& m = wb.m;
    switch (letter) {
    case u'M':
    case u'N':
    case u'=': fromMemory(c, a, letter); return true;
    case u';': {
        const TextOperand t = ChrTrL(wb, 1, false, EndMode::E);
        if (t.ok && m.StopSw == 0)
            m.MmryJ[a] = t.text;
        return true;
    }
    case u'[': {
        const TextOperand t = ChrTr1(wb, 1, false, QLatin1Char(']'), LineEndMode::N, EndMode::E);
        if (t.ok && m.StopSw == 0)
            fixedText(wb, a, t.text);
        return true;
    }
    case u']': fixedText(wb, a, QStringLiteral("]")); return true;
    case u'L': fixedText(wb, a, QStringLiteral("\n")); return true;
    case u'R':
        if (nextCh(m) == u'L') {
            m.PgPt += 1;
            fixedText(wb, a, QStringLiteral("\r\n"));
        } else {
            fixedText(wb, a, QStringLiteral("\r"));
        }
        return true;
    case u'S':
        if (nextCh(m) == u'J') {
            m.PgPt += 1;
            fixedText(wb, a, QStringLiteral("  "));
        } else if (nextCh(m) == u'c') {
            m.PgPt += 1;
            fixedText(wb, a, QStringLiteral(";"));
        } else {
            fixedText(wb, a, QStringLiteral(" "));
        }
        return true;
    case u'T': fixedText(wb, a, QStringLiteral("\t")); return true;
    case u'Z': m.MmryJ[a].clear(); return true;
    default: return false;
    }
}

}  // namespace strmem

void jRcTr(Workbench& wb) {
    using namespace strmem;
    runLetterCommand(Command{wb, QStringLiteral("jRcTr"), QStringLiteral("j")},
                     {jRecord, jConvert, jMerge, jTransfer}, QStringLiteral("j_ "));
}
