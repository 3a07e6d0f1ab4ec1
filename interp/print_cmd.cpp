// The print commands "P": a line of text at a character grid position (P;), a J memory at
// a grid position (PJk) or at the graph point (PJ), and the memory dump (P*).
#include "core/leading_number.h"
#include "core/workbench.h"
#include "graph/graph_frame.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/numbers.h"
#include "interp/output.h"
#include "interp/program_text.h"
#include "interp/text_operands.h"
#include <cmath>

namespace {
// The count after "P": digits, or M / N with an index (the magnitude of that memory).
bool readCount(Workbench& wb, double& r) {
    Module& m = wb.m;
    const char16_t c = chAt(m, m.PgPt + 1);
    if (isDigit(c)) {
        if (!NmbrTr(wb, true, NumMode::Index))
            return false;
        r = m.NmbrX;
        return true;
    }
    if (c != u'M' && c != u'N')
        return false;
    m.PgPt += 1;
    if (!isDigit(chAt(m, m.PgPt + 1))) {
        reportError(wb, QStringLiteral("PrntTr"), QStringLiteral("P_ _"));
        return false;
    }
    if (!NmbrTr(wb, true, NumMode::Index))
        return false;
    const double k = m.NmbrX;
    if (c == u'M') {
        if (k > bounds::MaxM) {
            reportError(wb, QStringLiteral("PrntTr"), QStringLiteral("P"), QStringLiteral("MEr"));
            return false;
        }
        r = std::abs(double(m.MmryM[size_t(k)]));
    } else {
        if (k > bounds::MaxN) {
            reportError(wb, QStringLiteral("PrntTr"), QStringLiteral("P"), QStringLiteral("NEr"));
            return false;
        }
        r = std::abs(m.MmryN[size_t(k)]);
    }
    return true;
}

// Prints text at character column tmp and row r of the 100 x 100 grid in print coordinates.
void printAtGrid(Workbench& wb, const QString& procedure, double row, const QString& text) {
    FMain& f = wb.f;
    const double column = wb.m.tmp();
    const int col = std::abs(column) <= 1e9 ? roundToInt(column) : -1;
    const int rw = std::abs(row) <= 1e9 ? roundToInt(row) : -1;
    if (col < 0 || col > 99) {
        reportError(wb, procedure, QStringLiteral("Extent Over  [Column]P[Row]  0 <= Column <= 99"));
        return;
    }
    if (rw < 0 || rw > 99) {
        reportError(wb, procedure, QStringLiteral("Extent Over  [Column]P[Row]  0 <= Row <= 99"));
        return;
    }
    PictureCanvas& pic = f.BxPctrF;
    pic.setScale(0, 0, 4000, 2000);
    pic.setForeColor(colourOf(wb.m.GrfPt[0]));
    printAt(wb, 40.0 * col, 20.0 * rw, text);
    f.PrntPt = 0;
    pic.setCurrentX(0);
    pic.setCurrentY(0);
}

// P r ; text: the rest of the line at the grid position.
void PrntChShw(Workbench& wb, double row) {
    const TextOperand line = ChrTrL(wb, 1, false, EndMode::N);
    if (!line.ok || wb.m.StopSw)
        return;
    printAtGrid(wb, QStringLiteral("PrntChShw"), row, line.text);
}

// P r J k: J memory k at the grid position.
void printJAtGrid(Workbench& wb, double row) {
    Module& m = wb.m;
    if (!NmbrTr(wb, true, NumMode::Index))
        return;
    const double k = m.NmbrX;
    if (k > bounds::MaxJ) {
        reportError(wb, QStringLiteral("PrntTr"), QStringLiteral("P"), QStringLiteral("JEr"));
        return;
    }
    printAtGrid(wb, QStringLiteral("PrntChShw"), row, m.MmryJ[size_t(k)]);
}

// PJ: J memory tmp at the graph point, in the graph extents of the axis units.
void PrntJ(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    m.PgPt += 1;   // on "J"
    const double k = std::trunc(m.tmp());
    if (!(k >= 0 && k <= bounds::MaxJ)) {
        reportError(wb, QStringLiteral("PrntJ"), QStringLiteral("PJ"), QStringLiteral("JEr"));
        return;
    }
    const auto& g = m.GrfPt;
    double xExt = 4 * g[4], yExt = 4 * g[5];
    if (!(xExt * yExt != 0) || !std::isfinite(xExt * yExt))
        xExt = yExt = 4;
    PictureCanvas& pic = f.BxPctrF;
    const double aspect = double(pic.widthPx()) / double(std::max(1, pic.heightPx()));
    const double w = xExt * aspect / (wb.settings.cur.ScrGX > 0 ? wb.settings.cur.ScrGX : 1);
    const double h = yExt / (wb.settings.cur.ScrGY > 0 ? wb.settings.cur.ScrGY : 1);
    pic.setScale(-w / 2, -h / 2, w / 2, h / 2);
    pic.setForeColor(colourOf(g[0]));
    printAt(wb, g[1], -g[2], m.MmryJ[size_t(k)]);
    f.PrntPt = 0;
    pic.setCurrentX(0);
    pic.setCurrentY(0);
}
}  // namespace

void PrntTr(Workbench& wb) {
    Module& m = wb.m;
    if (chAt(m, m.PgPt + 1) == u'J') {
        PrntJ(wb);
        return;
    }
    double r = 0;
    if (!readCount(wb, r)) {
        if (!m.StopSw)
            reportError(wb, QStringLiteral("PrntTr"), QStringLiteral("P_"));
        return;
    }
    switch (chAt(m, m.PgPt + 1)) {
    case u';': m.PgPt += 1; PrntChShw(wb, r); return;
    case u'J': m.PgPt += 1; printJAtGrid(wb, r); return;
    case u'*': m.PgPt += 1; PrntMDt(wb, r); return;
    default: reportError(wb, QStringLiteral("PrntTr"), QStringLiteral("P_")); return;
    }
}
