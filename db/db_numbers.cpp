// Typed numbers of the database window: the shared number syntax, exact integers, type ranges.
#include "db/db_numbers.h"
#include "core/number_syntax.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/field_types.h"
#include <cfloat>
#include <cmath>
#include <limits>

namespace {
using i128 = __int128;

// The exact value of a scanned number when it is an integer within 64 bits (signed or not).
bool exactInteger(const NumberSyntax& n, i128& out) {
    // Works on the digit text and never on the double, so no digit is lost to rounding. Without a
    // point, find gives npos and the first substr takes the whole text.
    const size_t point = n.digits.find('.');
    std::string mantissa = n.digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : n.digits.substr(point + 1);
    mantissa += fraction;
    // Dropping the point multiplies the value by ten for each fraction digit, and shift makes up
    // for that. "2.50E1" gives mantissa "250" and shift 1 - 2 = -1; one trailing zero is cut and
    // 25 remains.
    long long shift = n.exponent - (long long)fraction.size();
    // Zero is settled first, because the size test below would reject "0E99999" for its exponent
    // alone.
    const size_t nonZero = mantissa.find_first_not_of('0');
    if (nonZero == std::string::npos) {
        out = 0;   // "-0", "0.000", "0E99999"
        return true;
    }
    mantissa.erase(0, nonZero);
    if (shift < 0) {
        // A negative shift removes digits from the end, which is exact only if they are all zeros.
        // "1.5" becomes "15" with shift -1, the digit to cut is 5, and the number is refused. The
        // minimum keeps the cut within the text for input such as "0.001".
        const size_t cut = size_t(std::min<long long>(-shift, (long long)mantissa.size()));
        if (mantissa.find_first_not_of('0', mantissa.size() - cut) != std::string::npos)
            return false;   // a fraction
        if (cut < size_t(-shift))
            return false;   // unreachable: the first digit is not zero
        mantissa.erase(mantissa.size() - cut);
        shift = 0;
    }
    // 2^64 - 1 has 20 digits, so "1E19" passes and "1E20" stops here. Testing before the append
    // keeps a huge exponent from growing the string, and 20 digits cannot overflow 128 bits.
    if ((long long)mantissa.size() + shift > 20)
        return false;   // beyond 2^64 anyway
    mantissa.append(size_t(shift), '0');
    i128 v = 0;
    for (char c : mantissa)
        v = v * 10 + (c - '0');
    if (n.negative)
        v = -v;
    // The limits span the signed and unsigned 64-bit ranges together, from -2^63 to 2^64 - 1.
    // Narrowing to one field type is left to readDbNumber.
    const i128 low = std::numeric_limits<qint64>::min();
    const i128 high = std::numeric_limits<quint64>::max();
    if (v < low || v > high)
        return false;
    out = v;
    return true;
}

QString integerIncorrect(const QString& text) {
    return QStringLiteral("IntegerType  Incorrect [") + text + u']';
}
}  // namespace

bool isDbIntegerType(int type) {
    return type == fieldtype::SmallInt || type == fieldtype::Integer || (type >= 16 && type <= 21);
}

bool isDbNumericType(int type) {
    return isDbIntegerType(type) || type == fieldtype::Single || type == fieldtype::Double;
}

// The return value also serves readDbNumber as its test for an integer type. For other types low
// and high are left untouched.
bool dbIntegerRange(int type, i128& low, i128& high) {
    switch (type) {
    case 16: low = -128; high = 127; return true;
    case 17: low = 0; high = 255; return true;
    case 2: low = -32768; high = 32767; return true;
    case 18: low = 0; high = 65535; return true;
    case 3: low = std::numeric_limits<qint32>::min(); high = std::numeric_limits<qint32>::max(); return true;
    case 19: low = 0; high = std::numeric_limits<quint32>::max(); return true;
    case 20: low = std::numeric_limits<qint64>::min(); high = std::numeric_limits<qint64>::max(); return true;
    case 21: low = 0; high = std::numeric_limits<quint64>::max(); return true;
    default: return false;
    }
}

bool readExactInteger(const QString& text, i128& out) {
    const NumberSyntax n = scanNumberSyntax(text);
    // A number flagged as overflow is still passed on, since exactInteger judges the digits and
    // exponent rather than the double.
    return (n.ok || n.overflow) && exactInteger(n, out);
}

DbNumber readDbNumber(const QString& text, int type) {
    DbNumber r;
    if (text.isEmpty()) {
        r.ok = true;
        // The zero is stored in the same kind of QVariant that a typed number of this type would
        // get.
        r.value = isDbIntegerType(type) ? QVariant(qlonglong(0)) : type == fieldtype::Single ? QVariant(0.0f) : QVariant(0.0);
        return r;
    }
    const NumberSyntax n = scanNumberSyntax(text);
    i128 low = 0, high = 0;
    if (dbIntegerRange(type, low, high)) {
        if (!n.ok && !n.overflow) {
            r.detail = n.detail;
            return r;
        }
        i128 v = 0;
        // v is compared only after exactInteger has set it. For type 17, "300" fails against high
        // 255 and "-1" against low 0.
        if (!exactInteger(n, v) || v < low || v > high) {
            r.detail = integerIncorrect(text);
            return r;
        }
        r.ok = true;
        // Only type 21 has a range above 2^63 - 1, so only it can yield an unsigned value here;
        // 9223372036854775808 is the first such number.
        r.value = v > std::numeric_limits<qint64>::max() ? QVariant(quint64(v)) : QVariant(qlonglong(v));
        return r;
    }
    if (!n.ok) {
        r.detail = n.detail;
        return r;
    }
    if (type == fieldtype::Single) {
        // The test must come before the cast, because converting a double outside float's range is
        // undefined. "1E39" is a fine double but exceeds FLT_MAX, about 3.4E38.
        if (std::fabs(n.value) > FLT_MAX) {
            r.detail = integerIncorrect(text);
            return r;
        }
        r.ok = true;
        r.value = QVariant(float(n.value));
        return r;
    }
    r.ok = true;
    r.value = QVariant(n.value);
    return r;
}

// On failure out keeps its old value, so the caller must test the result before using it.
bool dbNumber(Workbench& wb, const QString& procedure, const QString& text, int type, QVariant& out, int focus) {
    const DbNumber n = readDbNumber(text, type);
    if (n.ok) {
        out = n.value;
        return true;
    }
    wb.m.ErrSX = n.detail;
    wb.m.ErrSN = procedure;
    ErTrDB(wb, QStringLiteral("NTr"), focus);
    return false;
}
