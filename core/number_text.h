// Text forms of numbers used by every output: the text form (15 significant digits,
// exponent form from 1E+15 and below 1E-04) and the print form of the picture box.
#pragma once
#include <QString>
#include <cstdint>

// "0.5", "-3", "1.5E+20", "1E-05"; -0 gives "0".
QString numText(double v);
// The text form without the leading zero, one blank before zero and positive values
// and one blank after: " 7 ", "-.5 ", " 1E-05 ".
QString printForm(double v);
// A 32-bit integer in plain decimal.
QString intText(int64_t v);
