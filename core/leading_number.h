// Leading-number conversion shared by the readers of settings, prompts and file values:
// the longest numeric prefix of a text after its leading blanks; no number gives 0.
#pragma once
#include <QStringView>

// Accepted forms, after leading blanks and tabs:
//   [sign] digits [. digits] [E|D [sign] digits]   (either digit run may be empty, not both)
//   &H hexdigits, &O octdigits                       (unsigned, as many digits as follow)
// The scan stops at the first character that does not continue the form; an exponent letter
// without digits is not part of the number ("2E" is 2). The result is always finite: values
// beyond the range of double saturate to the largest double of that sign.
double leadingNumber(QStringView text);

// Round to a whole number, halves to even, saturating at the limits of int.
int roundToInt(double value);
