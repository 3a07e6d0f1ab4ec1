// The three outputs of tmp: apostrophe (print), quotation mark (append to the data text
// box) and backquote (show in the status line); and the print position of the columns.
#include "core/number_text.h"
#include "core/workbench.h"
#include "interp/commands.h"
#include "interp/output.h"
#include "text/data_text_box.h"

void PrntC(Workbench& wb) {
    FMain& f = wb.f;
    PictureCanvas& pic = f.BxPctrF;
    if (pic.currentY() > 2000 - 1.2 * pic.textHeight(QStringLiteral("A"))) {
        pic.setCurrentY(0);
        f.PrntPt = int16_t(f.PrntPt + f.PrntPtX * 1000);
        if (f.PrntPt >= 4000) {
            f.PrntPt = 0;
            pic.cls();
            pic.setCurrentY(0);
        }
    }
    pic.setCurrentX(f.PrntPt);
}

void PrintTmp(Workbench& wb) {
    FMain& f = wb.f;
    f.PrntPtX = 2;
    PrntC(wb);
    f.BxPctrF.print(printForm(wb.m.TmpD[0]));
    f.PrntPtX = 4;
    f.Lbl[2].setText(intText(wb.m.TmpI[0]));
    wb.yield();
}

void ShowTmp(Workbench& wb) {
    wb.f.Lbl[2].setText(numText(wb.m.TmpD[0]) + QStringLiteral("  ") + intText(wb.m.TmpI[0]));
    wb.yield();
}

void RecordTmp(Workbench& wb) {
    appendDataLine(wb, numText(wb.m.TmpD[0]));
    wb.f.Lbl[2].setText(intText(wb.m.TmpI[0]));
    wb.yield();
}
