// DllGrphTr: the engine's pen colours and graph blocks. A block (gS/gs to the next "gE")
// runs from its own byte copy GrfByte; positions inside it are offsets from GrfStDll.
#include "core/workbench.h"
#include "graph/graph_frame.h"
#include "graph/position_display.h"
#include "host/engine_host.h"
#include <cstdlib>
#include <cstring>

namespace {
using namespace qmx;

bool graphError(Workbench& wb, const QString& detail, int32_t position) {
    Module& m = wb.m;
    m.ErrSN = QStringLiteral("DllGrphTr");
    m.ErrSX = detail;
    m.ErSt[erst::kCode] = err::kHostGraph;
    m.ErSt[erst::kPosition] = position;
    ErrDLL(wb);
    return false;
}

// Codes 0, 4, 11, 12: |shadow| as a full colour or one of the sixteen standard colours.
bool setColour(Workbench& wb, double& cell, bool standard) {
    const int64_t n = std::abs(int64_t(wb.m.TmpI[tmpi::kShadow]));
    if (standard) {
        if (n > 15)
            return graphError(wb, QStringLiteral("16Color(0~15) "), wb.m.PgCtl[pgctl::kPosition]);
        cell = standardColour(int(n));
    } else {
        if (n > 16777215)
            return graphError(wb, QStringLiteral("16MColor(0~FFFF) "), wb.m.PgCtl[pgctl::kPosition]);
        cell = double(n);
    }
    return true;
}

bool startBlock(Workbench& wb, int32_t c) {
    Module& m = wb.m;
    FMain& f = wb.f;
    syncPatchedText(wb);
    // A block started inside a block counts in the whole program as well.
    const int32_t start = m.PgCtl[pgctl::kPosition] + 1 + (f.GrfTr == 1 ? f.GrfStDll : 0);
    const int32_t g = start >= m.PgLen ? -1 : int32_t(m.PgTxt.indexOf(QLatin1String("gE"), start, Qt::CaseInsensitive));
    if (g < 0) {
        f.GrfTr = 0;
        m.PgCtl[pgctl::kRangeEnd] = m.PgLen - 1;
        return graphError(wb, QStringLiteral("None gE"), start - 1);
    }
    // The block: from start through the "E" of "gE", then the zero margin.
    const int32_t len = g + 2 - start;
    const int32_t size = m.PgLen + kProgramMargin;
    if (m.GrfByte.size() < size)
        m.GrfByte.resize(size);
    if (m.PgByte.size() < m.PgLen + kProgramMargin)
        DllTxtRc(wb);
    char* dst = m.GrfByte.data();
    std::memcpy(dst, m.PgByte.constData() + start, size_t(len));
    std::memset(dst + len, 0, size_t(m.GrfByte.size() - len));
    programBytesWritten(m);
    f.GrfTr = 1;
    f.GrfStDll = start;
    f.GrfEndDll = g + 2;
    m.PgCtl[pgctl::kRangeStart] = 0;
    m.PgCtl[pgctl::kRangeEnd] = len - 1;
    m.PgCtl[pgctl::kMode] = mode::kGraphStart;
    m.PgCtl[pgctl::kPosition] = 0;   // mode 7 starts at the block start
    if (c == code::kGraphS || c == code::kGraphSL)
        GEx(wb, c == code::kGraphSL ? 1 : 0);
    else
        GExZ(wb, c == code::kGraphsL ? 1 : 0);
    return wb.m.StopSw == 0;
}

bool endBlock(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    if (f.GrfTr != 1)
        return graphError(wb, QStringLiteral("None gS"), m.PgCtl[pgctl::kPosition]);
    syncPatchedText(wb);
    if (f.DllTxtPatch) {
        // Bytes the block rewrote go back into the whole program.
        const int32_t len = m.PgCtl[pgctl::kRangeEnd] + 1;
        if (f.GrfStDll + len <= m.PgByte.size())
            std::memcpy(m.PgByte.data() + f.GrfStDll, m.GrfByte.constData(), size_t(len));
        programBytesWritten(m);
    }
    f.GrfTr = 0;
    PctrSclPrntMd(wb, 5);
    GrfPtON(wb);
    m.PgCtl[pgctl::kRangeEnd] = m.PgLen - 1;
    m.PgCtl[pgctl::kMode] = mode::kGraphEnd;
    m.PgCtl[pgctl::kRangeStart] = 0;
    m.PgCtl[pgctl::kPosition] = f.GrfEndDll - 1;
    return m.StopSw == 0;
}
}  // namespace

bool DllGrphTr(Workbench& wb, int32_t c) {
    Module& m = wb.m;
    m.ErrSN = QStringLiteral("DllGrphTr");
    switch (c) {
    case code::kPenColour: return setColour(wb, m.GrfPt[grfpt::kPenColour], false);
    case code::kStandardColour: return setColour(wb, m.GrfPt[grfpt::kPenColour], true);
    case code::kSecondColourRgb: return setColour(wb, m.GrfPt[grfpt::kSecondColour], false);
    case code::kSecondColourStandard: return setColour(wb, m.GrfPt[grfpt::kSecondColour], true);
    case code::kGraphS: case code::kGraphSL: case code::kGraphs: case code::kGraphsL:
        return startBlock(wb, c);
    case code::kGraphEnd: return endBlock(wb);
    default: return true;
    }
}
