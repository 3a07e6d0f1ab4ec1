// DLLPg, the service loop of an engine run: lend the arrays to SbDl, serve the code it
// returns, call again. The loop allocates nothing per call; the window system runs at most
// once every few milliseconds at budget returns, so yields never eat into the engine's speed.
#include "core/number_text.h"
#include "core/workbench.h"
#include "graph/graph_frame.h"
#include "host/engine_host.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/output.h"
#include "interp/run.h"
#include <cmath>
#include <limits>
#include <type_traits>

// The host's arrays are the ones the engine's contract fixes.
static_assert(bounds::TmpI == qmx::kTmpICount && bounds::PgCtl == qmx::kPgCtlCount);
static_assert(bounds::CallPtD == qmx::kCallPtDCount && bounds::ErSt == qmx::kErStCount);
static_assert(bounds::LblPtD == qmx::kLblPtDCount && bounds::MmryM == qmx::kMmryMCount);
static_assert(bounds::MmryF == qmx::kMmryFCount && bounds::MmryXD == qmx::kMmryXDCount);
static_assert(bounds::MmryN == qmx::kMmryNCount && bounds::GrfPt == qmx::kGrfPtCount);
static_assert(bounds::TmpD == qmx::kTmpDCount);
// Here and in the next assertion the sizes are compared in bytes. The arrays are counted in
// four-byte elements, while the engine addresses extended cells inside them, so equal counts alone
// would not show that the cells fit.
static_assert(bounds::MmryF * 4 >= qmx::kMmryFCells * qmx::kExtendedBytes);
static_assert(bounds::MmryXD * 4 >= qmx::kMmryXDCells * qmx::kExtendedBytes);
static_assert(bounds::MaxM == qmx::kMaxM && bounds::MaxN == qmx::kMaxN && bounds::MaxX == qmx::kMaxX &&
              bounds::MaxLabel == qmx::kMaxLabel && bounds::MaxCall == qmx::kMaxCallDepth &&
              bounds::MaxBracket == qmx::kMaxBracketDepth);
static_assert(std::is_same_v<decltype(Workbench::SbDlEntry), SbDlFunction>);

namespace {
using namespace qmx;

constexpr double kYieldIntervalMs = 4;

const QString kDll = QStringLiteral("DLL");
const QString kUnderflowNote = QStringLiteral("tmp(DLL) < +- 10^-308  -->  tmp(VB) = 0");
const QString kOverflowNote = QStringLiteral(" +- 10^+308 < tmp(DLL)");

struct LoopState {
    // Minus infinity makes the elapsed time infinite at the first budget return, so that one
    // yields at once.
    double lastYield = -std::numeric_limits<double>::infinity();
};

// Handlers such as dateService switch VBDLLTr to "DLL+VB", so it is set back before each engine
// call. The comparison spares the assignment in the usual case.
void setDll(FMain& f) {
    if (f.VBDLLTr != kDll)
        f.VBDLLTr = kDll;
}

int32_t base(const FMain& f) { return f.GrfTr == 1 ? f.GrfStDll : 0; }

// A pen colour the picture box can take: a whole 0..0xFFFFFF. Else the graph colour error.
bool penColourOk(Workbench& wb) {
    // A value that is not a number fails the first comparison and ends in the error, so the later
    // conversions to int only see values in range.
    const double c = wb.m.GrfPt[grfpt::kPenColour];
    if (c >= 0 && c <= 16777215.0)
        return true;
    wb.m.ErrSX = QStringLiteral("16MColor(0~FFFF) ");
    wb.m.ErSt[erst::kCode] = err::kHostGraph;
    wb.m.ErSt[erst::kPosition] = wb.m.PgCtl[pgctl::kPosition];
    ErrDLL(wb);
    return false;
}

void plot2D(Workbench& wb) {
    FMain& f = wb.f;
    const auto& g = wb.m.GrfPt;
    // Only the range test uses the values narrowed to float; the point is drawn from the full
    // doubles. A point outside the limits is dropped silently and the run goes on.
    const float x = float(g[grfpt::kX]), y = float(g[grfpt::kY]);
    if (std::abs(x) <= f.GrfExNX && std::abs(y) <= f.GrfExNY)
        f.BxPctrF.pset(g[grfpt::kX], -g[grfpt::kY], int(g[grfpt::kPenColour]));
}

void plot3D(Workbench& wb) {
    const auto& g = wb.m.GrfPt;
    // The projected y is passed on as it comes, without the sign change and the range test of
    // plot2D.
    const QPointF p = projectPoint(wb, g[grfpt::kX], g[grfpt::kY], g[grfpt::kZ]);
    wb.f.BxPctrF.pset(p.x(), p.y(), int(g[grfpt::kPenColour]));
}

// gJ: J memory |shadow| at the graph point.
bool printJ(Workbench& wb) {
    Module& m = wb.m;
    // The value is widened before abs because the smallest 32-bit integer has no positive
    // counterpart in 32 bits. Shadows 3 and -3 select the same J memory.
    const int64_t n = std::abs(int64_t(m.TmpI[tmpi::kShadow]));
    if (n > bounds::MaxJ) {
        m.ErSt[erst::kCode] = err::kHostJRange;
        m.ErSt[erst::kPosition] = m.PgCtl[pgctl::kPosition] + 1;
        ErrDLL(wb);
        return false;
    }
    PictureCanvas& pic = wb.f.BxPctrF;
    pic.setForeColor(int(m.GrfPt[grfpt::kPenColour]));
    printAt(wb, m.GrfPt[grfpt::kX], -m.GrfPt[grfpt::kY], m.MmryJ[size_t(n)]);
    return true;
}

// "$": the date service for the character after it; tmp gets the result (mode 2).
bool dateService(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    // Rewritten bytes must reach PgTxt first, because the date command is read from the text.
    syncPatchedText(wb);
    f.VBDLLTr = QStringLiteral("DLL+VB");
    // PgPt counts from 1 and the engine position from 0. With "$" at offset 10 the engine stands
    // at 11, and PgPt 11 is that same "$".
    m.PgPt = m.PgCtl[pgctl::kPosition] + base(f);   // on "$"; the letter follows
    DateTr(wb);
    if (m.StopSw)
        return false;
    // Only the mode changes. The position stays where the engine left it, so PgPt is not carried
    // back as it is after a piece.
    m.PgCtl[pgctl::kMode] = mode::kNewTmp;
    f.FXPGC2 += 1;
    return true;
}

// Code 90: the stop/hold state that made the engine return.
void stopState(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    // While this cell is nonzero, DLLPg leaves before calling the engine. The values 80 and 81
    // therefore hold the run until they are cleared, whereas 9 and 99 are cleared here and switch
    // to PgOfTr.
    int32_t& s = m.PgCtl[pgctl::kStop];
    if (s == 8) {
        s = 80;
        // A hold that already has a reason keeps it.
        if (f.HLTON == u"0")
            f.HLTON = QStringLiteral("DllKey");
    } else if (s == 9 || s == 99) {
        s = 0;
        PgOfTr(wb);
    }
}

void normalEnd(Workbench& wb) {
    Module& m = wb.m;
    FMain& f = wb.f;
    // The end is a text position counted from 1: engine position 41 in a block starting at offset
    // 100 gives 142.
    f.EndPt = m.PgCtl[pgctl::kPosition] + 1 + base(f);
    f.PrntPtX = 4;
    PrntC(wb);
    f.BxPctrF.print(printForm(m.TmpD[tmpd::kTmp]));
    PgEndTr(wb);
}

// Serves one code. False: leave the loop.
bool serve(Workbench& wb, int32_t c, LoopState& st) {
    Module& m = wb.m;
    FMain& f = wb.f;
    switch (c) {
    case code::kYield: {
        const double now = wb.clockMs();
        if (now - st.lastYield >= kYieldIntervalMs) {
            st.lastYield = now;
            wb.yield();
        }
        return true;
    }
    case code::kPlot2D:
        if (!penColourOk(wb))
            return false;
        plot2D(wb);
        return true;
    case code::kPlot3D:
        if (!penColourOk(wb))
            return false;
        plot3D(wb);
        return true;
    // The colour test must come first, since printJ converts the pen colour to int without
    // checking it.
    case code::kPrintJ: return penColourOk(wb) && printJ(wb);
    case code::kPenColour: case code::kStandardColour:
    case code::kSecondColourRgb: case code::kSecondColourStandard:
    case code::kGraphS: case code::kGraphSL: case code::kGraphs: case code::kGraphsL:
    case code::kGraphEnd:
        return DllGrphTr(wb, c);
    case 13: case 14:   // inside the graph range of the table; never produced
        return true;
    case code::kShow:
        f.Lbl[2].setText(intText(m.TmpI[tmpi::kShadow]) + QStringLiteral("  ") + numText(m.TmpD[tmpd::kTmp]));
        wb.yield();
        f.FXPGC2 += 1;
        return true;
    case code::kPrint:
        PrintTmp(wb);
        f.FXPGC2 += 1;
        return true;
    case code::kRecord:
        RecordTmp(wb);
        f.FXPGC2 += 1;
        return true;
    case code::kPiece:
        return FXPGDLL(wb);
    case code::kDateTime:
        return dateService(wb);
    case code::kStop:
        stopState(wb);
        return false;
    case code::kEnd:
        f.EEnd = 1;
        f.EndPt = m.PgCtl[pgctl::kPosition] + 1 + base(f);
        PgEndTr(wb);
        return false;
    case code::kRewritten:
        // This has to happen before the next engine call. The copied stretch is found by comparing
        // the changed bytes with PgTxt as it was before the copy, and a second copy would blur
        // that difference.
        followOverwrite(wb);
        return true;
    case code::kNothing2:
        return true;
    case code::kWaitKey:
        m.PgCtl[pgctl::kStop] = 81;
        f.HLTON = QStringLiteral("DllCode");
        return false;
    case code::kError:
        ErrDLL(wb);
        return false;
    case code::kTextEnd:
    // An unknown code ends the run like the end of the text, so a new engine code needs its own
    // case.
    default:
        normalEnd(wb);
        return false;
    }
}

// Picks the bytes the engine runs and makes sure they cover the range and its margin.
uint8_t* runningBytes(Module& m, const FMain& f) {
    QByteArray& bytes = f.GrfTr == 1 ? m.GrfByte : m.PgByte;
    // An empty program has range end -1 and still needs the whole margin. A range end of 99 needs
    // 100 bytes plus the margin.
    const int64_t need = int64_t(std::max(m.PgCtl[pgctl::kRangeEnd], -1)) + 1 + kProgramMargin;
    if (bytes.size() < need)
        bytes.append(QByteArray(int(need - bytes.size()), '\0'));   // never hand the engine less
    // The pointer serves one call only: a handler may resize either array or enter or leave a
    // graph block.
    return reinterpret_cast<uint8_t*>(bytes.data());
}
}  // namespace

void DLLPg(Workbench& wb, SbDlFunction sbDl) {
    Module& m = wb.m;
    FMain& f = wb.f;
    const StepLoopScope loop(f);
    m.ErrSN = QStringLiteral("DLLPg");
    f.HltOff = QStringLiteral("0");
    LoopState st;
    try {
        while (f.PgSt == 1) {
            // This is a reference into ErSt, so the tests after the call see what the engine
            // wrote. Zeroing it beforehand keeps an old note from being taken for a new one.
            int32_t& note = m.ErSt[erst::kRangeNote];
            if (note == kNoteUnderflow || note == kNoteOverflow)
                f.Lbl[4].clear();
            note = 0;
            if (m.PgCtl[pgctl::kStop] != 0) {
                // The engine would return 90 before its next command.
                stopState(wb);
                break;
            }
            setDll(f);
            uint8_t* bytes = runningBytes(m, f);
            const int32_t c = sbDl(0, m.TmpI.data(), m.PgCtl.data(), m.CallPtD.data(), m.ErSt.data(),
                                   m.LblPtD.data(), m.MmryM.data(), m.MmryF.data(), m.MmryXD.data(),
                                   m.MmryN.data(), m.GrfPt.data(), m.TmpD.data(), bytes);
            f.SbDlTr = c;
            if (note == kNoteUnderflow)
                f.Lbl[4].setText(kUnderflowNote);
            else if (note == kNoteOverflow)
                f.Lbl[4].setText(kOverflowNote);
            note = 0;
            if (!serve(wb, c, st))
                break;
            // Handlers can return true although the run has to pause. A yield does so even if Esc
            // was pressed while the window system ran, and that is noticed here.
            if (m.StopSw != 0 || m.EscSw == 1 || f.HLTON != u"0" || f.PgON == 0)
                break;
        }
    } catch (...) {
        // An exception may leave a handler with "DLL+VB" still set, so the state is put back
        // before the report.
        f.VBDLLTr = kDll;
        reportCurrentException(wb, QStringLiteral("DLLPg"));
    }
}
