// Text forms of numbers. The digits come from a correctly rounded 15-digit conversion;
// whether the exponent form is used is decided on the rounded exponent.
#include "core/number_text.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Turns a double into text in two steps: snprintf rounds it to 15 significant digits in exponent
// form, then those digits are laid out either with an exponent or as a plain decimal. printForm
// works on the finished text of numText and changes only its edges, so both agree on digits and
// layout. NaN, the infinities and zero are answered before any digits are made.
QString numText(double v) {
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (v == 0)
        return QStringLiteral("0");
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", v);   // d.dddddddddddddde±xx
    const char* p = buf;
    bool neg = false;
    if (*p == '-') { neg = true; ++p; }
    char digits[16];
    int n = 0;
    // Only digits are copied, so the decimal separator drops out whatever the locale makes it.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[n++] = *p;
    // p stands on the 'e'. The exponent already includes the rounding: 999999999999999.9 prints as
    // 1.00000000000000e+15, so exp is 15 and the exponent form is taken.
    int exp = std::atoi(p + 1);
    while (n > 1 && digits[n - 1] == '0')
        --n;
    QString out;
    out.reserve(24);
    if (neg)
        out += QLatin1Char('-');
    if (exp >= 15 || exp <= -5) {
        out += QLatin1Char(digits[0]);
        if (n > 1) {
            out += QLatin1Char('.');
            out += QLatin1String(digits + 1, n - 1);
        }
        out += QLatin1Char('E');
        out += exp < 0 ? QLatin1Char('-') : QLatin1Char('+');
        int a = std::abs(exp);
        if (a < 10)
            out += QLatin1Char('0');
        out += QString::number(a);
    } else if (exp < 0) {
        out += QLatin1String("0.");
        // 0.00123 has exp -3: two zeros follow the point, then the digits 123.
        for (int i = 0; i < -exp - 1; ++i)
            out += QLatin1Char('0');
        out += QLatin1String(digits, n);
    } else {
        // 1200 leaves the digits 12 with exp 3, so the places past n are filled with zeros.
        for (int i = 0; i <= exp; ++i)
            out += i < n ? QLatin1Char(digits[i]) : QLatin1Char('0');
        if (n > exp + 1) {
            out += QLatin1Char('.');
            out += QLatin1String(digits + exp + 1, n - exp - 1);
        }
    }
    return out;
}

QString printForm(double v) {
    QString t = numText(v);
    // Testing for "0." with its point leaves a plain "0" whole.
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    if (!t.startsWith(QLatin1Char('-')))
        t.prepend(QLatin1Char(' '));
    t += QLatin1Char(' ');
    return t;
}

QString intText(int64_t v) {
    return QString::number(v);
}
