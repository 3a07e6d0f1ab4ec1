// ErrDLL: the message of every engine error code from the ErSt cells the engine fills, and
// the "[DLL]" position (with the block start inside a graph block).
#include "fake_engine.h"
#include "host_bench.h"
#include <gtest/gtest.h>

using namespace qmx;

// Each row scripts one failing engine call on a fresh bench and checks the text the host builds
// from the cells. ErPt normally comes from ErSt[1], but the two kNoLabel rows show ErSt[2]
// winning: cells {0, 3, 1, 'G', '5'} must report ErPt=1, not 3.
TEST(EngineErrors, EveryCodeHasItsMessage) {
    struct Case {
        int32_t code;
        // Short rows rely on aggregate initialization to zero the rest: {0, 2} sets ErSt[1] to 2
        // and leaves [2] to [7] at 0.
        std::array<int32_t, 8> cells;   // ErSt[0..7]; [0] is replaced by code
        // UTF-8, in the form lastMessage returns: the "|" before ErPt stands for the CR LF between
        // the two message lines.
        const char* message;
    };
    // ErSt: [1] position, [2] reference, [3] command, [4] current, [5..7] later characters.
    const Case cases[] = {
        {err::kDivideByZero, {0, 3, 0, '/', '0'}, "Error     / 0|ErPt=3  [DLL]"},
        {err::kMalformed1, {0, 2, 0, 'a', 'x'}, "Error    a_   x [78]|ErPt=2  [DLL]"},
        {err::kMalformed2, {0, 3, 0, 'g', 'y', 'R'}, "Error    gR_   y [79]|ErPt=3  [DLL]"},
        {err::kMalformed3, {0, 3, 0, 'z', 'q', 'N'}, "Error    zN__   q [71]|ErPt=3  [DLL]"},
        {err::kMalformed4, {0, 4, 0, 'L', '!', 'N', '1', 'Q'}, "Error    LN1Q_   ! [21]|ErPt=4  [DLL]"},
        {err::kFactorialNegative, {0, 2, 0, '!', '!'}, "Error    X!   X<0|ErPt=2  [DLL]"},
        {err::kNoLabel, {0, 3, 1, 'G', '5'}, "Error    None :L |ErPt=1  [DLL]"},
        {err::kNoLabel, {0, 3, 2, 'C', '5'}, "Error    None :L|ErPt=2  [DLL]"},
        {err::kNoReturn, {0, 4, 4, 'R', 'R'}, "Error    None Return Position|ErPt=4  [DLL]"},
        {err::kCallDepth, {0, 2}, "Error    Call  100fold|ErPt=2  [DLL]"},
        {err::kLogZero, {0, 2}, "Error    log[0]|ErPt=2  [DLL]"},
        {err::kLogNegative, {0, 2}, "Error    log[-]|ErPt=2  [DLL]"},
        {err::kSqrtNegative, {0, 2}, "Error     √[-]|ErPt=2  [DLL]"},
        {err::kOverwriteLabel, {0, 2}, "Error    u  Lbl|ErPt=2  [DLL]"},
        {err::kOverwriteEnd, {0, 2}, "Error    u  Text MostRear  Over|ErPt=2  [DLL]"},
        {err::kDataLabel, {0, 2}, "Error    U  Lbl|ErPt=2  [DLL]"},
        {err::kDataLetter, {0, 2}, "Error    U  [M,m,N,n]|ErPt=2  [DLL]"},
        {err::kDataEnd, {0, 2}, "Error    U  Text MostRear  Over|ErPt=2  [DLL]"},
        {err::kNoBlockEnd, {0, 4, 0, 'Z', '_', '='}, "Error    Z=  Character MostRear  None _ |ErPt=4  [DLL]"},
        {err::kBracketDepth, {0, 2}, "Error    [ ],( )  50fold|ErPt=2  [DLL]"},
        {err::kBracketUnopened, {0, 2}, "Error    None  [ or (|ErPt=2  [DLL]"},
        {err::kHyperbolicRange, {0, 2}, "Error    Extent Over   x [hs, hc, ht]   x <= 11355|ErPt=2  [DLL]"},
        {err::kHacRange, {0, 2}, "Error    Extent Over   x hac  1 <= x|ErPt=2  [DLL]"},
        {err::kHatRange, {0, 2}, "Error    Extent Over   x hat  x^2 < 1|ErPt=2  [DLL]"},
        {err::kFactorialRange, {0, 2}, "Error    Extent Over   X!  X <= 1754|ErPt=2  [DLL]"},
        {err::kPow2Range, {0, 2}, "Error    Extent Over   X B  -16380 <= X <= +16380|ErPt=2  [DLL]"},
        {err::kPow2FractionRange, {0, 2}, "Error    Extent Over   x Bf  |x| <= 0.5|ErPt=2  [DLL]"},
        {err::kLabelRange, {0, 2}, "Error    Extent Over  :LX  0 <= X <= 10000|ErPt=2  [DLL]"},
        {err::kMRange, {0, 2}, "Error    Extent Over   MX  0 <= X <= 20050|ErPt=2  [DLL]"},
        {err::kNRange, {0, 2}, "Error    Extent Over   NX  0 <= X <= 2050|ErPt=2  [DLL]"},
        {err::kXRange, {0, 2}, "Error    Extent Over   XN  0 <= N <= 1050|ErPt=2  [DLL]"},
        {err::kGotoRange, {0, 2}, "Error    Extent Over   GX  0 <= X <= 10000|ErPt=2  [DLL]"},
        {err::kCallRange, {0, 2}, "Error    Extent Over   CX  0 <= X <= 10000|ErPt=2  [DLL]"},
        {err::kDescriptorNegative, {0, 2}, "Error    MmryNo < 0|ErPt=2  [DLL]"},
        {err::kLimbCount, {0, 2, 0, 'V', '*', '*'}, "Error    V*  0 < M50 <= 1500|ErPt=2  [DLL]"},
        {err::kLimbPosition, {0, 2, 0, 'V', '+', '+'}, "Error    V+  100 <= (X-M50)|ErPt=2  [DLL]"},
        {err::kMulRange, {0, 2, 0, 'V', '*', '*'}, "Error    V*  (M52-M50) <= M54 <= M52|ErPt=2  [DLL]"},
        {err::kPow10Range, {0, 2}, "Error    Extent Over   10^X  -4931 <= X <= +4932|ErPt=2  [DLL]"},
        {err::kPowerOverflow, {0, 2}, "Error    Extent Over   a^b = 10^X  -4931 <= X <= +4932|ErPt=2  [DLL]"},
        {err::kNotNumber, {0, 2}, "Error    無限大  or  Not Number|ErPt=2  [DLL]"},
        {err::kUnknown, {0, 1, 0, '\t', '\t'}, "Error    \t [09]   Non Code|ErPt=1  [DLL]"},
        {err::kBadCell, {0, 0, badcell::kPosition}, "Error    DLL  Cell Incorrect  PgCtl[152]|ErPt=0  [DLL]"},
        {555, {0, 2, 0, 'q'}, "Error    q_|ErPt=2  [DLL]"},   // a code without a text
        {err::kMRange, {0, 99}, "Error    Extent Over   MX  0 <= X <= 20050|ErPt=4  [DLL]"},   // kept in the text
    };
    for (const Case& c : cases) {
        HostBench h;
        // Must come after h: it keeps a reference to h.wb and so has to be destroyed first. The
        // fake is found through one static pointer, so only one may live at a time; the loop scope
        // ensures that.
        FakeEngine engine(h.wb);
        // The step runs inside f12 below, while c is still alive, so capturing it by reference is
        // fine. then() writes position 0 to PgCtl first, yet the expected ErPt follows ErSt.
        engine.then(code::kError, 0, [&](FakeCells& cells) {
            // Starts at 1 because cells[0] is only a placeholder in the table.
            for (int i = 1; i < 8; ++i)
                cells.erSt[i] = c.cells[size_t(i)];
            cells.erSt[0] = c.code;
        });
        // The fake never interprets this text, but its length matters: with four characters, the
        // row with position 99 must report ErPt=4.
        h.f12(QStringLiteral("1234"));
        // The code printed on failure does not always identify the row, as kNoLabel and kMRange
        // appear twice.
        EXPECT_EQ(lastMessage(h.wb), QString::fromUtf8(c.message)) << c.code;
        EXPECT_EQ(h.wb.m.StopSw, 10000);
        EXPECT_EQ(h.wb.f.PgON, 0);
        EXPECT_EQ(h.wb.f.DLLSt, -1);
        // The script fills only ErSt[0] to [7], so the copy of the code in [100] must come from
        // the host.
        EXPECT_EQ(h.wb.m.ErSt[100], c.code);
    }
}

TEST(EngineErrors, MessageIsPrintedAndTheCursorGoesToThePosition) {
    HostBench h;
    FakeEngine engine(h.wb);
    // Position 2 and ErSt[1] = 3 mean the same character, the "r" of "-4r", counted from 0 and
    // from 1.
    engine.then(code::kError, 2, [](FakeCells& c) {
        c.erSt[0] = err::kSqrtNegative;
        c.erSt[1] = 3;
    });
    RunResult r = h.f12(QStringLiteral("-4r"));
    // The two message lines arrive as separate print entries, without the CR LF.
    EXPECT_EQ(r.printed, (QStringList{QStringLiteral("Error     √[-]"), QStringLiteral("ErPt=3  [DLL]")}));
    // f12 put the cursor at 0 before the run, so 2 is the host's doing: ErPt 3 less 1, just before
    // the "r".
    EXPECT_EQ(h.wb.f.TFX->selStart(), 2);
}
