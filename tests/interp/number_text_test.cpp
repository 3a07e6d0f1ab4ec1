// Text and print forms of numbers.
#include "core/number_text.h"
#include <gtest/gtest.h>
#include <cmath>

TEST(NumberText, TextAndPrintForms) {
    struct Case { double v; const char* text; const char* print; };
    // Numbers keep 15 significant digits: 999999999999999.9 rounds up to 1E+15, which needs a
    // sixteenth place and so takes the exponent form. On the small side 0.0001 stays plain and
    // 0.00001 changes form. The print form puts a space where a minus would stand, drops the zero
    // before the point and ends with a space.
    const Case cases[] = {
        {7, "7", " 7 "},
        {-3, "-3", "-3 "},
        {0, "0", " 0 "},
        {-0.0, "0", " 0 "},
        {0.5, "0.5", " .5 "},
        {-0.5, "-0.5", "-.5 "},
        {0.1, "0.1", " .1 "},
        {3.14, "3.14", " 3.14 "},
        {1.0 / 3, "0.333333333333333", " .333333333333333 "},
        {2.0 / 3, "0.666666666666667", " .666666666666667 "},
        {123456789012345.0, "123456789012345", " 123456789012345 "},
        {1e15, "1E+15", " 1E+15 "},
        {999999999999999.9, "1E+15", " 1E+15 "},
        {1.5e20, "1.5E+20", " 1.5E+20 "},
        {1e-4, "0.0001", " .0001 "},
        {1e-5, "1E-05", " 1E-05 "},
        {-1.25e-7, "-1.25E-07", "-1.25E-07 "},
        {1.79e308, "1.79E+308", " 1.79E+308 "},
        {4294967295.0, "4294967295", " 4294967295 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numText(c.v).toStdString(), c.text) << c.v;
        EXPECT_EQ(printForm(c.v).toStdString(), c.print) << c.v;
    }
}

TEST(NumberText, IntegerText) {
    // The 32-bit minimum, whose positive counterpart does not fit in 32 bits.
    EXPECT_EQ(intText(-2147483648LL), QStringLiteral("-2147483648"));
    EXPECT_EQ(intText(0), QStringLiteral("0"));
}
