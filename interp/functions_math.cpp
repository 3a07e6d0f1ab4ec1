// Decimal scaling and rounding. The powers of ten up to 10^22 are exact doubles, so a
// scaling by them rounds once; the others come from a correctly rounded decimal conversion.
#include "interp/functions_math.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {
constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kStep = 300;   // a step of mulPow10 beyond the exact powers
}  // namespace

double pow10(int k) {
    if (k >= 0 && k <= 22)
        return kExact[k];
    if (k > 308)
        return std::numeric_limits<double>::infinity();
    if (k < -324)
        return 0;
    char text[16];
    const int len = std::snprintf(text, sizeof text, "1e%d", k);
    double v = 0;
    auto r = std::from_chars(text, text + len, v);
    if (r.ec != std::errc())
        return k > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return v;
}

double mulPow10(double x, int k) {
    while (k > 22) {
        const int s = k > kStep ? kStep : k;
        x *= pow10(s);
        k -= s;
    }
    while (k < -22) {
        const int s = -k > kStep ? kStep : -k;
        x /= pow10(s);
        k += s;
    }
    return k >= 0 ? x * kExact[k] : x / kExact[-k];
}

int floorLog10(double x) {
    const double a = std::fabs(x);
    int e = int(std::floor(std::log10(a)));
    if (e > 308)
        e = 308;
    if (e < -324)
        e = -324;
    if (pow10(e) > a)
        e -= 1;
    else if (e < 308 && pow10(e + 1) <= a)
        e += 1;
    return e;
}

double roundHalfEven(double x) {
    const double r = std::round(x);   // halves away from zero
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return 2.0 * std::round(x / 2.0);
    return r;
}

double roundSignificantHalfAway(double x, int n) {
    if (x == 0 || !std::isfinite(x))
        return x;
    const int k = floorLog10(x) - n + 1;
    const double c = mulPow10(x, -k);
    double f = std::trunc(c);
    if (std::fabs(c - f) >= 0.5)
        f += c < 0 ? -1 : 1;
    return mulPow10(f, k);
}

double roundSignificantHalfEven(double x, int n) {
    if (x == 0 || !std::isfinite(x))
        return x;
    const int k = floorLog10(x) - n + 1;
    return mulPow10(roundHalfEven(mulPow10(x, -k)), k);
}
