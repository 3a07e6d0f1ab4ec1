// Generated programs run by the built-in interpreter (F11) and by the real engine (F12)
// print the same transcript. The generator keeps to what both define alike (functions,
// powers, roundings, arithmetic, memories, comparisons); docs/differences.md lists the rest.
#include "host_bench.h"
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iomanip>
#include <random>
#include <string>

namespace {
// The raw output of mt19937 is fixed by the standard, so the programs are the same everywhere.
class Gen {
public:
    explicit Gen(uint32_t seed) : r_(seed) {}
    int pick(int n) { return int(r_() % uint32_t(n)); }
    int range(int lo, int hi) { return lo + pick(hi - lo + 1); }
    bool chance(int percent) { return pick(100) < percent; }
    template <size_t N> const char* oneOf(const char* const (&items)[N]) { return items[pick(int(N))]; }

    std::string integer(int lo, int hi) { return std::to_string(range(lo, hi)); }
    // A decimal with up to `digits` significant digits, below 10^whole in magnitude.
    std::string decimal(int whole, int digits, bool negative) {
        std::string s = negative && chance(40) ? "-" : "";
        const int w = range(0, whole);
        s += w == 0 ? "0" : std::to_string(range(w == 1 ? 1 : int(std::pow(10, w - 1)), int(std::pow(10, w)) - 1));
        const int f = range(1, std::max(1, digits - w));
        s += '.';
        for (int i = 0; i < f; ++i)
            s += char('0' + (i + 1 == f ? range(1, 9) : pick(10)));
        return s;
    }
    // d E k: a literal with an exponent.
    std::string scaled(int lo, int hi) {
        std::string s = chance(30) ? "-" : "";
        s += std::to_string(range(1, 9));
        if (chance(50)) {
            s += '.';
            s += std::to_string(range(1, 999));
        }
        return s + "E" + std::to_string(range(lo, hi));
    }

private:
    std::mt19937 r_;
};

// Both interpreters read a decimal literal in their own precision, so a function whose value
// moves much more than its argument (sine near a multiple of pi, a logarithm near 1) shows
// the digits of the 80-bit argument; that is listed as a difference. The generator keeps to
// arguments that are 64-bit reals exactly or where the function is well conditioned.
template <typename F> bool wellConditioned(const std::string& literal, F f) {
    const long double x = std::strtold(literal.c_str(), nullptr);
    if (static_cast<long double>(static_cast<double>(x)) == x)
        return true;
    const long double h = 1e-9L, y = f(x);
    if (y == 0 || !std::isfinite(static_cast<double>(y)))
        return false;
    const long double slope = (f(x * (1 + h)) - f(x * (1 - h))) / (2 * h * y);
    return std::fabs(static_cast<double>(slope)) <= 3;
}

// Draws a literal by `make` until `f` is well conditioned there.
template <typename Make, typename F> std::string argument(Make make, F f) {
    std::string x;
    for (int tries = 0; tries < 50; ++tries) {
        x = make();
        if (wellConditioned(x, f))
            break;
    }
    return x;
}

long double unary(const std::string& name, long double x) {
    if (name == "s") return sinl(x);
    if (name == "c") return cosl(x);
    if (name == "t") return tanl(x);
    if (name == "hs") return sinhl(x);
    if (name == "hc") return coshl(x);
    if (name == "ht") return tanhl(x);
    if (name == "has") return asinhl(x);
    if (name == "hac") return acoshl(x);
    if (name == "hat") return atanhl(x);
    if (name == "la" || name == "le" || name == "lb") return logl(x);
    if (name.rfind("at", 0) == 0) return atanl(x);
    if (name.rfind("as", 0) == 0) return asinl(x);
    if (name.rfind("ac", 0) == 0) return acosl(x);
    return x;
}

// One statement (number `at` in its program): computes a value and prints it with exactly
// one line.
std::string statement(Gen& g, int at) {
    auto with = [&](const std::string& name, auto make) {
        return argument(make, [&](long double x) { return unary(name, x); }) + " " + name;
    };
    switch (g.pick(22)) {
    case 17: {   // a counting loop over an X, N or M counter up to a whole tmp, with its label
        const char* bank = g.oneOf({"X", "N", "M"});
        const std::string counter = std::string(bank) + "44", label = std::to_string(100 + at);
        std::string lower = counter;
        lower[0] = char(lower[0] - 'A' + 'a');
        const int target = g.range(0, 40);
        const bool down = g.chance(30);
        const int start = down ? target + g.range(0, 20) : target - g.range(0, 20);
        return std::to_string(start) + " " + lower + " " + std::to_string(target) + " :L" + label + " L" + counter +
               (down ? "D" : "I") + "_ G" + label + " _ " + counter;
    }
    case 18: {   // indirect indexes: the index taken from an N, M or X memory
        const char* bank = g.oneOf({"N", "M", "X"});
        const std::string index = g.integer(50, 60);
        std::string setIndex = index + " " + (*bank == 'N' ? "n45" : *bank == 'M' ? "m45" : "x45");
        const char* target = g.oneOf({"n", "x", "m"});
        std::string recall = target;
        recall[0] = char(recall[0] - 'a' + 'A');
        return setIndex + " " + g.decimal(3, 8, true) + " " + target + bank + "45 " + recall + index;
    }
    case 19: {   // hexadecimal and binary literals within the 32-bit range, through the shadow
        std::string lit = "h";
        const char* const hex[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"};
        const int n = g.range(1, 7);
        for (int i = 0; i < n; ++i)
            lit += hex[g.pick(16)];
        if (g.chance(40)) {
            lit = "b";
            for (int i = g.range(1, 30); i > 0; --i)
                lit += char('0' + g.pick(2));
        }
        return lit + (g.chance(50) ? " m46 M46" : "");
    }
    case 20:   // the digit split of values within the 32-bit range, and its parts
        return g.integer(-999999999, 999999999) + " >" + g.oneOf({"", " >A", " >B", " >C", " >X"});
    case 21:   // the constants in arithmetic (without cancellation, see the constants row)
        return std::string(g.oneOf({"p", "e"})) + " * " + g.decimal(3, 8, false) + " + " + g.integer(0, 99) + "=";
    case 0: {   // trigonometry in radians: decimals, integers and very large exact arguments
        const std::string f = g.oneOf({"s", "c", "t"});
        switch (g.pick(3)) {
        case 0: return with(f, [&] { return g.decimal(1, 12, true); });
        case 1: return g.integer(-1000000, 1000000) + " " + f;
        default: {   // d x 10^k with d x 5^k below 2^53: a 64-bit real in both
            const int d = g.range(1, 9);
            int k = g.range(4, 22);
            while (double(d) * std::pow(5.0, k) >= 9007199254740992.0)
                --k;
            return (g.chance(30) ? "-" : "") + std::to_string(d) + "E" + std::to_string(k) + " " + f;
        }
        }
    }
    case 1: {   // degrees, for the trigonometric and the hyperbolic functions
        const std::string f = g.oneOf({"sd", "cd", "td", "hsd", "hcd", "htd"});
        return g.integer(f == "sd" || f[0] == 'h' ? -90 : -60, f == "sd" || f[0] == 'h' ? 90 : 60) + " " + f;
    }
    case 2: {   // integer powers, exact where representable, and their integer part
        std::string b = g.integer(1, 12);
        if (g.chance(30))
            b = "-" + b;
        const std::string e = g.chance(20) ? g.integer(-8, -1) : g.integer(0, 25);
        return b + "^" + (e[0] != '-' && g.chance(10) ? "+" : "") + e + (g.chance(50) ? " I" : "");
    }
    case 3: {   // a power compared with the value written out: equal prints 1
        const int b = g.range(2, 12), e = g.range(0, 15);
        const std::string exact = QString::number(std::pow(double(b), e), 'f', 0).toStdString();
        return exact + " x7 " + std::to_string(b) + "^" + std::to_string(e) + " zX7=_ 1 _";
    }
    case 4: {   // powers with an N, M or X memory operand
        const char* bank = g.oneOf({"N", "M", "X"});
        const std::string e = *bank == 'M' || g.chance(50) ? g.integer(-4, 4) : g.decimal(0, 5, true);
        const std::string store = *bank == 'N' ? " n101 " : *bank == 'M' ? " m101 " : " x101 ";
        return e + store + g.decimal(2, 8, false) + " ^" + bank + "101";
    }
    case 5: {   // Q and q with up to 14 digits, on numbers that often have them already
        std::string v = g.chance(50) ? g.integer(1, 999999999) : g.decimal(4, 12, true);
        const char n = g.oneOf({"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E"})[0];
        const int digits = n <= '9' ? n - '0' : n - 'A' + 10;
        int significant = 0;
        for (char c : v)
            significant += c >= '0' && c <= '9' && (significant > 0 || c != '0') ? 1 : 0;
        // A number that already has its digits comes back as it was: checked by I, and for
        // integers by F (a decimal's fraction would show the rounding of its literal).
        const bool whole = v.find('.') == std::string::npos;
        const char* after = significant > digits ? "" : whole ? g.oneOf({"", " I", " F"}) : g.oneOf({"", " I"});
        // A dropped tail of exactly 5 is a decimal tie, which each breaks in its own precision.
        if (significant == digits + 1 && v.back() == '5')
            v.back() = '6';
        return v + " " + g.oneOf({"Q", "q"}) + n + after;
    }
    case 6:   // hyperbolic functions near 0, moderate and far out
        switch (g.pick(6)) {
        case 0: return with(g.oneOf({"hs", "hc", "ht"}), [&] { return g.scaled(-20, -1); });
        case 1: return with(g.oneOf({"hs", "hc", "ht"}), [&] { return g.decimal(1, 10, true); });
        case 2: return g.integer(-700, 700) + " " + g.oneOf({"hs", "hc", "ht"});
        case 3: return with("has", [&] { return g.chance(50) ? g.scaled(-20, 20) : g.decimal(3, 10, true); });
        case 4: return with("hac", [&] { return "1" + g.decimal(3, 10, false).substr(1); });
        default: return with("hat", [&] { return (g.chance(50) ? "0" : "-0") + g.decimal(0, 12, false).substr(1); });
        }
    case 7: {   // logarithms
        return with(g.oneOf({"la", "le", "lb"}), [&] {
            const std::string x = g.chance(50) ? g.scaled(-300, 300) : g.decimal(5, 12, false);
            return x[0] == '-' ? x.substr(1) : x;
        });
    }
    case 8: {   // arc functions
        const std::string d = g.chance(30) ? "d" : "";
        if (g.chance(40))
            return with("at" + d, [&] { return g.decimal(3, 10, true); });
        return with(g.oneOf({"as", "ac"}) + d,
                    [&] { return (g.chance(50) ? "0" : "-0") + g.decimal(0, 12, false).substr(1); });
    }
    case 9: {   // arithmetic with precedence and brackets on integers; the integer part
        auto term = [&] { return g.integer(-999, 999); };
        const char* const ops[] = {" + ", " - ", " * "};
        std::string s = "(" + term() + g.oneOf(ops) + term() + ")" + g.oneOf(ops) + term() + g.oneOf(ops) + term() + "=";
        return s + (g.chance(50) ? " I" : "");
    }
    case 10: {   // arithmetic on positive decimals, with division (no cancellation)
        const char* const ops[] = {" + ", " * ", " / "};
        return g.decimal(4, 9, false) + g.oneOf(ops) + g.decimal(3, 9, false) + g.oneOf(ops) + g.decimal(2, 9, false) + "=";
    }
    case 11:   // up to 22! every partial product is a 64-bit real
        return g.integer(0, 22) + "!";
    case 12:
        return g.chance(50) ? g.integer(-300, 300) + " A" : g.integer(-1000, 1000) + " B";
    case 13: {   // memories: the shadow through M, N and X as they are
        const std::string v = g.chance(50) ? g.decimal(5, 10, true) : g.integer(-99999, 99999);
        switch (g.pick(4)) {
        case 0: return v + " m33 M33";
        case 1: return v + " n33 N33";
        case 2: return v + " x33 X33";
        default: return v + " m34 3 mi34 M34";
        }
    }
    case 14: {   // comparisons with 0: a condition that holds prints 1, else the value
        const std::string v = g.chance(30) ? "0" : g.chance(50) ? g.decimal(3, 9, true) : g.integer(-50, 50);
        return v + " Z" + g.oneOf({"=", "<", ">", "<=", ">="}) + "_ 1 _";
    }
    case 15:   // square root, reciprocal, square, magnitude, negation
        return g.decimal(6, 12, false) + " " + g.oneOf({"r", "d", "D", "|", "~"});
    default: {   // integer and fraction parts. A decimal's fraction below its integer part would
                 // show each interpreter's rounding of the literal, so F takes binary fractions.
        const std::string f = g.oneOf({"I", "F", "Fq"});
        std::string v;
        if (f == "I") {
            v = g.decimal(6, 12, true);
        } else if (f == "F") {
            v = (g.chance(40) ? "-" : "") + g.integer(0, 999999) + g.oneOf({".5", ".25", ".75", ".125", ".0625", ".984375"});
        } else {
            v = (g.chance(40) ? "-0" : "0") + g.decimal(0, 12, false).substr(1);
            if (v.back() == '5')   // a tie at the ninth decimal
                v.back() = '6';
        }
        return v + " " + f;
    }
    }
}

long double parse(const QString& line) { return std::strtold(line.trimmed().toStdString().c_str(), nullptr); }

// Where the exact value lies on the rounding point between two 15-digit decimals, each
// interpreter may print either: the printed values are neighbours in their 15th digit and the
// engine's value is within a few units of the 64-bit format of the point halfway between.
// (The printed texts are read in 80 bits, so their difference is exact enough.)
bool onRoundingPoint(long double a, long double b, double engine) {
    const long double big = std::max(std::fabs(a), std::fabs(b));
    if (!std::isfinite(a) || !std::isfinite(b) || big == 0)
        return false;
    const long double unit = std::pow(10.0L, std::floor(std::log10(big)) - 14);
    if (std::fabs(std::fabs(a - b) - unit) > unit * 1e-3L)
        return false;
    const double ulp = std::nextafter(std::fabs(engine), INFINITY) - std::fabs(engine);
    return std::fabs(engine - (a + b) / 2) <= 4.0L * ulp;
}
// Engine runs through the real libqmx.so (TOVEXE_QMX).
struct RealBench : HostBench {
    RealBench() {
        QString error;
        wb.SbDlEntry = loadEngineFrom({qEnvironmentVariable("TOVEXE_QMX")}, error);
    }
};
}  // namespace

TEST(Differential, GeneratedProgramsPrintTheSameInBothInterpreters) {
    RealBench engine;
    ASSERT_NE(engine.wb.SbDlEntry, nullptr);
    TestBench builtIn;
    Gen g(20261219);
    int programs = 0, lines = 0, roundingPoints = 0, failures = 0;
    for (; programs < 3000 && failures < 20; ++programs) {
        std::string program;
        const int count = g.range(3, 8);
        for (int i = 1; i <= count; ++i)
            program += statement(g, i) + " ' n" + std::to_string(i) + "\r\n";
        const QString text = QString::fromStdString(program);
        const RunResult vb = builtIn.run(text);
        const RunResult dll = engine.f12(text);
        if (vb.stopSw != 0 || dll.stopSw != 0 || vb.printed.size() != count + 1 || dll.printed.size() != count + 1) {
            ADD_FAILURE() << program << "built-in: " << vb.transcript().toStdString() << "\nengine: "
                          << dll.transcript().toStdString();
            ++failures;
            continue;
        }
        for (int i = 0; i <= count; ++i) {
            ++lines;
            const QString& a = vb.printed[i];
            const QString& b = dll.printed[i];
            if (a == b)
                continue;
            const double engineValue = engine.wb.m.MmryN[size_t(std::min(i + 1, count))];
            if (onRoundingPoint(parse(a), parse(b), engineValue)) {
                ++roundingPoints;
                continue;
            }
            ADD_FAILURE() << "line " << i + 1 << " of\n" << program << "built-in: " << a.toStdString()
                          << "\nengine:   " << b.toStdString() << " (" << std::setprecision(17) << engineValue << ")";
            ++failures;
        }
    }
    EXPECT_EQ(failures, 0);
    // Rounding points come from the last bit of 64-bit results (about one line in a hundred);
    // a fault that moves results shows in far more lines, or outside the allowance.
    EXPECT_LT(roundingPoints * 40, lines) << roundingPoints << " of " << lines;
    RecordProperty("lines", lines);
}

// The results that disagreed: large arguments of the trigonometric functions, integer powers,
// roundings of numbers that already have the digits, the hyperbolic functions near 0 and far
// out. Both interpreters print the line shown.
TEST(Differential, ResultsThatOnceDisagreed) {
    struct Case { const char* program; const char* line; };
    const Case cases[] = {
        {"1E10 s '", "-.487506025087511 "},
        {"1E15 s '", " .858272793170236 "},
        {"1E19 s '", "-.92706316604865 "},
        {"1E19 t '", " 2.47279376584653 "},
        {"6^1 I '", " 6 "},
        {"10^2 I '", " 100 "},
        {"5^2 I '", " 25 "},
        {"10^3 F '", " 0 "},
        {"100 x1 10^2 zX1=_ 1 _ '", " 1 "},   // the power equals the X memory
        {"1 Q4 I '", " 1 "},
        {"100 Q6 I '", " 100 "},
        {"7 q4 I '", " 7 "},
        {"14qCF '", " 0 "},
        {"1E-15 hs '", " 1E-15 "},
        {"-30 A hs '", " 1E-30 "},
        {"0.0000000001 hat '", " 1E-10 "},
        {"-9E7 has '", "-19.0084674088545 "},
        {"-1E10 has '", "-23.7189981105004 "},
    };
    for (const Case& c : cases) {
        TestBench builtIn;
        RealBench engine;
        const RunResult vb = builtIn.run(QString::fromUtf8(c.program));
        const RunResult dll = engine.f12(QString::fromUtf8(c.program));
        ASSERT_FALSE(vb.printed.isEmpty()) << c.program;
        ASSERT_FALSE(dll.printed.isEmpty()) << c.program << " " << lastMessage(engine.wb).toStdString();
        EXPECT_EQ(vb.printed[0].toStdString(), c.line) << c.program;
        EXPECT_EQ(dll.printed[0].toStdString(), c.line) << c.program;
    }
}
