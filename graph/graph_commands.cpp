// The graph commands of the built-in interpreter: the point plots gP and gp, and the other
// "g" commands (colours, view angles, axis units, J text at the graph point, graph blocks).
#include "core/workbench.h"
#include "graph/graph_frame.h"
#include "graph/position_display.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/program_text.h"
#include <cmath>

namespace {
void graphError(Workbench& wb, const QString& detail) {
    reportError(wb, QStringLiteral("GrphTr"), detail);
}

// |tmp| rounded to three decimals and truncated: the colour number of gc, gC, gLc, gLC.
double colourNumber(double tmp) {
    return std::trunc(std::round(std::abs(tmp) * 1000) / 1000);
}

// gc / gLc (full colour) and gC / gLC (standard colour) into a colour cell.
bool setColourCell(Workbench& wb, double& cell, bool standard) {
    const double n = colourNumber(wb.m.tmp());
    if (standard) {
        if (!(n <= 15)) {
            graphError(wb, QStringLiteral("16Color(0~15) "));
            return false;
        }
        cell = standardColour(int(n));
    } else {
        if (!(n <= 16777215)) {
            graphError(wb, QStringLiteral("16MColor(0~FFFF) "));
            return false;
        }
        cell = n;
    }
    return true;
}

// The axis letter after gR or gL: lower case stores tmp (sign kept or dropped by the
// caller), upper case recalls; the cell index is base + 0, 1, 2.
bool axisCell(char16_t c, int& offset, bool& recall) {
    switch (c) {
    case u'x': offset = 0; recall = false; return true;
    case u'y': offset = 1; recall = false; return true;
    case u'z': offset = 2; recall = false; return true;
    case u'X': offset = 0; recall = true; return true;
    case u'Y': offset = 1; recall = true; return true;
    case u'Z': offset = 2; recall = true; return true;
    default: return false;
    }
}

void recallInto(Module& m, double value) {
    m.TmpD[1] = m.tmp();
    m.tmp() = value;
}

// gR: view angles GrfPt[7..9].
void viewAngle(Workbench& wb) {
    Module& m = wb.m;
    int offset = 0;
    bool recall = false;
    if (!axisCell(chAt(m, m.PgPt + 1), offset, recall)) {
        graphError(wb, QStringLiteral("gR_ "));
        return;
    }
    m.PgPt += 1;
    if (recall)
        recallInto(m, m.GrfPt[7 + offset]);
    else
        m.GrfPt[7 + offset] = m.tmp();
}

// gL: axis units GrfPt[4..6] and the axis colour GrfPt[10].
void axisUnit(Workbench& wb) {
    Module& m = wb.m;
    const char16_t c = chAt(m, m.PgPt + 1);
    if (c == u'c' || c == u'C') {
        if (setColourCell(wb, m.GrfPt[10], c == u'C'))
            m.PgPt += 1;
        return;
    }
    int offset = 0;
    bool recall = false;
    if (!axisCell(c, offset, recall)) {
        graphError(wb, QStringLiteral("gL_ "));
        return;
    }
    m.PgPt += 1;
    if (recall)
        recallInto(m, m.GrfPt[4 + offset]);
    else
        m.GrfPt[4 + offset] = std::abs(m.tmp());
}

// gJ: J memory |integer shadow| at the graph point.
void printJAtPoint(Workbench& wb) {
    Module& m = wb.m;
    const int64_t k = std::abs(int64_t(m.TmpI[0]));
    if (k > bounds::MaxJ) {
        graphError(wb, QStringLiteral("JX  22000 < X"));
        return;
    }
    PictureCanvas& pic = wb.f.BxPctrF;
    pic.setForeColor(colourOf(m.GrfPt[0]));
    printAt(wb, m.GrfPt[1], -m.GrfPt[2], m.MmryJ[size_t(k)]);
}

// gS, gSL, gs, gsL: a graph block up to the next "gE" (letters in either case).
void startBlock(Workbench& wb, bool threeD) {
    Module& m = wb.m;
    FMain& f = wb.f;
    m.PgPt += 1;   // on "S" or "s"
    if (m.PgTxt.indexOf(QStringLiteral("gE"), m.PgPt, Qt::CaseInsensitive) < 0) {
        m.PgPt -= 1;
        graphError(wb, QStringLiteral("None gE"));
        return;
    }
    f.GrfTr = 1;
    int axes = 0;
    if (chAt(m, m.PgPt + 1) == u'L') {
        m.PgPt += 1;
        axes = 1;
    }
    if (threeD)
        GExZ(wb, axes);
    else
        GEx(wb, axes);
}

void endBlock(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    if (f.GrfTr != 1) {
        graphError(wb, QStringLiteral("None gS"));
        return;
    }
    m.PgPt += 1;
    f.GrfTr = 0;
    PctrSclPrntMd(wb, 5);
    GrfPtON(wb);
}
}  // namespace

void gPlot(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    m.PgPt += 1;
    const auto& g = m.GrfPt;
    if (chAt(m, m.PgPt) == u'P') {
        const float x = float(g[1]), y = float(g[2]);
        if (std::abs(x) <= f.GrfExNX && std::abs(y) <= f.GrfExNY)
            f.BxPctrF.pset(g[1], -g[2], colourOf(g[0]));
        return;
    }
    const QPointF p = projectPoint(wb, g[1], g[2], g[3]);
    f.BxPctrF.pset(p.x(), p.y(), colourOf(g[0]));
}

void GrphTr(Workbench& wb) {
    Module& m = wb.m;
    switch (chAt(m, m.PgPt + 1)) {
    case u'c':
        if (setColourCell(wb, m.GrfPt[0], false))
            m.PgPt += 1;
        return;
    case u'C':
        if (setColourCell(wb, m.GrfPt[0], true))
            m.PgPt += 1;
        return;
    case u'J':
        m.PgPt += 1;
        printJAtPoint(wb);
        return;
    case u'R': m.PgPt += 1; viewAngle(wb); return;
    case u'L': m.PgPt += 1; axisUnit(wb); return;
    case u'S': startBlock(wb, false); return;
    case u's': startBlock(wb, true); return;
    case u'E': endBlock(wb); return;
    default: graphError(wb, QStringLiteral("g_ ")); return;
    }
}
