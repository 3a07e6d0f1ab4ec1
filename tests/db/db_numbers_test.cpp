// Typed numbers of the database window: the number syntax's errors, integer types read
// exactly with their ranges, type 4's range, empty text as 0, and the report through ErTrDB.
#include "core/workbench.h"
#include "db/db_numbers.h"
#include "db/fdtbs.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>

namespace {
// One typed text, the field type it is read for, and the outcome in the notation of shown(), so
// that values and errors fit in one table.
struct Case {
    const char* text;
    int type;
    const char* expect;   // the value as text, or "!" + the error detail
};

// The prefix records which type the value is held in, so an integer 0 ("0") and a double 0 ("d0")
// cannot pass for each other. Signed integers have no prefix.
QString shown(const DbNumber& n) {
    if (!n.ok)
        return u'!' + n.detail;
    // Nine digits are enough to tell any two floats apart, so 0.1 held as a float shows as
    // 0.100000001.
    if (n.value.metaType().id() == QMetaType::Float)
        return QStringLiteral("f") + QString::number(double(n.value.toFloat()), 'g', 9);
    if (n.value.metaType().id() == QMetaType::Double)
        return QStringLiteral("d") + QString::number(n.value.toDouble(), 'g', 15);
    if (n.value.metaType().id() == QMetaType::ULongLong)
        return QStringLiteral("u") + QString::number(n.value.toULongLong());
    return QString::number(n.value.toLongLong());
}
}  // namespace

TEST(DbNumbers, TypedTextsGiveTheFieldsValuesOrTheirMessage) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so integer types must not be read
    // through one. An exponent is accepted for them when the result is whole: 2.50E1 is 25, but
    // 1E-3 is refused. Empty text is 0, while blanks alone are an error. Reading stops at the
    // first character that cannot continue the number, so 1.1.1 gives 1.1.
    const Case cases[] = {
        {"", 3, "0"},
        {"", 5, "d0"},
        {"  42abc", 3, "42"},
        {"-0", 20, "0"},
        {"2.50E1", 3, "25"},
        {"9007199254740993", 20, "9007199254740993"},
        {"-9223372036854775808", 20, "-9223372036854775808"},
        {"9223372036854775808", 20, "!IntegerType  Incorrect [9223372036854775808]"},
        {"18446744073709551615", 21, "u18446744073709551615"},
        {"99999999999999999999", 20, "!IntegerType  Incorrect [99999999999999999999]"},
        {"1.5", 3, "!IntegerType  Incorrect [1.5]"},
        {"1e999", 3, "1"},   // "e" is no exponent: the number ends before it
        {"1E999", 20, "!IntegerType  Incorrect [1E999]"},
        {"1E-3", 2, "!IntegerType  Incorrect [1E-3]"},
        {"32768", 2, "!IntegerType  Incorrect [32768]"},
        {"-32768", 2, "-32768"},
        {"128", 16, "!IntegerType  Incorrect [128]"},
        {"-1", 17, "!IntegerType  Incorrect [-1]"},
        {"2147483648", 3, "!IntegerType  Incorrect [2147483648]"},
        {"4294967295", 19, "4294967295"},
        {"+", 3, "!+ - ."},
        {"+", 5, "!+ - ."},
        {"x", 5, "!NumberChrctrでない [x]"},
        {"   ", 5, "!None Character"},
        {"1E", 5, "!E_,  E_"},
        {"1E+", 5, "!E+_,  E-_"},
        {"1E999", 5, "!E  "},
        {"1.5", 5, "d1.5"},
        {"1.1.1", 5, "d1.1"},
        {"0.1", 4, "f0.100000001"},
        {"3.5E38", 4, "!IntegerType  Incorrect [3.5E38]"},
        {"1E39", 4, "!IntegerType  Incorrect [1E39]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(readDbNumber(QString::fromUtf8(c.text), c.type)), QString::fromUtf8(c.expect))
            << c.text << " as type " << c.type;
}

TEST(DbNumbers, AFailureIsReportedInTheWindowUnderItsProcedure) {
    TestBench bench;
    // A value no case below produces by accident: it must still be 7 after the failure, since the
    // variable is only set on success.
    QVariant v = 7;
    EXPECT_FALSE(dbNumber(bench.wb(), QStringLiteral("DtBsVrRc"), QStringLiteral("1.5"), 3, v));
    EXPECT_EQ(v.toInt(), 7);
    const FDtBs& d = dtbsOf(bench.wb());
    // Only the start is compared, because the report may add more after the detail.
    EXPECT_TRUE(d.LMssg2.text().startsWith(QStringLiteral("IntegerType  Incorrect [1.5]"))) << d.LMssg2.text().toStdString();
    EXPECT_TRUE(dbNumber(bench.wb(), QStringLiteral("DtBsVrRc"), QStringLiteral("12"), 3, v));
    EXPECT_EQ(v.toLongLong(), 12);
}
