// The scanner of typed decimal numbers, shared by the language and the database window.
#include "core/number_syntax.h"
#include <charconv>

namespace {
bool digitChar(char16_t c) { return c >= u'0' && c <= u'9'; }
// The bounds test lets the exponent code look one or two characters ahead without checking the
// length itself.
bool digitAt(const QString& s, qsizetype i) { return i < s.size() && digitChar(s.at(i).unicode()); }
// Starts from a fresh result, so a sign or digits already gathered are not passed on with the
// message.
NumberSyntax fail(const QString& detail) {
    NumberSyntax r;
    r.detail = detail;
    return r;
}
}  // namespace

NumberSyntax scanNumberSyntax(const QString& text) {
    qsizetype i = 0;
    // Skips spaces only; a tab is refused below as a non-number character.
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    if (i >= text.size())
        return fail(QStringLiteral("None Character"));
    const QChar first = text.at(i);
    if (!(digitChar(first.unicode()) || first == u'+' || first == u'-' || first == u'.'))
        return fail(QStringLiteral("NumberChrctrでない [") + first + QStringLiteral("]"));

    NumberSyntax r;
    r.negative = first == u'-';
    if (first == u'+' || first == u'-')
        ++i;
    // After a second point the scan still runs over digits and points, but nothing more is stored:
    // "1.2.3" leaves "1.2" in digits.
    bool hasDigit = false, secondPoint = false;
    int points = 0;
    for (; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (digitChar(ch)) {
            hasDigit = true;
        } else if (ch == u'.') {
            secondPoint = secondPoint || ++points > 1;
        } else {
            break;
        }
        if (!secondPoint)
            r.digits += char(ch);
    }
    std::string number = r.digits;   // the scanned text without its sign, for from_chars
    bool negativeExponent = false;
    // Only a capital E starts an exponent; "12e3" ends at the e and gives 12. Unlike
    // leadingNumber, an E without digits is an error here, not the end of the number.
    if (i < text.size() && text.at(i) == u'E') {
        if (digitAt(text, i + 1)) {
            ++i;
        } else if (i + 1 < text.size() && (text.at(i + 1) == u'+' || text.at(i + 1) == u'-')) {
            if (!digitAt(text, i + 2))
                return fail(QStringLiteral("E+_,  E-_"));
            negativeExponent = text.at(i + 1) == u'-';
            i += 2;
        } else {
            return fail(QStringLiteral("E_,  E_"));
        }
        // A second point ends the value before its exponent, as it ends the scan.
        std::string exponent = negativeExponent ? "e-" : "e";
        // All exponent digits are consumed, but the string stops growing at 12 characters.
        // Reaching that length selects the 99999 replacement below, so stoll gets ten digits at
        // most.
        for (; digitAt(text, i); ++i)
            if (exponent.size() < 12)
                exponent += char(text.at(i).unicode());
        if (!secondPoint) {
            number += exponent.size() < 12 ? exponent : (negativeExponent ? "e-99999" : "e99999");
            const std::string e = exponent.size() < 12 ? exponent.substr(negativeExponent ? 2 : 1) : "99999";
            // For "E-12" the sign and letter are cut off, leaving "12", which is stored as -12.
            // The stored exponent is limited to 99999 either way.
            r.exponent = std::min(99999LL, std::stoll(e)) * (negativeExponent ? -1 : 1);
        }
    }
    // Tested after the exponent, so "+E" reports the incomplete exponent while "+E5" ends here.
    if (!hasDigit)
        return fail(QStringLiteral("+ - ."));

    double v = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Without an exponent the digits before the point decide: only zeros there, or none, means
        // a fraction too small for a double; any other digit means a number too large.
        const std::string whole = number.substr(0, number.find_first_of(".e"));
        const bool large = whole.find_first_not_of('0') != std::string::npos ||
                           number.find('e') != std::string::npos;
        if (negativeExponent || !large) {
            v = 0;   // too small: underflows to zero
        } else {
            // Returns r itself, unlike fail, so the caller still gets the sign, digits and
            // exponent of the number that was too large.
            r.detail = QStringLiteral("E  ");
            r.overflow = true;
            return r;
        }
    }
    r.ok = true;
    r.value = r.negative ? -v : v;
    return r;
}
