// Number literals, operators with precedence, brackets, the shadow and their errors.
#include "interp/numbers.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>

TEST(Literals, ValuesAndShadow) {
    struct Case { const char* program; double tmp; int shadow; };
    const Case cases[] = {
        {"3.14", 3.14, 3},
        {"3 .14", 3.14, 0},
        {"1.2.3", 1.2, 1},
        {"1E308", 1e308, 7},
        {"1.79E308", 1.79e308, 7},
        {"2E3", 2000, 2000},
        {"2E+3", 2000, 2000},
        {"2E-3", 0.002, 0},
        {"2.7", 2.7, 2},
        {"-2.7", -2.7, -2},
        {"2.5=", 2.5, 2},
        {"3.5=", 3.5, 4},
        {"-2.7=", -2.7, -3},
        {"5000000000", 5e9, 7},
        {".5", 0.6, 0},          // the fraction adds to tmp (0.1 at the start)
        {"M3 .25", 0.35, 0},     // (M is not built: ends there)
        {"2*3+4*5=", 26, 26},
        {"2+3*4=", 14, 14},
        {"8/2/2=", 2, 2},
        {"2*(3+4)=", 14, 14},
        {"10-(2+3)=", 5, 5},
        {"2*[3+4)=", 14, 14},
        {"5-(3)=", 2, 2},
        {"((1+2", 2, 2},         // open brackets at the end are not an error
    };
    for (const Case& c : cases) {
        TestBench bench;
        bench.wb().m.TmpI[0] = 7;
        QString program = QString::fromUtf8(c.program);
        if (program.startsWith(QLatin1Char('M')))
            continue;   // needs the memories
        // Keep the shadow 7 set before the run: literals that do not fit leave it alone.
        bench.wb().f.TFX->setText(program);
        RunResult r = bench.rerun();
        EXPECT_DOUBLE_EQ(r.tmp, c.tmp) << c.program;
        if (c.shadow != 7)
            EXPECT_EQ(r.shadow, c.shadow) << c.program;
        EXPECT_EQ(r.stopSw, 0) << c.program;
    }
}

TEST(Literals, EndCommandInsideLiteral) {
    RunResult r = runProgram(QStringLiteral("7E"));
    EXPECT_EQ(r.tmp, 7);
    EXPECT_TRUE(r.printed.isEmpty());
    EXPECT_TRUE(r.report.startsWith(QStringLiteral("E (VB)")));
}

TEST(Literals, Errors) {
    struct Case { const char* program; const char* first; };
    const Case cases[] = {
        {"1.8E308", "E    Extent Over   2.23 * 10^-308 <= x <= 1.79 * 10^+308 "},
        {"2E-308", "E    Extent Over   2.23 * 10^-308 <= x <= 1.79 * 10^+308 "},
        {"1E309", "E    Extent Over   2.23 * 10^-308 <= x <= 1.79 * 10^+308 "},
        {"2E+x", "E+_,  E-_ "},
        {"5/0=", " / 0 "},
        {")", "None  [ or ( "},
        {"99E307", "Overflow"},
        {"1E308*1E308=", "Overflow"},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(QString::fromUtf8(c.program));
        ASSERT_FALSE(r.printed.isEmpty()) << c.program;
        EXPECT_EQ(r.printed[0].toStdString(), c.first) << c.program;
        EXPECT_EQ(r.stopSw, 10000) << c.program;
    }
    QString deep;
    for (int i = 0; i < 51; ++i)
        deep += QLatin1Char('(');
    RunResult r = runProgram(deep);
    EXPECT_EQ(r.printed.value(0), QStringLiteral("[ ] or ( )  <= 50  "));
    EXPECT_EQ(r.printed.value(1), QStringLiteral("ErPt=51  [EXE]"));
    deep.chop(1);
    EXPECT_EQ(runProgram(deep).stopSw, 0);
}

TEST(Literals, LongAndMalformed) {
    const QString zeros(500, QLatin1Char('0'));
    struct Case { QString program; QString transcript; };
    const Case cases[] = {
        {zeros + QStringLiteral("1"), QStringLiteral(" 1 ")},                // leading zeros count for nothing
        {QStringLiteral("0.") + zeros + QStringLiteral("1"), QStringLiteral(" 0 ")},   // below the subnormals
        {QStringLiteral("1") + zeros, QStringLiteral("Overflow|ErrNmbr = 6")},
        {QStringLiteral("1") + zeros + QStringLiteral("E-400"), QStringLiteral("E    Extent Over   2.23 * 10^-308 <= x <= 1.79 * 10^+308 |ErPt=506  [EXE]")},
        {QStringLiteral("1E99999999999999999999"), QStringLiteral("E    Extent Over   2.23 * 10^-308 <= x <= 1.79 * 10^+308 |ErPt=22  [EXE]")},
        {QStringLiteral("1E-000000000000000000005"), QStringLiteral(" 1E-05 ")},
        {QStringLiteral("2E3.5"), QStringLiteral(" 2000 ")},                  // points after the exponent belong to the text
        {QStringLiteral("1.5.7E3"), QStringLiteral(" 1.5 ")},                 // the value ends at the second point
        {QStringLiteral("0-.5="), QStringLiteral("-.5 ")},                // "-" before "." subtracts
        {QStringLiteral("2E-x"), QStringLiteral("E+_,  E-_ |ErPt=3  [EXE]")},
        {QStringLiteral("1.79E308 1E308+"), QStringLiteral(" 1E+308 ")},
        {QStringLiteral("1.7976931348623157E308"), QStringLiteral("E    Extent Over   2.23 * 10^-308 <= x <= 1.79 * 10^+308 |ErPt=22  [EXE]")},
        {QStringLiteral("2.23E-308"), QStringLiteral(" 2.23E-308 ")},
        {QStringLiteral("1E-307 .5"), QStringLiteral(" .5 ")},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(c.program);
        EXPECT_EQ(r.transcript().toStdString(), c.transcript.toStdString()) << c.program.left(40).toStdString();
    }
}

// The scanner's modes, as the commands with numeric operands use them.
TEST(Literals, ScannerModes) {
    struct Case { const char* text; NumMode mode; bool ok; double value; int pgPt; int stopSw; const char* status; };
    const Case cases[] = {
        {"  12.5x", NumMode::Error, true, 12.5, 6, 0, ""},
        {"12.5x", NumMode::Index, true, 12, 2, 0, ""},           // an index ends at the point
        {"+5", NumMode::Index, false, 0, 1, 10000, ""},
        {"x", NumMode::Error, false, 0, 1, 10000, ""},
        {"x", NumMode::ShowOnly, false, 0, 1, 0, "None NumberChrctr"},
        {"x", NumMode::Silent, false, 0, 1, 0, ""},
        {"1E400", NumMode::ShowOnly, false, 0, 5, 0, "E    Extent Over   2.23 * 10^-308 <= x <= 1.79 * 10^+308"},
        {"-", NumMode::Silent, false, 0, 1, 0, ""},
        {"E", NumMode::Error, false, 0, 1, 0, ""},                // the end command: EEnd, no value
    };
    for (const Case& c : cases) {
        TestBench bench;
        Module& m = bench.wb().m;
        m.PgTxt = QString::fromLatin1(c.text);
        m.PgLen = m.PgTxt.size();
        m.PgPt = 1;
        m.NmbrX = 0;
        EXPECT_EQ(NmbrTr(bench.wb(), false, c.mode), c.ok) << c.text;
        EXPECT_EQ(m.NmbrX, c.value) << c.text;
        if (c.stopSw == 0)
            EXPECT_EQ(m.PgPt, c.pgPt) << c.text;
        EXPECT_EQ(m.StopSw, c.stopSw) << c.text;
        EXPECT_EQ(bench.wb().f.Lbl[2].text().toStdString(), c.status) << c.text;
    }
}

// The scanner keeps what it read by position; a changed program text must be read again,
// whether it was assigned or changed in place (as the engine host writes patched bytes).
TEST(Literals, ScannerRereadsAChangedText) {
    TestBench bench;
    Module& m = bench.wb().m;
    auto scan = [&](int at, NumMode mode) {
        m.PgPt = at;
        m.NmbrX = -1;
        const bool ok = NmbrTr(bench.wb(), false, mode);
        return std::make_pair(ok ? m.NmbrX : -1.0, m.PgPt);
    };
    m.PgTxt = QStringLiteral("12 2.5 7E");
    m.PgLen = m.PgTxt.size();
    for (int round = 0; round < 2; ++round) {   // the second round reads the kept results
        EXPECT_EQ(scan(1, NumMode::Error), std::make_pair(12.0, 2));
        EXPECT_EQ(scan(4, NumMode::Error), std::make_pair(2.5, 6));
        EXPECT_EQ(scan(4, NumMode::Index), std::make_pair(2.0, 4));   // an index stops at the point
        bench.wb().f.EEnd = 0;
        EXPECT_EQ(scan(8, NumMode::Error), std::make_pair(7.0, 8));
        EXPECT_EQ(bench.wb().f.EEnd, 1);   // "7E" ends the run every time
    }
    m.PgTxt[0] = QChar(u'5');   // in place
    EXPECT_EQ(scan(1, NumMode::Error), std::make_pair(52.0, 2));
    m.PgTxt.data()[5] = QChar(u'.');
    EXPECT_EQ(scan(4, NumMode::Error), std::make_pair(2.0, 6));   // "2.." reads as 2.
    m.PgTxt = QStringLiteral("9 2.5 7E");   // assigned
    EXPECT_EQ(scan(1, NumMode::Error), std::make_pair(9.0, 1));
    const QString copy = m.PgTxt;   // a shared copy changed: the program text stays
    QString other = copy;
    other[0] = QChar(u'8');
    EXPECT_EQ(scan(1, NumMode::Error), std::make_pair(9.0, 1));
}
