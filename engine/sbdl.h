// The whole contract between the engine library libqmx and its host: the entry SbDl,
// the sizes of the arrays the host lends it, the cells both sides read or write,
// the start modes, the service codes and the error codes. Plain C++, no Qt.
#pragma once

#include <cstdint>

namespace qmx {

// Element counts of the lent arrays (host bounds 0..count-1).
constexpr int kTmpICount = 202;
constexpr int kPgCtlCount = 202;
constexpr int kCallPtDCount = 102;
constexpr int kErStCount = 202;
constexpr int kLblPtDCount = 10002;
constexpr int kMmryMCount = 24002;
constexpr int kMmryFCount = 5012;   // 32-bit cells, used as packed 10-byte extended reals
constexpr int kMmryXDCount = 2702;  // likewise
constexpr int kMmryNCount = 2052;
constexpr int kGrfPtCount = 12;
constexpr int kTmpDCount = 12;
constexpr int kProgramMargin = 101;  // zero bytes the host keeps after the program text

// Extended cells inside MmryF and MmryXD: cell k is bytes 10k..10k+9 (x87 80-bit format).
constexpr int kExtendedBytes = 10;
constexpr int kMmryFCells = 2004;
constexpr int kMmryXDCells = 1080;

// Limits of the language in the engine.
constexpr int kMaxLabel = 10000;
constexpr int kMaxX = 1050;
constexpr int kMaxN = 2050;
constexpr int kMaxM = 20050;
constexpr int kWorkSpaceEnd = 24000;
constexpr int kMaxCallDepth = 100;
constexpr int kMaxBracketDepth = 50;
constexpr int kMaxLimbs = 1500;
constexpr int kLowestLimb = 100;      // multi-precision numbers never reach below M100

// Cells of TmpI.
namespace tmpi {
constexpr int kShadow = 0;          // integer shadow of tmp
constexpr int kSplitHigh = 2;       // ">" decomposition: leading 9 digits
constexpr int kSplitLow = 3;        //   trailing 9 digits
constexpr int kSplitExponent = 4;   //   decimal exponent
constexpr int kValueStackTop = 5;   // byte offset into MmryF; kValueStackEmpty = empty
constexpr int kLiteralNegative = 6; // 1 while the literal being entered had a leading "-"
constexpr int kBudget = 8;          // commands per call (below 1 counts as 1)
constexpr int kSinceYield = 9;      // commands executed since the last yield
constexpr int kPendingOps = 10;     // low byte '*' or '/', second byte '+' or '-'
constexpr int kCommand = 11;        // current command character
constexpr int kCommand2 = 12;       // following characters of a multi-character command
constexpr int kCommand3 = 13;
constexpr int kCommand4 = 14;
constexpr int kOpStackTop = 50;     // byte offset into TmpI; kOpStackEmpty = empty
constexpr int kOpStackFirst = 51;   // pending operators saved by each open bracket
constexpr int kOpStackLast = 100;
}  // namespace tmpi
constexpr int32_t kValueStackEmpty = 490;  // two extended cells per level above it
constexpr int32_t kValueStackFull = kValueStackEmpty + 20 * kMaxBracketDepth;
constexpr int32_t kOpStackEmpty = 200;
constexpr int32_t kOpStackFull = kOpStackEmpty + 4 * kMaxBracketDepth;

// Cells of PgCtl.
namespace pgctl {
constexpr int kConstantsFirst = 0;  // constant table 0..38 and 50..59, written at a full start
constexpr int kDigitBase = 10;
constexpr int kDegreeFactor = 18;
constexpr int kControlWordNearest = 30;
constexpr int kPowersOfTen = 50;    // 50..59: 10^0..10^9
constexpr int kLimitsFirst = 70;    // 70..74: 10000, 1050, 2050, 20050, 24000
constexpr int kRangeStart = 101;    // host: start offset of the text
constexpr int kRangeEnd = 102;      // host: offset of the last character of the text
constexpr int kPrivate1 = 110;      // 110..112, 151, 153: engine-private
constexpr int kPrivate2 = 111;
constexpr int kPrivate3 = 112;
constexpr int kMode = 150;          // host: start mode of the next call; cleared on entry
constexpr int kPrivate4 = 151;
constexpr int kPosition = 152;      // both: 0-based offset of the last consumed character
constexpr int kPrivate5 = 153;
// host: the number of the program bytes' contents, changed by the host whenever it writes
// program bytes itself (never to 0). While it stays the same the engine may keep what it
// decoded from the bytes from one call to the next; 0 (a host that does not number its
// bytes) makes every call decode afresh. The engine only reads it.
constexpr int kProgramGeneration = 154;
constexpr int kRequest = 170;       // request character for codes 9 and 70
constexpr int kRequestNext = 171;   // the character after it
constexpr int kVersion = 172;       // "@D": engine version x 10000
constexpr int kBuild = 173;         // "@D": build number
constexpr int kStop = 190;          // host: stop/hold state; not 0 makes the engine return 90
}  // namespace pgctl
constexpr int32_t kEngineVersion = 14022;
constexpr int32_t kEngineBuild = 4242;

// CallPtD: [0] byte offset of the top entry (0 empty, +4 per call), [1..100] positions.
namespace callptd {
constexpr int kTop = 0;
constexpr int32_t kTopFull = 4 * kMaxCallDepth;
}  // namespace callptd

// Cells of ErSt.
namespace erst {
constexpr int kCode = 0;         // error code; -1 after a full start
constexpr int kPosition = 1;     // 1-based position of the character where the error was found
constexpr int kReference = 2;    // codes 7, 8: reference position; kErrBadCell: which cell
constexpr int kCommand = 3;      // command character
constexpr int kCurrent = 4;      // character at which the error was found
constexpr int kCommand2 = 5;     // second, third, fourth characters of the command
constexpr int kCommand3 = 6;
constexpr int kCommand4 = 7;
constexpr int kRangeNote = 9;    // set at return: 8 tmp underflowed, 9 overflowed the 64-bit range
}  // namespace erst
constexpr int32_t kNoteUnderflow = 8;
constexpr int32_t kNoteOverflow = 9;

// Cells of MmryM used as descriptors by the multi-precision commands.
namespace mdesc {
constexpr int kCarry = 0;                                 // V+ carry, V- borrow
constexpr int kAddA = 41, kAddB = 42, kAddResult = 43;    // V+
constexpr int kSubA = 45, kSubB = 46, kSubResult = 47;    // V-
constexpr int kLimbs = 50;                                // L, 1..1500
constexpr int kMulA = 51, kMulB = 52, kMulResult = 53, kMulBTop = 54;  // V*
constexpr int kDivA = 55, kDivB = 56, kDivResult = 57;    // V/
constexpr int kCopyFrom = 71, kCopyTo = 72, kCopyDest = 73;    // VC
constexpr int kClearFrom = 75, kClearTo = 76;                  // VZ
constexpr int kNCopyFrom = 81, kNCopyTo = 82, kNCopyDest = 83; // Vc
constexpr int kNClearFrom = 85, kNClearTo = 86;                // Vz
constexpr int kDivDividendWork = 22000;  // last limb of the dividend work copy
constexpr int kDivDivisorWork = 24000;   // last limb of the divisor work copy
}  // namespace mdesc

// GrfPt cells.
namespace grfpt {
constexpr int kPenColour = 0;
constexpr int kX = 1, kY = 2, kZ = 3;
constexpr int kLx = 4, kLy = 5, kLz = 6;   // gL: magnitudes
constexpr int kRx = 7, kRy = 8, kRz = 9;   // gR
constexpr int kSecondColour = 10;
}  // namespace grfpt

// TmpD cells.
namespace tmpd {
constexpr int kTmp = 0;
constexpr int kPrevious = 1;
constexpr int kStepTotal = 10;
}  // namespace tmpd

// MmryF extended cells.
namespace fcell {
constexpr int kTmp = 0;
constexpr int kPrevious = 1;
constexpr int kAddend = 2;       // left operand of a pending "+" or "-"
constexpr int kWorkFirst = 30;   // 30..38 work cells (30..34 are zero after every call)
constexpr int kWorkLast = 38;
constexpr int kE = 150;          // the constant e, written at every full start
}  // namespace fcell

// Start modes (PgCtl[150]).
namespace mode {
constexpr int32_t kContinue = 0;
constexpr int32_t kAfterPiece = 1;     // clear pending operators and the literal sign flag
constexpr int32_t kNewTmp = 2;         // previous tmp := tmp; tmp := TmpD[0]
constexpr int32_t kReturn = 3;         // execute a return from subroutine
constexpr int32_t kGraphStart = 7;
constexpr int32_t kGraphEnd = 8;
constexpr int32_t kHoldEnd = 9;
constexpr int32_t kRunStart = 10;
constexpr int32_t kRunAtPosition = 11;
}  // namespace mode

// Service codes returned by SbDl. PgCtl[152] is left on the last consumed character:
// for 9 from J j T # % & V on the character before the request character (the host's
// piece reads it again); for 9 from P and @ on the P or @ itself, with the character after
// it in PgCtl[171]; for 70 on the character after "$" (also in PgCtl[171]); for 91 on the E.
namespace code {
constexpr int32_t kPenColour = 0;      // not produced by this engine
constexpr int32_t kPlot2D = 1;
constexpr int32_t kPlot3D = 2;
constexpr int32_t kPrintJ = 3;
constexpr int32_t kStandardColour = 4;
constexpr int32_t kShow = 6;
constexpr int32_t kPrint = 7;
constexpr int32_t kRecord = 8;
constexpr int32_t kPiece = 9;          // run one command in the built-in interpreter
constexpr int32_t kYield = 10;
constexpr int32_t kSecondColourRgb = 11;
constexpr int32_t kSecondColourStandard = 12;
constexpr int32_t kGraphS = 15, kGraphSL = 16, kGraphs = 17, kGraphsL = 18, kGraphEnd = 19;
constexpr int32_t kDateTime = 70;
constexpr int32_t kStop = 90;
constexpr int32_t kEnd = 91;           // E
constexpr int32_t kRewritten = 95;     // "u;" rewrote program bytes; the host's text follows
constexpr int32_t kTextEnd = 99;
constexpr int32_t kNothing2 = 500;     // not produced by this engine
constexpr int32_t kWaitKey = 501;
constexpr int32_t kError = 900;
}  // namespace code

// Error codes in ErSt[0] with code 900.
namespace err {
constexpr int32_t kDivideByZero = 0;
constexpr int32_t kMalformed1 = 1, kMalformed2 = 2, kMalformed3 = 3, kMalformed4 = 4;
constexpr int32_t kFactorialNegative = 6;
constexpr int32_t kNoLabel = 7;
constexpr int32_t kNoReturn = 8;
constexpr int32_t kCallDepth = 9;
constexpr int32_t kLogZero = 10, kLogNegative = 11;
constexpr int32_t kSqrtNegative = 12;
constexpr int32_t kOverwriteLabel = 13, kOverwriteEnd = 14;       // u;
constexpr int32_t kDataLabel = 16, kDataLetter = 17, kDataEnd = 18; // U
constexpr int32_t kNoBlockEnd = 19;
constexpr int32_t kBracketDepth = 21, kBracketUnopened = 22;
constexpr int32_t kHyperbolicRange = 50, kHacRange = 51, kHatRange = 52;
constexpr int32_t kFactorialRange = 53, kPow2Range = 54, kPow2FractionRange = 55;
constexpr int32_t kLabelRange = 70;
constexpr int32_t kMRange = 71, kNRange = 72, kXRange = 73;
constexpr int32_t kGotoRange = 74, kCallRange = 75;
constexpr int32_t kHostJRange = 78;    // produced by the host
constexpr int32_t kDescriptorNegative = 79;
constexpr int32_t kLimbCount = 80, kLimbPosition = 81, kMulRange = 82;
constexpr int32_t kPow10Range = 100, kPowerOverflow = 101, kNotNumber = 102;
constexpr int32_t kHostGraph = 200;    // produced by the host
constexpr int32_t kBadCell = 990;      // a lent cell used as index or offset is out of range;
                                       // ErSt[2] names it (badcell::...)
constexpr int32_t kUnknown = 1000;
}  // namespace err

// ErSt[2] with err::kBadCell.
namespace badcell {
constexpr int32_t kRangeStart = 1;     // PgCtl[101]
constexpr int32_t kRangeEnd = 2;       // PgCtl[102]
constexpr int32_t kPosition = 3;       // PgCtl[152]
constexpr int32_t kValueStack = 4;     // TmpI[5]
constexpr int32_t kOpStack = 5;        // TmpI[50]
constexpr int32_t kCallStack = 6;      // CallPtD[0]
}  // namespace badcell

}  // namespace qmx

extern "C" {
// Runs commands of the program bytes until a service request, an error, the end of the
// budget, a stop request or the end of the text; returns a service code (qmx::code).
// Arrays must have at least the counts above; pgByte at least PgCtl[102] + 101 bytes.
__attribute__((visibility("default"))) int32_t SbDl(
    int32_t sbDlMd, int32_t* tmpI, int32_t* pgCtl, int32_t* callPtD, int32_t* erSt,
    int32_t* lblPtD, int32_t* mmryM, int32_t* mmryF, int32_t* mmryXD, double* mmryN,
    double* grfPt, double* tmpD, uint8_t* pgByte);

// Type of SbDl for hosts that look it up with dlsym.
typedef int32_t (*SbDlFunction)(int32_t, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                                int32_t*, int32_t*, int32_t*, double*, double*, double*,
                                uint8_t*);
}
