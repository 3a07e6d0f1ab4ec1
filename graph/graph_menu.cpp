// Graph menu commands: demonstration curves, colours and line widths.
#include "graph/graph_menu.h"
#include "core/leading_number.h"
#include "core/menu_guard.h"
#include "core/number_text.h"
#include "core/workbench.h"
#include "graph/graph_frame.h"
#include "graph/position_display.h"
#include "interp/errors.h"
#include <algorithm>
#include <cmath>

namespace {
// Runs four Graph menu commands, each handed to runMenuCommand as a callback with a name string.
// Two of them share demoCurve, which plots point by point into the picture box BxPctrF and shows
// the time taken. The other two ask through the dialog service, store the answers in
// wb.settings.cur and report them in the labels. Colours are cut to their low 24 bits before they
// are stored or shown.
QString hexText(int v) { return QString::number(v & 0xFFFFFF, 16).toUpper(); }

// One demonstration curve over -2 pi .. 2 pi in steps of 0.01, in 32-bit reals.
void demoCurve(Workbench& wb, bool sine) {
    FMain& f = wb.f;
    auto& g = wb.m.GrfPt;
    // Taken before the frame is prepared, so the time shown covers the whole drawing and not just
    // the curve.
    const double start = wb.clockMs();
    g[4] = 2;
    g[5] = 1;
    GEx(wb, 1);
    const int pen = standardColour(sine ? 14 : 11);
    g[0] = pen;
    PictureCanvas& pic = f.BxPctrF;
    const float end = float(2 * M_PI);
    // 4 pi / 0.01 is about 1256.6, so some 1257 points are set and the last one lies near 6.277,
    // just short of end.
    for (float x = -end; x <= end; x += 0.01f) {
        const float y = sine ? std::sin(x) : std::cos(x);
        // The sign is turned for the canvas: the sine's peak of 1 at pi/2 is set at y = -1.
        pic.pset(x, -double(y), pen);
    }
    pic.setForeColor(pen);
    if (sine)
        printAt(wb, 2.5, -1.5, QStringLiteral("Sin(x)"));
    else
        printAt(wb, 0.5, -1.5, QStringLiteral("Cos(x)"));
    PctrSclPrntMd(wb, 2);
    GrfPtON(wb);
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    // clockMs counts milliseconds, so a difference of 1500 is shown as 1.5.
    f.DfTmQmx = (wb.clockMs() - start) / 1000;
    f.Lbl[3].setText(numText(f.DfTmQmx) + QStringLiteral("[Sec]"));
    // Puts the pen back to the configured colour; otherwise later output would go on in the
    // curve's colour.
    pic.setForeColor(wb.settings.cur.PFClr);
}
}  // namespace

namespace {
void pictureColours(Workbench& wb) {
    if (!wb.svc.dialogs)
        return;
    auto& s = wb.settings.cur;
    // The dialog works on a copy, so a cancel leaves the stored colour as it was.
    int back = s.PBClr;
    if (!wb.svc.dialogs->chooseColour(back, QStringLiteral("Picture Box  Background Color"))) {
        reportFailure(wb, QStringLiteral("PctrBkColor_Click"), rt::Cancelled);
        return;
    }
    // Compared before setBackColor, because afterwards the canvas would already hold the new
    // colour and no change could be seen.
    const bool backChanged = (back & 0xFFFFFF) != wb.f.BxPctrF.backColor();
    s.PBClr = back & 0xFFFFFF;
    wb.f.BxPctrF.setBackColor(s.PBClr);
    // The picture keeps its drawing: the new background shows from the next clear on.
    if (backChanged)
        wb.f.Lbl[2].setText(QStringLiteral("Background Color  -->  from the next Picture Clear"));
    // The background is already stored and applied here, so a cancel of this second dialog keeps
    // it and leaves only the axis colour and Lbl[4] unchanged.
    int axis = s.PLClr;
    if (!wb.svc.dialogs->chooseColour(axis, QStringLiteral("XY Axis Color"))) {
        reportFailure(wb, QStringLiteral("PctrBkColor_Click"), rt::Cancelled);
        return;
    }
    s.PLClr = axis & 0xFFFFFF;
    wb.f.Lbl[4].setText(QStringLiteral("  PFnSz=") + numText(s.PFnSz) + QStringLiteral("  PBClr=") + hexText(s.PBClr) +
                        QStringLiteral("  PLClr=") + hexText(s.PLClr));
}

void drawLineWidths(Workbench& wb) {
    if (!wb.svc.dialogs)
        return;
    auto& s = wb.settings.cur;
    const QString prompt = QStringLiteral("Draw Line Size  [XY Axis , Graph] ( OFF -->  EscKey )");
    wb.f.Lbl[2].setText(prompt);
    QString value = intText(s.PXYSz) + QStringLiteral(",") + intText(s.PGrSz);
    if (!wb.svc.dialogs->input(QStringLiteral("Graph DrawingLine"), prompt, value))
        return;
    const int comma = value.indexOf(u',');
    const double a = std::abs(leadingNumber(comma < 0 ? value : value.left(comma)));
    // Without a comma the whole text is the axis width and the graph width keeps its value. A sign
    // is dropped by abs, and the clamp below raises 0 to 1 and lowers 5000 to 1000.
    const double b = comma < 0 ? double(s.PGrSz) : std::abs(leadingNumber(QStringView(value).mid(comma + 1)));
    s.PXYSz = roundToInt(std::clamp(a, 1.0, 1000.0));
    s.PGrSz = roundToInt(std::clamp(b, 1.0, 1000.0));
    wb.f.Lbl[2].setText(QStringLiteral("PXYSz = ") + intText(s.PXYSz) + QStringLiteral(" ,  PGrSz = ") + intText(s.PGrSz));
}
}  // namespace

void Grf1Shw(Workbench& wb) {
    runMenuCommand(wb, MenuGuard::Program, [](Workbench& w) { demoCurve(w, true); }, QStringLiteral("Grf1Shw"));
}

void Grf2Shw(Workbench& wb) {
    runMenuCommand(wb, MenuGuard::Program, [](Workbench& w) { demoCurve(w, false); }, QStringLiteral("Grf2Shw"));
}

void PctrBkColor_Click(Workbench& wb) {
    runMenuCommand(wb, MenuGuard::Program, pictureColours, QStringLiteral("PctrBkColor_Click"));
}

void GrfDrawLine(Workbench& wb) {
    runMenuCommand(wb, MenuGuard::Program, drawLineWidths, QStringLiteral("PctrLn_Click"));
}
