// The command families the step loop dispatches to. Each handler starts with PgPt on the
// command's first character, leaves it on the command's last character, and reports its
// errors through ErrEXE (StopSw set). Handlers that are not built yet live in not_built.cpp.
#pragma once

class Workbench;
struct Module;
struct DecodedStep;

// Control flow.
void Cnt1(Workbench& wb);      // G, C: jump, call
void CntR(Workbench& wb);      // R: return
void CntL(Workbench& wb);      // L: loop test
void CntZ(Workbench& wb);      // Z, z: comparison skip
// Memories N n M m X x.
void Mmry(Workbench& wb);

// Decoded forms for the step loop's table (core/decoded_steps.h). A decoder fills d from the
// program text at d.at and returns true when the command has the fixed operands its kind
// keeps and reads them without error; it changes nothing else. The runners start with PgPt
// on d.at and do what the handler does; where something depends on the state (a missing
// label, an overflow) they leave it to the handler.
bool decodeJump(Module& m, DecodedStep& d);     // G, C with a digit label
void jumpDecoded(Workbench& wb, const DecodedStep& d);
bool decodeLoop(Module& m, DecodedStep& d);     // L with a digit counter index
void loopDecoded(Workbench& wb, const DecodedStep& d);
bool decodeMemory(Module& m, DecodedStep& d);   // N n M m X x with a digit index
void memoryDecoded(Workbench& wb, const DecodedStep& d);
// Functions on tmp; sets FXTr = 1 when the character was a function, else 0.
void FX(Workbench& wb);
// "g" commands (interp/g_command.cpp dispatches them): "gP", "gp" plot a point; "gX".."gz"
// move graph-point coordinates between tmp and GrfPt; any other "g" is a graph command.
void gCmd(Workbench& wb);
void gPlot(Workbench& wb);     // gP, gp
void gCoord(Workbench& wb);    // gX, gY, gZ, gx, gy, gz
void GrphTr(Workbench& wb);    // the other graph commands
// Output of tmp: backquote, apostrophe, quotation mark.
void ShowTmp(Workbench& wb);
void PrintTmp(Workbench& wb);
void RecordTmp(Workbench& wb);
// "h" with s, c, t, a: hyperbolic functions; "h" with a hexadecimal digit: hexadecimal literal.
void HyprFn(Workbench& wb);
void NTrH(Workbench& wb);
// "b": binary literal.
void BinA(Workbench& wb);
void TimerTr(Workbench& wb);   // T
void JShwTr(Workbench& wb);    // J
void jRcTr(Workbench& wb);     // j
void PrntTr(Workbench& wb);    // P
void CntrlTr(Workbench& wb);   // %
void SetTmpTr(Workbench& wb);  // #
void UTr(Workbench& wb);       // U
void VBTr1(Workbench& wb);     // @
void DateTr(Workbench& wb);    // $
