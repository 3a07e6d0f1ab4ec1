// Control words on the stores: clearing the memory banks, the text and binary memories, the
// data text box and the clipboard, copies between them, and showing or clearing the boxes.
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "interp/control_words.h"
#include "interp/errors.h"
#include "text/binary_memories.h"
#include "text/data_text_box.h"
#include "text/text_box_commands.h"
#include "text/text_memories.h"
#include "ui/text_box.h"

namespace {
// Handles the words that clear, copy and show the stores. memoryWord compares the whole word first
// and then tries the numbered forms through textMemoryCopy and numberedMemoryWord; true means the
// word was taken, even if it was refused with an error, and false leaves it to the caller. The
// clipboard is an optional service: without it reading gives an empty text and writing does
// nothing. Clipboard text read here passes through toCrLf.
QString clipboardText(Workbench& wb) { return wb.svc.clipboard ? toCrLf(wb.svc.clipboard->text()) : QString(); }

void setClipboardText(Workbench& wb, const QString& text) {
    if (wb.svc.clipboard)
        wb.svc.clipboard->setText(text);
}

// Empties the strings but keeps the entries, so indexes into MmryJ stay valid.
void clearJ(Module& m) {
    for (QString& j : m.MmryJ)
        j.clear();
}

// "M1D" .. "m3C": copy or append the data text or the clipboard to TxtM1..TxtM3.
bool textMemoryCopy(Workbench& wb, const QString& w) {
    if (w.size() != 3 || (w[0] != u'M' && w[0] != u'm') || w[1] < u'1' || w[1] > u'3' ||
        (w[2] != u'D' && w[2] != u'C'))
        return false;
    // For "m2C" the number is 2, the small letter chooses appending and "C" the clipboard, so
    // MAddClpb(wb, 2) runs.
    const int n = w[1].unicode() - u'0';
    const bool append = w[0] == u'm';
    if (w[2] == u'D')
        append ? MAddDtTxt(wb, n) : MCpyDtTxt(wb, n);
    else
        append ? MAddClpb(wb, n) : MCpyClpb(wb, n);
    return true;
}

// "DM0".."DM3", "CM0".."CM3", "TM1C".."TM3C", "BM1C".."BM3C".
bool numberedMemoryWord(Workbench& wb, const QString& w) {
    FMain& f = wb.f;
    // The show and copy words take 0 to 3, but the clear words below take only 1 to 3, so "TM0C"
    // is not recognised.
    if (w.size() == 3 && (w.startsWith(u"DM") || w.startsWith(u"CM")) && w[2] >= u'0' && w[2] <= u'3') {
        const int n = w[2].unicode() - u'0';
        w[0] == u'D' ? MShwDTxt(wb, n) : ClpbCpyM(wb, n);
        return true;
    }
    if (w.size() == 4 && (w.startsWith(u"TM") || w.startsWith(u"BM")) && w[2] >= u'1' && w[2] <= u'3' &&
        w[3] == u'C') {
        const int n = w[2].unicode() - u'0';
        if (w[0] == u'T') {
            clearTextMemory(wb, n);
            f.Lbl[2].setText(QStringLiteral("TxtM%1 Clear").arg(n));
        } else {
            clearBinaryMemory(wb, n);
            f.Lbl[2].setText(QStringLiteral("BnryM%1 Clear").arg(n));
        }
        return true;
    }
    return false;
}
}  // namespace

// Case matters in these words: "DCb" replaces the data text with the clipboard, "dCb" appends to
// it.
bool memoryWord(Workbench& wb, const QString& w) {
    Module& m = wb.m;
    FMain& f = wb.f;
    LabelModel& status = f.Lbl[2];
    if (w == u"MC") {
        m.MmryM.fill(0);
        status.setText(QStringLiteral("M Memory  Clear"));
    } else if (w == u"NC") {
        m.MmryN.fill(0);
        status.setText(QStringLiteral("N Memory  Clear"));
    } else if (w == u"XC") {
        // MmryX and MmryXD are cleared together, here and in "MNXJC"; a new clearing word has to
        // keep them paired.
        m.MmryX.fill(0);
        m.MmryXD.fill(0);
        status.setText(QStringLiteral("X Memory  Clear"));
    } else if (w == u"JC") {
        clearJ(m);
        status.setText(QStringLiteral("J Memory  Clear"));
    } else if (w == u"MNXJC") {
        m.MmryN.fill(0);
        m.MmryM.fill(0);
        m.MmryX.fill(0);
        m.MmryXD.fill(0);
        clearJ(m);
        status.setText(QStringLiteral("Memory ( N, M, X, J )  Clear"));
    } else if (w == u"TMC") {
        clearTextMemories(wb);
    } else if (w == u"BMC") {
        clearBinaryMemories(wb);
    } else if (w == u"DCb") {
        // The new text no longer belongs to the file loaded before, so the name and format are
        // reset with it. Appending with "dCb" leaves both as they are. Without a clipboard this
        // still replaces the data text, with an empty one.
        DTxt32Rc(wb, clipboardText(wb));
        f.DtFNm = QStringLiteral("Clpbrd.TXT");
        f.DtFmt = TextFormat{};
        status.setText(QStringLiteral("[Clipboard]      DtTxtBx Copy"));
    } else if (w == u"dCb") {
        appendDataText(wb, clipboardText(wb));
        status.setText(QStringLiteral("[Clipboard]     DtTxtBx Add"));
    } else if (w == u"CbD") {
        setClipboardText(wb, dataText(wb));
        status.setText(QStringLiteral("[DtTxtBx]     Copy to Clipboard"));
    } else if (w == u"D0") {
        // Changes only whether the box is visible; "DC" is the word that clears its text.
        f.BxTxD->setVisible(false);
    } else if (w == u"D1") {
        f.BxTxD->setVisible(true);
    } else if (w == u"PC") {
        // The full clear of the picture box (picture, drawing, name, print position) once the
        // pictures are installed; the drawing alone without them.
        if (wb.clearPictureBox)
            wb.clearPictureBox(wb);
        else
            f.BxPctrF.cls();
    } else if (w == u"TI") {
        TxtBxINI(wb);
    } else if (w == u"PI") {
        PctrINI(wb);
    } else if (w == u"DC") {
        clearDataText(wb);
    } else if (w == u"TC") {
        if (f.PgON != 0) {
            reportError(wb, QStringLiteral("CntrlTr"), QStringLiteral("Invalid [Program in Process]"));
            return true;
        }
        // The recovery step has to run before the clearing, while there is still a text to keep.
        keepRecoveryText(wb);
        TxtBxClr(wb);
    } else {
        return textMemoryCopy(wb, w) || numberedMemoryWord(wb, w);
    }
    return true;
}
