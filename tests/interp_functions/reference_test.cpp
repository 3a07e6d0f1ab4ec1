// The functions on tmp against values computed once with 50-digit arithmetic
// (make_reference.py wrote reference_table.inc): the text form of every result lies
// within one unit of the 15th significant digit of the exact value.
#include "core/number_text.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>
#include <charconv>
#include <cmath>
#include <string>

namespace {
struct Reference {
    const char* program;
    const char* value;
};
const Reference kTable[] = {
#include "reference_table.inc"
};

long double parse(const std::string& text) {
    long double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(r.ec, std::errc()) << text;
    return v;
}
}  // namespace

TEST(FunctionReference, WithinOneUnitOfTheFifteenthDigit) {
    EXPECT_GT(std::size(kTable), 150u);
    for (const Reference& ref : kTable) {
        RunResult r = runProgram(QString::fromLatin1(ref.program));
        ASSERT_EQ(r.stopSw, 0) << ref.program << ": " << r.transcript().toStdString();
        const std::string text = numText(r.tmp).toStdString();
        const long double exact = parse(ref.value);
        const long double got = parse(text);
        if (exact == 0) {
            EXPECT_EQ(got, 0) << ref.program;
            continue;
        }
        const long double unit = std::pow(10.0L, std::floor(std::log10(std::fabs(exact))) - 14);
        EXPECT_LE(std::fabs(got - exact), unit)
            << ref.program << ": text form " << text << ", exact " << ref.value;
    }
}
