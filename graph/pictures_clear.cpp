// Clears of the picture boxes and the add of the added picture into the main box.
#include "graph/pictures_clear.h"
#include "core/errors.h"
#include "core/workbench.h"
#include "graph/graph_frame.h"
#include "graph/pictures_added.h"
#include "graph/pictures_memory.h"
#include <cmath>

using namespace AddedPicture;

// Empties the main box, the added view and the source picture, and moves pictures between them.
// AddPctrBxClr hides the view but leaves the source in BxPctrM, so AddPctrReShw can load it again;
// PctrMClr removes the source as well. Two commands record a box into a memory and show that
// memory as the added picture, while AddPctrAddTr paints the added picture into the main box.
// BxPctrVVsbl tells which of these steps are possible.
void PctrBxClr(Workbench& wb) {
    FMain& f = wb.f;
    f.BxPctrF.removePicture();
    f.BxPctrF.cls();
    if (f.GrfPtSw != 0)
        f.Lbl[2].clear();
    PctrSclPrntMd(wb, 0);
    wb.m.ErrYPt = 25;
    f.PctrFName.clear();
    f.PctrFOpnDlg = 0;
    f.Lbl[4].clear();
    if (f.BxTxD->isVisible())
        f.Lbl[2].setText(QStringLiteral("PictureBox Clear"));
}

void AddPctrBxClr(Workbench& wb) {
    FMain& f = wb.f;
    if (f.BxPctrVVsbl == None)
        return;
    f.BxPctrV.removePicture();
    if (f.BxTxD->isVisible())
        f.Lbl[2].setText(QStringLiteral("AddPictureBox Clear"));
    f.AddPctrFOpnDlg = 0;
    // Cleared, not None: a source is still held, and AddPctrReShw refuses only None or an empty
    // source.
    f.BxPctrVVsbl = Cleared;
    // Has to follow the state change, since the box's visibility is taken from BxPctrVVsbl.
    placeAddedBox(wb);
}

void PctrMClr(Workbench& wb) {
    FMain& f = wb.f;
    PctrBxClr(wb);
    AddPctrBxClr(wb);
    // Set after AddPctrBxClr, which leaves Cleared behind and would do nothing if the state were
    // already None.
    f.BxPctrVVsbl = None;
    f.AddPctrFName.clear();
    f.PctrMFName.clear();
    f.BxPctrM.removePicture();
    placeAddedBox(wb);
    f.Lbl[2].setText(QStringLiteral("PictureMemory Clear"));
}

void AddPctrReShw(Workbench& wb) {
    FMain& f = wb.f;
    if (f.BxPctrVVsbl == None || f.BxPctrM.picture().isNull()) {
        f.Lbl[2].setText(QStringLiteral("None FileData"));
        return;
    }
    // Only the view is loaded, as the source is unchanged; AddPctrBxVsbl then drops the cut and
    // factor.
    f.BxPctrV.loadPictureAutoSize(f.BxPctrM.picture());
    AddPctrBxVsbl(wb);
}

void AddPctrChngRc(Workbench& wb) {
    FMain& f = wb.f;
    if (f.BxPctrVVsbl < Shown) {
        f.Lbl[2].setText(QStringLiteral("AddPicture   None Display"));
        return;
    }
    // The memory is shown only after a successful record with no stop pending, so a failed record
    // does not replace the added picture.
    if (PctrBnryMRc(wb, 2, 6) && wb.m.StopSw == 0)
        PctrBnryMShwAddPctrBx(wb, 6);
}

void PctrBxDtShwAdd(Workbench& wb) {
    if (!PctrBnryMRc(wb, 1, 0) || wb.m.StopSw != 0)
        return;
    PctrBnryMShwAddPctrBx(wb, 0);
    // Tested again because showing may have failed; the hint about moving is added only when there
    // is a picture to move.
    if (wb.f.BxPctrVVsbl >= Shown && wb.m.StopSw == 0)
        wb.f.Lbl[2].setText(wb.f.Lbl[2].text() + QStringLiteral("  Movement Alt＋[ LftDwnUpRght ]"));
}

void AddPctrAddTr(Workbench& wb) {
    const QString proc = QStringLiteral("AddPctrAddTr_Click");
    FMain& f = wb.f;
    // Covers the cleared state (-1) as well as None (0).
    if (f.BxPctrVVsbl <= None) {
        f.Lbl[2].setText(QStringLiteral("AddPicture   None Display"));
        return;
    }
    try {
        const QImage& source = f.BxPctrM.picture();
        const PictureCut cut{f.PctrTrLft, f.PctrTrTp, f.PctrTrRght, f.PctrTrDwn};
        const PictureRebuild g =
            rebuildGeometry(f.BxPctrVVsbl, f.BxPctrM.widthPx() * TwipsPerPixel,
                            f.BxPctrM.heightPx() * TwipsPerPixel, cut, f.PctrTrDX);
        if (g.fit == RebuildFit::NoPicture || source.isNull())
            return;
        if (g.fit == RebuildFit::ExtentOver) {
            f.Lbl[2].setText(QStringLiteral("Extent Over"));
            return;
        }
        // The same pixels as the rebuilt added box, put at the box's place.
        const QImage added = stretchedPicture(source, g);
        // The place is rounded to whole pixels and has the size of the stretched image, so
        // painting does not scale it a second time.
        const QRectF place(std::round(f.PctrVLft / TwipsPerPixel), std::round(f.PctrVTp / TwipsPerPixel),
                           added.width(), added.height());
        f.BxPctrF.paintStretched(added, QRectF(added.rect()), place);
        // Clears the view but not the cut and factor fields, so addText can still read PctrTrDX
        // below.
        AddPctrBxClr(wb);
        PctrSclPrntMd(wb, 5);
        f.Lbl[4].setText(addText(f.PctrTrDX, cut));
    } catch (...) {
        reportCurrentException(wb, proc);
    }
}
