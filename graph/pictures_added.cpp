// The added picture: open, show, move, cut, magnify and the step quantities.
#include "graph/pictures_added.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/number_text.h"
#include "core/text_file.h"
#include "core/workbench.h"
#include "graph/pictures_file.h"
#include "text/binary_memories.h"
#include "text/recent_files.h"
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Keeps the added picture in two canvases: BxPctrM holds the source, and BxPctrV is the view
// placed over the main box BxPctrF. Opening fills both, then centres and shows the view. Cutting
// and magnifying store the new cut or factor and rebuild BxPctrV from the source, so repeated
// changes do not add up losses. Positions and cuts are kept in twips and turned into pixels at the
// canvas. BxPctrVVsbl holds the display state, and PctrTrSw marks a rebuild in progress.
double widthTwips(const PictureCanvas& c) { return c.widthPx() * TwipsPerPixel; }
double heightTwips(const PictureCanvas& c) { return c.heightPx() * TwipsPerPixel; }

// Rounds to the nearest pixel but never below 1, so a strong reduction still gives an image that
// can be painted on.
int pixels(double twips) { return std::max(1, int(std::lround(twips / TwipsPerPixel))); }

PictureCut currentCut(const FMain& f) {
    return PictureCut{f.PctrTrLft, f.PctrTrTp, f.PctrTrRght, f.PctrTrDwn};
}

bool shown(const FMain& f) { return f.BxPctrVVsbl >= 1; }

}   // namespace

void loadAddedPicture(Workbench& wb, const QImage& image) {
    FMain& f = wb.f;
    // Source and view start out with the same image; the scale is set afterwards because it is
    // worked out from the new box sizes.
    for (PictureCanvas* box : {&f.BxPctrM, &f.BxPctrV})
        box->loadPictureAutoSize(image);
    PctrBxSclMd1(wb);
}

namespace {
constexpr double TwipsPerMillimetre = 56.7;

// Sets each box's extent to its size in twips divided by the unit: 567 twips give 567 units at
// factor 1 and 10 units at 56.7. The extent comes from the size at the time of the call, so
// loadAddedPicture and rebuildAddedPicture call for it after loading.
void scaleHiddenBoxes(Workbench& wb, double twipsPerUnit) {
    FMain& f = wb.f;
    for (PictureCanvas* box : {&f.BxPctrV, &f.BxPctrM, &f.BxPctrCpy1, &f.BxPctrCpy2})
        box->setScale(0, 0, box->widthPx() * TwipsPerPixel / twipsPerUnit,
                      box->heightPx() * TwipsPerPixel / twipsPerUnit);
}
}   // namespace

void PctrBxSclMd1(Workbench& wb) { scaleHiddenBoxes(wb, 1); }
void PctrBxSclMd6(Workbench& wb) { scaleHiddenBoxes(wb, TwipsPerMillimetre); }

void placeAddedBox(Workbench& wb) {
    FMain& f = wb.f;
    f.BxPctrV.setPlacement(QPointF(f.PctrVLft / TwipsPerPixel, f.PctrVTp / TwipsPerPixel), shown(f));
}

void AddPctrCntrMv(Workbench& wb) {
    FMain& f = wb.f;
    // A picture larger than the main box gives a negative position and so sticks out equally on
    // both sides.
    f.PctrVLft = (widthTwips(f.BxPctrF) - widthTwips(f.BxPctrV)) / 2;
    f.PctrVTp = (heightTwips(f.BxPctrF) - heightTwips(f.BxPctrV)) / 2;
    placeAddedBox(wb);
}

void AddPctrBxVsbl(Workbench& wb) {
    FMain& f = wb.f;
    AddPctrCntrMv(wb);
    f.BxPctrVVsbl = AddedPicture::Shown;
    // AddPctrCntrMv has placed the box under the old state; this second call makes the new state
    // visible.
    placeAddedBox(wb);
    PctrClrDt(wb, DescribeMode::AddedPicture);
    f.PctrTrSw = 0;
    f.BxTxD->setVisible(false);
    // Factor 1 and a zero cut describe the source as loaded, so the next cut or magnification
    // starts from there.
    f.PctrTrDX = 1;
    f.PctrTrLft = f.PctrTrTp = f.PctrTrRght = f.PctrTrDwn = 0;
}

bool AddPctrOpnTr(Workbench& wb, const QString& path, double memoryLimit) {
    const QString proc = QStringLiteral("AddPctrOpnTr");
    try {
        FMain& f = wb.f;
        // The file is read before any canvas is touched, so a missing or invalid file leaves the
        // present added picture in place.
        const PictureRead read = readPicture(path);
        if (read.status == PictureReadStatus::NoFile) {
            f.Lbl[2].setText(QStringLiteral("None File"));
            return false;
        }
        if (read.status == PictureReadStatus::Invalid) {
            f.Lbl[2].setText(QStringLiteral("Open Error"));
            f.Lbl[2].setColour(f.Lbl2Clr);
            reportFailure(wb, proc, 481, QStringLiteral("Invalid picture"));
            return false;
        }
        f.AddPctrFLen = double(read.length);
        f.Lbl[2].setText(numText(f.AddPctrFLen) + QStringLiteral("[B]  ") + path);
        loadAddedPicture(wb, read.image);
        const PathParts parts = FlPthSprt(path);
        // A path without a folder part leaves the remembered folders as they were.
        if (!parts.dir.isEmpty()) {
            f.dirs.PcFOpnDr = parts.dir;
            f.dirs.PctrBoxFDr = parts.dir;
        }
        f.dirs.PcFOpnNm = parts.name;
        f.TPOpen = QStringLiteral("p");
        f.AddPctrFName = path;
        f.PctrMFName = path;
        f.Lbl[4].setText(path);
        recordOpenedPicture(wb, path);
        AddPctrBxVsbl(wb);
        keepPictureFileInBnryM0(wb, path, memoryLimit);
        return true;
    } catch (...) {
        reportCurrentException(wb, proc);
        return false;
    }
}

void moveAddedPicture(Workbench& wb, double dx, double dy) {
    FMain& f = wb.f;
    // A step that is not finite is refused because a NaN would pass through the clamp and stay in
    // the stored position.
    if (!shown(f) || f.GtDIBtsSw >= 4 || !std::isfinite(dx) || !std::isfinite(dy))
        return;
    const double w = widthTwips(f.BxPctrV), h = heightTwips(f.BxPctrV);
    // The limits lie where the view has just left the main box: a view 100 pixels wide in a box of
    // 400 can go from -100 to 400.
    f.PctrVLft = std::clamp(f.PctrVLft + TwipsPerPixel * dx, -w, widthTwips(f.BxPctrF));
    f.PctrVTp = std::clamp(f.PctrVTp + TwipsPerPixel * dy, -h, heightTwips(f.BxPctrF));
    placeAddedBox(wb);
}

void moveAddedPictureKey(Workbench& wb, MoveKey key) {
    const FMain& f = wb.f;
    switch (key) {
    // PctrMvDfMs is already negative, so left and up need no sign change here.
    case MoveKey::Left: moveAddedPicture(wb, f.PctrMvDfMs, 0); break;
    case MoveKey::Right: moveAddedPicture(wb, f.PctrMvDfPs, 0); break;
    case MoveKey::Up: moveAddedPicture(wb, 0, f.PctrMvDfMs); break;
    case MoveKey::Down: moveAddedPicture(wb, 0, f.PctrMvDfPs); break;
    }
}

QImage stretchedPicture(const QImage& src, const PictureRebuild& g) {
    QImage out(pixels(g.width), pixels(g.height), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; white shows wherever the source rectangle does not
    // cover the result.
    out.fill(Qt::white);
    QPainter painter(&out);
    // Without smoothing, enlarged pixels keep hard edges and no mixed colours appear.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRectF source(g.srcLeft / TwipsPerPixel, g.srcTop / TwipsPerPixel,
                        g.srcWidth / TwipsPerPixel, g.srcHeight / TwipsPerPixel);
    painter.drawImage(QRectF(0, 0, out.width(), out.height()), src, source);
    return out;
}

bool rebuildAddedPicture(Workbench& wb) {
    const QString proc = QStringLiteral("PctrTrV");
    FMain& f = wb.f;
    // PctrTrSw is 4 while a rebuild runs, so a call arriving during one is turned away; GtDIBtsSw
    // from 4 on blocks it too.
    if (f.GtDIBtsSw >= 4 || f.PctrTrSw >= 4)
        return false;
    const QImage source = f.BxPctrM.picture();
    const PictureRebuild g = rebuildGeometry(f.BxPctrVVsbl, widthTwips(f.BxPctrM),
                                             heightTwips(f.BxPctrM), currentCut(f), f.PctrTrDX);
    if (g.fit == RebuildFit::NoPicture || source.isNull())
        return false;
    if (g.fit == RebuildFit::ExtentOver) {
        f.Lbl[2].setText(QStringLiteral("Extent Over"));
        return false;
    }
    try {
        // 4 means running, 2 done and 3 failed. Each way out from here must replace the 4, or
        // later rebuilds would be refused.
        f.PctrTrSw = 4;
        const QImage rebuilt = stretchedPicture(source, g);
        f.BxPctrV.loadPictureAutoSize(rebuilt);
        PctrBxSclMd1(wb);
        // A rebuilt view goes to the top edge, centred across; a position reached by moving it is
        // not kept.
        f.PctrVTp = 0;
        f.PctrVLft = (widthTwips(f.BxPctrF) - widthTwips(f.BxPctrV)) / 2;
        placeAddedBox(wb);
        f.PctrTrSw = 2;
        return true;
    } catch (...) {
        f.PctrTrSw = 3;
        reportCurrentException(wb, proc);
        return false;
    }
}

void cutAddedPicture(Workbench& wb, const PictureCut& cut) {
    FMain& f = wb.f;
    if (!shown(f)) {
        f.Lbl[2].setText(QStringLiteral("AddPicture   None Display"));
        return;
    }
    // The rebuild reads cut and state from the shared fields, so the new values have to be stored
    // first; these copies restore the old ones when it returns false.
    const PictureCut cutBefore = currentCut(f);
    const int before = f.BxPctrVVsbl;
    // Only the size counts: -300 cuts as much as 300.
    f.PctrTrLft = std::fabs(cut.left);
    f.PctrTrTp = std::fabs(cut.top);
    f.PctrTrRght = std::fabs(cut.right);
    f.PctrTrDwn = std::fabs(cut.bottom);
    f.BxPctrVVsbl = int16_t(stateAfterCut(before));
    if (rebuildAddedPicture(wb)) {
        f.Lbl[2].setText(cutText(currentCut(f)));
        return;
    }
    f.PctrTrLft = cutBefore.left;
    f.PctrTrTp = cutBefore.top;
    f.PctrTrRght = cutBefore.right;
    f.PctrTrDwn = cutBefore.bottom;
    f.BxPctrVVsbl = int16_t(before);
}

void magnifyAddedPicture(Workbench& wb, double k) {
    FMain& f = wb.f;
    // A negative factor acts as its magnitude, so -2 doubles the picture.
    k = std::fabs(k);
    if (!shown(f)) {
        f.Lbl[2].setText(QStringLiteral("AddPicture   None Display"));
        return;
    }
    if (!magnifyFactorValid(k)) {
        // The factor goes back to 1 for the next rebuild; the picture shown stays.
        f.PctrTrDX = 1;
        f.Lbl[2].setText(QStringLiteral("0.01 ~ 10"));
        return;
    }
    const double kBefore = f.PctrTrDX;
    const int before = f.BxPctrVVsbl;
    // Stored before the rebuild, which takes its factor from this field, and put back below if the
    // rebuild fails.
    f.PctrTrDX = k;
    f.BxPctrVVsbl = int16_t(stateAfterMagnify(before));
    if (rebuildAddedPicture(wb)) {
        f.Lbl[2].setText(magnifyText(k));
    } else {
        f.PctrTrDX = kBefore;
        f.BxPctrVVsbl = int16_t(before);
    }
}

void PctrMvDfTr(Workbench& wb, double d) {
    FMain& f = wb.f;
    if (pictureMoveValid(d)) {
        // Both directions are kept ready with their signs: 5 gives +5 for right and down and -5
        // for left and up. A refused value leaves both unchanged.
        f.PctrMvDfPs = d;
        f.PctrMvDfMs = -d;
        f.Lbl[2].setText(QStringLiteral("Picture Movement Quantity = ") + numText(d) +
                         QStringLiteral(" [Pixel]"));
    } else {
        f.Lbl[2].setText(QStringLiteral("1 ~ 100 [Pixel]"));
    }
}

void PntrMvDfTr(Workbench& wb, double d) {
    FMain& f = wb.f;
    if (pointerMoveValid(d)) {
        // Stored as a whole number, with halves rounded away from zero, so 2.5 becomes 3; the
        // label shows the rounded value.
        f.PntrMvDfN = int32_t(std::lround(d));
        f.Lbl[2].setText(QStringLiteral("Pointer Movement Quantity = ") + intText(f.PntrMvDfN) +
                         QStringLiteral(" [Pixel]"));
    } else {
        f.Lbl[2].setText(QStringLiteral("1 ~ 200 [Pixel]"));
    }
}
