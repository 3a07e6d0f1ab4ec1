// The four operators with two precedence levels ("*" "/" over "+" "-"), "=" and the
// brackets, 50 deep, over tmp, TmpD[1], TmpD[2] and the pending operators Ch4XD and Ch4PM.
#pragma once
#include <QChar>

class Workbench;

void F4Tr(Workbench& wb, char16_t op);   // "+", "-", "*", "/", "="
void F4PM(Workbench& wb);                // completes a pending "+" or "-"
void F4XD(Workbench& wb);                // completes a pending "*" or "/"
void Cnt4(Workbench& wb, char16_t br);   // "(", "[", ")", "]"
// Stores a computed value in tmp, or reports a run-time failure under procedure when it is
// not finite (infinite: overflow; not a number: invalid argument) and leaves tmp as it was.
bool setTmpChecked(Workbench& wb, double value, const char* procedure);
