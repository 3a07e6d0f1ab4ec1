// The J family: its dispatcher JShwTr, and the commands that show a J memory (picture box,
// data text, status line) or measure it (codes, lengths, line count) or turn it into a number.
#include "core/leading_number.h"
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/output.h"
#include "interp/program_text.h"
#include "interp/string_memories.h"
#include "interp/string_memories_codes.h"
#include "text/data_text_box.h"

namespace strmem {
namespace {
// "J", a, "  Data": the commands that cannot work on an empty text.
bool requireText(const Command& c, int a) {
    if (!c.wb.m.MmryJ[a].isEmpty())
        return true;
    reportError(c.wb, c.procedure, QStringLiteral("J") + QString::number(a) + QStringLiteral("  Data"));
    return false;
}
// The commands that go on with an empty text only say so in Lbl2.
void noteEmpty(const Command& c, int a) {
    if (c.wb.m.MmryJ[a].isEmpty())
        c.wb.f.Lbl[2].setText(noneData(a));
}

void printJ(Workbench& wb, int a) {
    PrntC(wb);
    wb.f.BxPctrF.print(wb.m.MmryJ[a]);
}

// "JM" b and "JN" b: the text of J[a] as a number into M[b] or N[b].
void toMemory(const Command& c, int a, char16_t letter) {
    Workbench& wb = c.wb;
    const QString syntax = QStringLiteral("J") + QChar(letter) + QStringLiteral("_");
    const Operand b = readNumber(c, OperandEnd::Last, syntax);
    if (!b.ok)
        return;
    const bool toM = letter == u'M';
    const int i = checkedIndex(c, b.value, toM ? bounds::MaxM : bounds::MaxN,
                               toM ? QStringLiteral("MEr") : QStringLiteral("NEr"), c.rangeDetail);
    if (i < 0 || !requireText(c, a))
        return;
    double v = 0;
    if (!CmNTr(wb, wb.m.MmryJ[a], v))
        return;
    if (!toM) {
        wb.m.MmryN[i] = v;
        return;
    }
    if (!fitsInt32(v)) {
        reportError(wb, c.procedure, c.rangeDetail, QStringLiteral("TmpMEr"));
        return;
    }
    wb.m.MmryM[i] = roundToInt(v);
}
}  // namespace

bool JShow(const Command& c, int a, char16_t letter) {
    Workbench& wb = c.wb;
    Module& m = wb.m;
    const QString& j = m.MmryJ[a];
    switch (letter) {
    case u'\'': printJ(wb, a); return true;
    case u'"': appendDataText(wb, j); return true;
    case u'`':
        wb.f.Lbl[2].setText(j);
        wb.yield();
        return true;
    case u'A':
        if (requireText(c, a))
            leaveNumber(wb, ansiCode(j));
        return true;
    case u'U':
        if (requireText(c, a))
            leaveNumber(wb, j.at(0).unicode());
        return true;
    case u'B':
        noteEmpty(c, a);
        leaveNumber(wb, double(ansiBytes(j).size()));
        return true;
    case u'C':
        noteEmpty(c, a);
        if (nextCh(m) == u'b') {
            m.PgPt += 1;
            wb.svc.clipboard->setText(j);
            return true;
        }
        leaveNumber(wb, double(j.size()));
        return true;
    case u'L':
        noteEmpty(c, a);
        leaveNumber(wb, double(j.count(QStringLiteral("\r\n"))));
        return true;
    case u'M':
    case u'N': toMemory(c, a, letter); return true;
    default: return false;
    }
}

}  // namespace strmem

void JShwTr(Workbench& wb) {
    using namespace strmem;
    runLetterCommand(Command{wb, QStringLiteral("JShwTr"), QStringLiteral("J")},
                     {JShow, JFind, JTransfer}, QStringLiteral("J_ "));
}
