// Leading-number conversion: the classic prefix reader used for settings and prompt values.
#include "core/leading_number.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Gives 0 to 15, or -1 for a character that ends the number. Octal text goes through here too; the
// radix test in radixNumber cuts off digits above 7.
int hexValue(QChar c)
{
    if (isDigit(c)) return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// "&H1F" / "&O17": unsigned, accumulated in double so that long digit runs cannot overflow.
double radixNumber(QStringView s, qsizetype i, int radix)
{
    double value = 0;
    for (; i < s.size(); ++i) {
        // &H1F gives 1 * 16 + 15 = 31; &O178 gives 1 * 8 + 7 = 15 and stops at the 8.
        int d = hexValue(s[i]);
        if (d < 0 || d >= radix) break;
        value = value * radix + d;
    }
    // A very long run reaches infinity, which further digits leave unchanged, so one test after
    // the loop is enough to keep the result finite.
    return std::isfinite(value) ? value : DBL_MAX;
}

} // namespace

double leadingNumber(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;

    // Tested before the sign, so "-&H1F" is not read as hexadecimal: no digit follows its sign and
    // the result is 0.
    if (i + 1 < s.size() && s[i] == u'&') {
        QChar r = s[i + 1].toUpper();
        if (r == u'H') return radixNumber(s, i + 2, 16);
        if (r == u'O') return radixNumber(s, i + 2, 8);
        return 0;
    }

    std::string num;
    // The sign is held apart from num because from_chars rejects a leading '+'; it is applied on
    // return, also to saturated values.
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    // Counts both digit runs together, so ".5" and "5." are numbers while "." or a bare sign gives
    // 0.
    qsizetype mantissaDigits = 0;
    while (i < s.size() && isDigit(s[i])) { num += char(s[i].unicode()); ++i; ++mantissaDigits; }
    if (i < s.size() && s[i] == u'.') {
        num += '.';
        ++i;
        while (i < s.size() && isDigit(s[i])) { num += char(s[i].unicode()); ++i; ++mantissaDigits; }
    }
    if (mantissaDigits == 0) return 0;

    if (i < s.size()) {
        QChar e = s[i].toUpper();
        if (e == u'E' || e == u'D') {
            // The exponent is gathered separately and joins num only once it has a digit: "2E+"
            // stays 2. It is spelt with 'e' because from_chars does not know the letter D.
            qsizetype j = i + 1;
            std::string exp = "e";
            if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) { exp += char(s[j].unicode()); ++j; }
            qsizetype expDigits = 0;
            while (j < s.size() && isDigit(s[j])) { exp += char(s[j].unicode()); ++j; ++expDigits; }
            if (expDigits > 0) num += exp;
        }
    }

    double value = 0;
    auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on range errors: tell overflow from underflow
        // by the magnitude of the decimal exponent.
        const auto ePos = num.find('e');
        long long exp10 = 0;
        if (ePos != std::string::npos) {
            std::string digits = num.substr(ePos + 1);
            bool expNeg = !digits.empty() && digits[0] == '-';
            if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.erase(0, 1);
            // Capped at every step so that a long exponent cannot overflow, with ample room left
            // for adding intDigits below.
            for (char c : digits) { exp10 = std::min<long long>(exp10 * 10 + (c - '0'), 1'000'000'000LL); }
            if (expNeg) exp10 = -exp10;
        }
        const auto intDigits = static_cast<long long>(num.find_first_of(".e") == std::string::npos
                                                          ? num.size() : num.find_first_of(".e"));
        value = (exp10 + intDigits > 0) ? DBL_MAX : 0.0;
    } else if (ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

int roundToInt(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it, as it
    // is for values outside int.
    if (std::isnan(value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}
