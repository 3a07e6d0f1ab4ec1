// Number literals: the decimal scanner NmbrTr (also used for every numeric operand)
// and the loading of decimal and fraction literals into tmp.
#pragma once
#include <cstdint>

class Workbench;
struct Module;
struct DecodedStep;

// Modes of NmbrTr for a missing or bad number.
enum class NumMode { ShowOnly = 0, Silent = 1, Error = 2, Index = 3 };

// Scans a decimal number at PgPt (one character further first when skip), delivers it in
// NmbrX and leaves PgPt on its last character. False: no number (reported as the mode says),
// or the end command "E" came first (EEnd = 1, no value). "7E" delivers 7 and sets EEnd too.
bool NmbrTr(Workbench& wb, bool skip, NumMode mode);

// The literal commands of the step loop. Each returns false when the run ended or stopped.
bool loadDecimalLiteral(Workbench& wb);   // at a digit, or at "-" before a digit
bool loadFractionLiteral(Workbench& wb);  // at "."

// A decimal literal at d.at as the scanner read it when it last ran there: fills d
// (kind Literal) and returns true, or false when the scanner holds nothing clean for it.
bool decodeLiteral(Module& m, DecodedStep& d);
// The literal command from its decoded form, with PgPt on d.at; as loadDecimalLiteral.
bool loadDecodedLiteral(Workbench& wb, const DecodedStep& d);
