// The decimal number syntax of typed texts (the language's CmNTr and the database window's
// numbers): blanks, then [sign] digits and points [E [sign] digits]. Pure: it reports nothing;
// the callers turn a failure's detail into their own error report.
#pragma once
#include <QString>
#include <string>

struct NumberSyntax {
    bool ok = false;
    double value = 0;
    // On failure: the error detail ("None Character", "NumberChrctrでない [x]", "+ - .",
    // "E_,  E_", "E+_,  E-_", "E  ") and whether it was the overflow of a double ("E  ").
    QString detail;
    bool overflow = false;
    // On success (and on overflow): the number as scanned, for exact readers: its sign, its
    // digits with the point where it stood (a second point ends them) and the exponent.
    bool negative = false;
    std::string digits;     // e.g. "12.50"
    long long exponent = 0; // saturated to +-99999
};

NumberSyntax scanNumberSyntax(const QString& text);
