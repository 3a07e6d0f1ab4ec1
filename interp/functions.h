// The functions on tmp: the dispatcher FX (declared with the other command families in
// commands.h), the rounding N45Tr shared with other commands, and the parts of FX that
// live in their own files.
#pragma once
#include <QString>

class Workbench;

// Constants of the functions.
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kE = 2.7182818284590455;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kDegToRad = kPi / 180;
inline constexpr double kRadToDeg = 180 / kPi;

// Rounds x to n significant digits, halves away from zero. n must be below 16, else the
// error "15桁まで" is reported (procedure "N45Tr") and false returned with x unchanged.
bool N45Tr(Workbench& wb, double& x, int n);

// Parts of FX, each with PgPt on its command character.
void powerTr(Workbench& wb);       // "^" and its operand
void digitSplitTr(Workbench& wb);  // ">" and its letter
void factorialTr(Workbench& wb);   // "!"

// Consumes the character after PgPt when it is mod.
bool takeModifier(Workbench& wb, char16_t mod);
// Stores a function's result in tmp: rounded to 15 significant digits when round15, and
// reported as a run-time failure under procedure when it is not finite. False: stopped.
bool storeResult(Workbench& wb, double value, bool round15, const char* procedure = "FX");
