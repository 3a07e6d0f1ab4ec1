// The print preview: Preview, its page box, Send End, Preview End and the clean-up.
#include "print/print_preview.h"
#include "core/errors.h"
#include "core/frame_size.h"
#include "core/workbench.h"
#include "graph/pictures_added.h"
#include "graph/pictures_clear.h"
#include "graph/pictures_memory.h"
#include "print/fprnt.h"
#include "print/print_commands.h"
#include "print/text_pages.h"
#include <QPainter>
#include <algorithm>
#include <exception>

namespace {

QColor fromBgr(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Draws only the last recorded page; without pages the image is plain background. A4 of 210 x 297
// mm becomes 794 x 1123 pixels.
QImage renderPage(const FPrnt& p) {
    const QSize px(qRound(p.setup.PprSzX * kPreviewPxPerMm), qRound(p.setup.PprSzY * kPreviewPxPerMm));
    QImage image(px, QImage::Format_RGB32);
    image.fill(fromBgr(p.PrvwBkClr));
    // Stores the scale in the image, 3780 dots per metre, so that its size in mm can be worked out
    // from the picture later.
    image.setDotsPerMeterX(qRound(kPreviewPxPerMm * 1000));
    image.setDotsPerMeterY(qRound(kPreviewPxPerMm * 1000));
    if (!p.job.pages().empty()) {
        QPainter painter(&image);
        paintPage(painter, p.job.pages().back(), kPreviewPxPerMm);
    }
    return image;
}

// Cancels and cleans up before reporting, so the window is idle again by the time the failure is
// shown.
void report(Workbench& wb, const QString& procedure, const QString& what) {
    FPrnt& p = prntOf(wb);
    p.job.cancel();
    PrntEndTr(wb);
    emit p.changed();
    reportFailure(wb, procedure, 0, what);
}

template <typename F>
void guarded(Workbench& wb, const char* procedure, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        report(wb, QString::fromLatin1(procedure), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(wb, QString::fromLatin1(procedure), QStringLiteral("Unknown failure"));
    }
}

}  // namespace

void placeFinishedPreview(Workbench& wb) {
    FMain& f = wb.f;
    const TwipRect& tfx = f.places[Ctl::TFX];
    const TwipRect& pic = f.places[Ctl::BxPctrF];
    const TwipRect window = wb.svc.window ? wb.svc.window->geometry() : TwipRect{};
    // Without a usable window width, the picture box is assumed to have the same margin on both
    // sides.
    const double width = window.width > 0 ? window.width : 2 * pic.left + pic.width;
    // Works in twips and subtracts the picture box's left edge because the result is relative to
    // that box. With a window of 15000, a page of 11910 and a box at 120, it is 1545 - 120 = 1425.
    f.PctrVLft = (width - f.BxPctrV.widthPx() * kTwipsPerPixel) / 2 - pic.left;
    f.PctrVTp = std::max(0.0, tfx.top - 0.8 * f.LblH - pic.top);
    placeAddedBox(wb);
}

void drawPreviewPage(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    // The image is kept because finishPreview and BPrvwEnd_Click take their pictures from it.
    p.previewPage = renderPage(p);
    wb.f.BxPctrCpy1.loadPictureAutoSize(p.previewPage);
    p.pageBoxShown = true;
    emit p.changed();
}

void hidePreviewPage(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    p.pageBoxShown = false;
    emit p.changed();
}

void BPrntPrvw(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    guarded(wb, "BPrntPrvw", [&] {
        if (p.PrntPrvwSw != 0 || p.busy)
            return;
        refreshPictureNames(wb);
        PprSzTr(wb, true);
        // Leaves before anything has been saved or switched, so there is nothing to restore.
        if (p.geo.PprSzErSw) {
            p.LMssgPr = QStringLiteral("SizeSet  Incorrect");
            emit p.changed();
            return;
        }
        FMain& f = wb.f;
        // Set before the pictures are touched: if a later step throws, PrntEndTr restores them
        // only for values from 10 up.
        p.PrntPrvwSw = 10;
        p.startOn = p.previewOn = false;
        PctrBxSclMd6(wb);
        // The main box's drawing into memory 5 and the snapshot box.
        f.BxPctrCpy2.loadPictureAutoSize(f.BxPctrF.image());
        PctrBnryMRc(wb, 5, 5);
        p.addedSaved = f.AddPctrFOpnDlg == 1;
        if (p.addedSaved) {
            p.savedAdded = f.BxPctrM.picture().isNull() ? f.BxPctrV.image() : f.BxPctrM.picture();
            p.savedAddedName = f.AddPctrFName;
            PctrBnryMRc(wb, 2, 7);
        } else if (f.BxPctrVVsbl > 0) {
            f.BxPctrVVsbl = 0;
            placeAddedBox(wb);
        }
        const PrintContext ctx = printContext(wb);
        p.job.start(ctx, p.geo);
        // Remembered before the window changes its size, because PrntEndTr hands this value back
        // to FrmSz.
        p.PrvWndwSt = wb.settings.cur.WndSt;
        FrmSz(wb, 3);
        drawPreviewPage(wb);
        p.LMssgPr = f.AdPcPrvwDt == 1 ? QStringLiteral("AddPctrBx    Preview Data")
                                      : QStringLiteral("Picture DataChange   F2Key");
        p.setupOn = false;
        p.textOn = p.pictureOn = p.lineOn = p.sendEndOn = true;
        p.PrntPrvwSw = 11;
        emit p.changed();
        emit p.visibilityRequested(true);
    });
}

void finishPreview(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    FMain& f = wb.f;
    // The footer has to be recorded before the page is drawn again, or the picture would lack it.
    p.job.endPage();
    drawPreviewPage(wb);
    PctrBnryMRc(wb, 4, 6);
    loadAddedPicture(wb, p.previewPage);
    AddPctrBxVsbl(wb);
    placeFinishedPreview(wb);
    f.AddPctrFOpnDlg = 0;
    p.pageBoxShown = false;
    f.AdPcPrvwDt = 1;
    p.PrntPrvwSw = 13;
    p.textOn = p.pictureOn = p.lineOn = p.sendEndOn = false;
    // Start and Preview stay off until Preview End: both would be ignored in this state.
    p.startOn = p.previewOn = false;
    p.previewEndOn = true;
    p.LMssgPr = QStringLiteral("Picture Movement   F2 Key, Alt +  [ Lft Dwn Up Rght ] .") +
                QStringLiteral("    MovementQuantity Set [ 1 ~ 100 Pixel ]");
    emit p.changed();
    emit p.focusRequested(QStringLiteral("BPrvwEnd"));
}

void BPrvwEnd_Click(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    if (p.PrntPrvwSw != 13)
        return;
    guarded(wb, "BPrvwEnd_Click", [&] {
        FMain& f = wb.f;
        const PageGeometry& g = p.geo;
        // The printable area in mm from the paper's corner. For paper 210 wide, PrStDX 20 and
        // PrRSp 10 the width is 180, which gives 680 pixels below.
        const QRectF area(g.PrStDX, g.PrStDY, p.setup.PprSzX - g.PrStDX - p.setup.PrRSp,
                          p.setup.PprSzY - g.PrStDY - p.setup.PrDSp);
        const QRect px(qRound(area.left() * kPreviewPxPerMm), qRound(area.top() * kPreviewPxPerMm),
                       qRound(area.width() * kPreviewPxPerMm), qRound(area.height() * kPreviewPxPerMm));
        loadAddedPicture(wb, p.previewPage.copy(px));
        AddPctrBxVsbl(wb);
        placeFinishedPreview(wb);
        PctrBnryMRc(wb, 2, 0);
        f.AdPcPrvwDt = 1;
        p.LMssgPr = QStringLiteral("AddPctrBx is Preview Data");
        emit p.changed();
        // Without a dialog service the answer counts as No and nothing is printed.
        const auto answer = wb.svc.dialogs
            ? wb.svc.dialogs->message(QStringLiteral(" "), QStringLiteral("\r\n\r\n  Print(Yes),   No Print(No)"),
                                      IDialogs::Buttons::YesNo)
            : IDialogs::Answer::No;
        QString message;
        if (answer == IDialogs::Answer::Yes) {
            // The recorded page itself, clipped to the printable area, so the printer gets
            // its own resolution instead of the 96 dpi bitmap.
            p.job.clipPages(area);
            // Presents the recording to BPrntEnd as an ordinary job. The 13 is put back afterwards
            // so that PrntEndTr still runs its preview branch.
            p.PrntPrvwSw = 2;
            BPrntEnd(wb);
            // Success is recognised by the message text, so this literal must match what BPrntEnd
            // leaves after sending.
            message = p.LMssgPr == u"Send End" ? QStringLiteral("PrintData Send") : p.LMssgPr;
            p.PrntPrvwSw = 13;
        } else {
            message = p.job.cancel();
        }
        // A failed send keeps its recording for another try; here the preview is over, so it is
        // dropped in either case.
        p.job.cancel();
        PrntEndTr(wb);
        p.LMssgPr = message + QStringLiteral("    BnryM0 := AddPctrBx");
        emit p.changed();
        emit p.visibilityRequested(true);
    });
}

void PrntEndTr(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    FMain& f = wb.f;
    try {
        // After an ordinary job this block is skipped and only the switches below are reset. In a
        // preview the page leaves the added box first, and the user's own picture is loaded there
        // afterwards.
        if (p.PrntPrvwSw >= 10) {
            p.previewEndOn = false;
            AddPctrBxClr(wb);
            f.AddPctrFName.clear();
            p.pageBoxShown = false;
            f.BxPctrCpy1.removePicture();
            f.BxPctrCpy1.cls();
            FrmSz(wb, p.PrvWndwSt);
            if (p.addedSaved) {
                loadAddedPicture(wb, p.savedAdded);
                AddPctrBxVsbl(wb);
                f.AddPctrFName = p.savedAddedName;
                f.AddPctrFOpnDlg = 1;
            }
            f.BxPctrCpy2.removePicture();
            f.BxPctrCpy2.cls();
        }
    } catch (...) {
        // Leaves the preview state even when restoring fails, since BPrntPrvw refuses to start
        // unless this is 0.
        p.PrntPrvwSw = 0;
        throw;
    }
    p.PrntPrvwSw = 0;
    p.addedSaved = false;
    p.savedAdded = QImage();
    p.previewPage = QImage();
    p.startOn = p.previewOn = p.setupOn = true;
    p.textOn = p.pictureOn = p.lineOn = p.sendEndOn = p.previewEndOn = false;
    PctrBxSclMd1(wb);
}
