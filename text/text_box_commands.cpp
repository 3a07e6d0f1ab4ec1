// The program box and data text box commands.
#include "text/text_box_commands.h"
#include "core/cursor_display.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/workbench.h"
#include "search/search_state.h"
#include "text/data_text_box.h"
#include "text/paged_text.h"
#include "ui/text_box.h"

void TxtBxClr(Workbench& wb) {
    FMain& f = wb.f;
    if (f.PgON > 0) {
        f.Lbl[2].setText(QStringLiteral("Program End Need"));
        return;
    }
    f.TFX->setText(QString());
    f.TFX->setModified(false);
    // The page state is set by hand to that of an empty text: no cuts, length 0 and one page, the
    // count pageCuts also gives for an empty text.
    f.T32All.clear();
    f.T32BfrLen = f.T32AftPt = 0;
    f.T32Cut.clear();
    f.T32PgNo = -1;
    f.T32PgCnt = 1;
    f.T32Len = 0;
    f.T32StSh = f.T32EnSh = 0;
    f.CrsrTxtStLnN = -1;
    f.CrsrPLnBytN = 1;
    f.Lbl[1].clear();
    f.Lbl[2].clear();
    f.Lbl[3].clear();
    // With no file name, programBoxUnsaved compares the box with an empty text, so a cleared box
    // has nothing to save.
    f.TFXFNm.clear();
    f.TFXFmt = TextFormat{};
    f.FlTyp = FlExtTyp(QString());
    SrchLblShwOFF(wb);
}

void TxtBxClpbCpy(Workbench& wb) {
    try {
        // Mode 0 takes the edits of the shown page into T32All, which is what goes to the
        // clipboard below.
        Txt32KRc(wb, 0);
        if (wb.m.StopSw)
            return;   // the whole text could not be rebuilt (reported)
        if (wb.svc.clipboard) {
            wb.svc.clipboard->clear();
            wb.svc.clipboard->setText(wb.f.T32All);
        }
        wb.f.Lbl[2].setText(QStringLiteral("TxBx   Clipboard Copy"));
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("TxBxClpbrdCpy_Click"));
    }
}

void ClpbTxtBxCpy(Workbench& wb) {
    FMain& f = wb.f;
    try {
        const QString text = wb.svc.clipboard ? toCrLf(wb.svc.clipboard->text()) : QString();
        // The length is checked after toCrLf, since each added CR makes the text longer. The
        // failure thrown here is reported by the catch below, with the box still untouched.
        if (text.size() > kMaxText)
            throwFailure(rt::OutOfMemory);
        if (!setWholeProgramText(wb, text, true))
            return;
        // A name without a folder counts as no file, so a later save asks where to write instead
        // of using this name.
        f.TFXFNm = QStringLiteral("Clpbrd.TXT");
        f.TFXFmt = TextFormat{};
        f.FlTyp = FlExtTyp(f.TFXFNm);
        f.Lbl[2].setText(QStringLiteral("Clipboard    TxBx Copy"));
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("ClpbrdTxBxCpy_Click"));
    }
}

void TxtChng(Workbench& wb) {
    FMain& f = wb.f;
    try {
        // The older caret position is moved on first, because the next line overwrites
        // CrsrTBxDTBx1. The caret must also be read before the texts change places.
        f.CrsrTBxDTBx2 = f.CrsrTBxDTBx1;
        f.CrsrTBxDTBx1 = cursorCharacter(wb);
        Txt32KRc(wb, 0);
        if (wb.m.StopSw)
            return;
        // A copy is needed: setWholeProgramText replaces T32All with the data text, and this is
        // then the only hold on the old program.
        const QString program = f.T32All;
        // When the data text does not fit, the exchange ends here, before the data box, the names
        // or the formats are touched.
        if (!setWholeProgramText(wb, dataText(wb)))
            return;
        f.DtAft.clear();
        f.BxTxD->setText(QString());
        DTxt32Rc(wb, program);
        // Name and format travel with their text, so that each text is later saved to its own file
        // in its own form.
        std::swap(f.DtFNm, f.TFXFNm);
        std::swap(f.DtFmt, f.TFXFmt);
        f.FlTyp = FlExtTyp(f.TFXFNm);
        const PathParts parts = FlPthSprt(f.TFXFNm);
        // A work name such as "Clpbrd.TXT" has no folder. The remembered folders then stay, while
        // the name is still taken over below.
        if (!parts.dir.isEmpty()) {
            f.dirs.TxtBoxFDr = parts.dir;
            f.dirs.TxFOpnDr = parts.dir;
        }
        f.dirs.TxFOpnNm = parts.name;
        f.Lbl[2].setText(f.TFXFNm);
        f.Lbl[4].setText(f.DtFNm);
        f.TFX->setSelStart(0);
        f.TFX->setModified(false);
        updateCursorDisplay(wb);
        f.TFX->setFocus();
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("TxtChng_Click"));
    }
}

void DtTxBxShow(Workbench& wb, bool show) {
    FMain& f = wb.f;
    f.BxTxD->setVisible(show);
    if (show)
        f.BxTxD->setFocus();
    else
        f.TFX->setFocus();
}
