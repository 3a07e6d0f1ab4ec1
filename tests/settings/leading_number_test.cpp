// Tests of the leading-number conversion: prefixes, exponents, radix prefixes, range limits.
#include "core/leading_number.h"

#include <QString>
#include <cfloat>
#include <climits>
#include <gtest/gtest.h>

namespace {

struct NumberCase {
    const char* text;
    double expected;
};

class LeadingNumber : public ::testing::TestWithParam<NumberCase> {};

// The input is printed on failure, because many rows expect the same value. The comparison allows
// a few units of rounding in the last place.
TEST_P(LeadingNumber, ReadsLongestNumericPrefix)
{
    const NumberCase& c = GetParam();
    EXPECT_DOUBLE_EQ(leadingNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// Reading stops at the first character that cannot continue the number. An exponent letter, E or
// D, counts only with digits after it, so 2E+ gives 2 while 1D2 gives 100. A radix prefix works
// the same way: &HFFG stops at G and gives 15 * 16 + 15 = 255.
INSTANTIATE_TEST_SUITE_P(Cases, LeadingNumber, ::testing::Values(
    NumberCase{"", 0}, NumberCase{"   ", 0}, NumberCase{"abc", 0}, NumberCase{"-", 0},
    NumberCase{".", 0}, NumberCase{"+.", 0}, NumberCase{"E5", 0},
    NumberCase{"42", 42}, NumberCase{"  42", 42}, NumberCase{"\t7", 7},
    NumberCase{"-3.25", -3.25}, NumberCase{"+8", 8}, NumberCase{".5", 0.5}, NumberCase{"5.", 5},
    NumberCase{"12abc", 12}, NumberCase{"1,5", 1}, NumberCase{"1.2.3", 1.2}, NumberCase{"1 2", 1},
    NumberCase{"- 5", 0}, NumberCase{"0.55 ", 0.55},
    NumberCase{"1E3", 1000}, NumberCase{"1e-2", 0.01}, NumberCase{"2.5E+2x", 250},
    NumberCase{"1D2", 100}, NumberCase{"1d-1", 0.1},
    NumberCase{"2E", 2}, NumberCase{"2E+", 2}, NumberCase{"2Ex", 2}, NumberCase{"3.E1", 30},
    NumberCase{"&HFF", 255}, NumberCase{"&hff0000", 16711680}, NumberCase{"&H", 0},
    NumberCase{"&HFFG", 255}, NumberCase{"&O17", 15}, NumberCase{"&O8", 0}, NumberCase{"&X1", 0},
    NumberCase{" &H10", 16},
    NumberCase{"1e400", DBL_MAX}, NumberCase{"-1e400", -DBL_MAX}, NumberCase{"1e-400", 0},
    NumberCase{"0.0000001e-320", 0}));

// Both inputs exceed the range of a double. EXPECT_EQ compares exactly, so infinity would fail
// here.
TEST(LeadingNumber, HugeDigitRunsStayFinite)
{
    EXPECT_EQ(leadingNumber(QString(400, u'9')), DBL_MAX);
    EXPECT_EQ(leadingNumber(QStringLiteral("&H") + QString(400, u'F')), DBL_MAX);
}

TEST(RoundToInt, HalvesToEvenAndSaturates)
{
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    const std::pair<double, int> cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-0.5, 0}, {0.49, 0}, {2.51, 3}, {-7.6, -8},
        {1e12, INT_MAX}, {-1e12, INT_MIN}, {DBL_MAX, INT_MAX}, {2147483647.4, INT_MAX},
    };
    for (auto [in, out] : cases) EXPECT_EQ(roundToInt(in), out) << in;
    // NaN has no nearest integer and gives 0.
    EXPECT_EQ(roundToInt(std::nan("")), 0);
}

} // namespace
