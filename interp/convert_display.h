// The conversion display "@": character, binary, hexadecimal, degree and time texts of tmp,
// the 18-digit text of the display parts, and the small queries @S, @W, @T.
#pragma once
#include <QString>

class Workbench;

// Degree text «   12゜ 3′ 4.50000000″» and time text «   12h  3m  4.50000000s» of a value.
// Beyond 10^50 the placeholder text, with the range shown in Lbl2.
QString PrntMDg(Workbench& wb, double x);
QString PrntMTm(Workbench& wb, double x);
// The 18-digit text of the display parts TmpI[2..4], as « 1.50000000000000000E20».
QString digits18Text(const Workbench& wb);
