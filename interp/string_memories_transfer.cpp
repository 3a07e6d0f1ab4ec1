// Moving texts between J memories and the other text stores: the data text box ("JD",
// "jD"), the clipboard ("jCb") and the text memories TxtM0..TxtM3 ("J#", "J&", "j#", "j&").
#include "core/leading_number.h"
#include "core/workbench.h"
#include "interp/errors.h"
#include "interp/program_text.h"
#include "interp/string_memories.h"
#include "text/data_text_box.h"

namespace strmem {
namespace {
// Copies texts out of a J memory (JTransfer) or into one (jTransfer), chosen by the letter that
// follows in the command. Both return false only for a letter they do not know; true means
// handled, even when an error was reported. Incoming texts pass through storeOrAppend, where the
// append flag comes from takesPlus for the text box and the clipboard, and from the letter itself
// for the text memories.
void storeOrAppend(Workbench& wb, int a, const QString& text, bool append) {
    if (append)
        appendJ(wb, a, text, true);
    else
        storeJ(wb, a, text, true);
}

// The text memory number b of "J#", "J&" (1..3) and "j#", "j&" (0..3); -1 after a report.
int textMemoryNumber(const Command& c, QChar family, char16_t letter, int lowest) {
    const QString syntax = QString(family) + QChar(letter) + QStringLiteral("_");
    const Operand b = readNumber(c, OperandEnd::Last, syntax);
    if (!b.ok)
        return -1;
    // Anything above 3.5, and also a value that is not a number, becomes 4 without being rounded
    // and is then refused by the range check.
    const int n = b.value <= 3.5 ? roundToInt(b.value) : 4;
    if (n < lowest || n > 3) {
        reportError(c.wb, c.procedure, syntax);
        return -1;
    }
    return n;
}
}  // namespace

bool JTransfer(const Command& c, int a, char16_t letter) {
    Workbench& wb = c.wb;
    Module& m = wb.m;
    switch (letter) {
    case u'D':
        // An empty J memory only gives a message; the transfer goes on and passes the empty text
        // to the box.
        if (m.MmryJ[a].isEmpty())
            wb.f.Lbl[2].setText(noneData(a));
        wb.f.DtFNm = QStringLiteral("J") + QString::number(a) + QStringLiteral(".TXT");
        DTxt32Rc(wb, m.MmryJ[a]);
        wb.f.BxTxD->setVisible(true);
        return true;
    case u'#':
    case u'&': {
        // TxtM0 cannot be a target here, while jTransfer accepts it as a source.
        const int b = textMemoryNumber(c, u'J', letter, 1);
        if (b < 0)
            return true;
        if (m.MmryJ[a].isEmpty())
            wb.f.Lbl[2].setText(noneData(a));
        if (letter == u'#') {
            m.TxtM[b] = m.MmryJ[a];
            // Replacing the text also renames it, for b = 2 to "M2MJ.TXT"; appending keeps the
            // name it had.
            m.TxtMF[b] = QStringLiteral("M") + QString::number(b) + QStringLiteral("MJ.TXT");
        } else {
            // The combined length is checked before the text memory is touched.
            checkLength(m.TxtM[b].size() + m.MmryJ[a].size(), c.procedure);
            m.TxtM[b] += m.MmryJ[a];
        }
        return true;
    }
    default: return false;
    }
}

bool jTransfer(const Command& c, int a, char16_t letter) {
    Workbench& wb = c.wb;
    Module& m = wb.m;
    switch (letter) {
    case u'D': {
        const QString data = dataText(wb);
        storeOrAppend(wb, a, data, takesPlus(m));
        return true;
    }
    case u'C':
        if (nextCh(m) != u'b') {
            reportError(wb, c.procedure, QStringLiteral("jC_ "));
            return true;
        }
        // PgPt must stand on the "b" before takesPlus looks at the program text.
        m.PgPt += 1;
        storeOrAppend(wb, a, wb.svc.clipboard->text(), takesPlus(m));
        return true;
    case u'#':
    case u'&': {
        const int b = textMemoryNumber(c, u'j', letter, 0);
        if (b < 0)
            return true;
        // An empty source ends the command here, so the J memory keeps its text, unlike "J#",
        // which copies an empty text.
        if (m.TxtM[b].isEmpty()) {
            wb.f.Lbl[2].setText(QStringLiteral("TxtM") + QString::number(b) + QStringLiteral(" None Data"));
            return true;
        }
        storeOrAppend(wb, a, m.TxtM[b], letter == u'&');
        return true;
    }
    default: return false;
    }
}

}  // namespace strmem
