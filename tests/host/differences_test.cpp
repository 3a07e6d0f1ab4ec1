// The intended differences between the built-in interpreter (F11) and the engine (F12): each
// example of docs/differences.md run by both, with the outcome the table gives for each, and
// the table itself listing every example.
#include "host_bench.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {
// One row is one program with the outcome of each interpreter. A changed row must be carried over
// to the document by hand, because only the program text is looked up there.
struct Difference {
    const char* program;
    // A quote mark in a program prints the current value and the end of the run prints it once
    // more, so "0^0 '" gives " 1 | 1 ". The blank program prints once. A run that fails shows its
    // message and the error line instead.
    const char* builtIn;      // transcript of the F11 run (printed lines joined with "|")
    // Failures reported by the engine itself end in [DLL], while those found by the built-in
    // interpreter mostly end in [EXE].
    const char* engine;       // transcript of the F12 run
    // Null means that the label is not checked, not that it must be empty. Only the rows 1E400 and
    // 1E-400 set it, where the engine's value falls outside the range of a 64-bit real.
    const char* engineNote;   // Lbl4 after the F12 run, or null
};

// Keep in step with docs/differences.md (the test below checks that the table lists each).
const Difference kDifferences[] = {
    {"   ", " .1 ", " .001 ", nullptr},
    {"@D", " .1 ", "QMX.DLL_Version 1.4022[4242]| .001 ", nullptr},
    {"@S '", " 0 | 0 ", " 1 | 1 ", nullptr},
    {"0^0 '", " 1 | 1 ", " 0 | 0 ", nullptr},
    {"5 E3 '", "", " 5000 | 5000 ", nullptr},
    {"3 .5E2 '", " 53 | 53 ", " 350 | 350 ", nullptr},
    {"2^0.5 '", " 1.4142135623731 | 1.4142135623731 ", " 1.5 | 1.5 ", nullptr},
    {"2.5! '", " 2 | 2 ", " 3.75 | 3.75 ", nullptr},
    {"-0.5! '", " 1 | 1 ", "Error    X!   X<0|ErPt=5  [DLL]", nullptr},
    {"0.5 Bf '", " 1 | 1 ", " 1.4142135623731 | 1.4142135623731 ", nullptr},
    {"-2 .5 '", "-1.5 |-1.5 ", "-2.5 |-2.5 ", nullptr},
    {"1.2.3 '", " 1.2 | 1.2 ", " 1.5 | 1.5 ", nullptr},
    {"5 m1 5.5 LM1I_ 7 ' _ 9 '", " 9 | 9 ", " 7 | 9 | 9 ", nullptr},
    {"1E-300*1E-300=*1E300*1E300= '", " 0 | 0 ", " 1 | 1 ", nullptr},
    {"1E300*1E300=/1E300= '", "Overflow|ErrNmbr = 6", " 1E+300 | 1E+300 ", nullptr},
    {"1E400 '", "E    Extent Over   2.23 * 10^-308 <= x <= 1.79 * 10^+308 |ErPt=5  [EXE]", " .001 | .001 ",
     " +- 10^+308 < tmp(DLL)"},
    {"1E-400 '", "E    Extent Over   2.23 * 10^-308 <= x <= 1.79 * 10^+308 |ErPt=6  [EXE]", " 0 | 0 ",
     "tmp(DLL) < +- 10^-308  -->  tmp(VB) = 0"},
    {"gS 1 G1 gE :L1 5 '", " 5 | 5 ", "Error    None :L |ErPt=7  [DLL]", nullptr},
    {"hFFFFFFFF m1 M1 '", "-1 |-1 ", " 0 | 0 ", nullptr},
    {"2la- 0.301029995663981= '", " 0 | 0 ", " 1.95237706210327E-16 | 1.95237706210327E-16 ", nullptr},
    {"21 ht I '", " 1 | 1 ", " 0 | 0 ", nullptr},
    {"322.3501 F '", " .350099999999998 | .350099999999998 ", " .3501 | .3501 ", nullptr},
    {"3.14159265358979 s '", " 3.23108914886517E-15 | 3.23108914886517E-15 ",
     " 3.23846172363807E-15 | 3.23846172363807E-15 ", nullptr},
    {"0.1 + 0.2 - 0.3= '", " 5.55111512312578E-17 | 5.55111512312578E-17 ", " 0 | 0 ", nullptr},
    {"1.234E25 s '", " .901624218305414 | .901624218305414 ", "-.770580632407849 |-.770580632407849 ", nullptr},
    {"1.005 q3 '", " 1 | 1 ", " 1.01 | 1.01 ", nullptr},
    {"90cd '", " 6.12323399573677E-17 | 6.12323399573677E-17 ", "-2.50827880633417E-20 |-2.50827880633417E-20 ", nullptr},
    {"p - 3.14159265358979= '", " 3.10862446895044E-15 | 3.10862446895044E-15 ", " 3.2385118892142E-15 | 3.2385118892142E-15 ",
     nullptr},
    {"180sd '", " 1.22464679914735E-16 | 1.22464679914735E-16 ", "-5.01655761266833E-20 |-5.01655761266833E-20 ",
     nullptr},
    {"47.59654 / 40.994922 * 11.21064= '", " 13.0159456135957 | 13.0159456135957 ",
     " 13.0159456135958 | 13.0159456135958 ", nullptr},
    {"73! '", " 4.47011546151269E+105 | 4.47011546151269E+105 ", " 4.47011546151268E+105 | 4.47011546151268E+105 ",
     nullptr},
    {"1.5705tg '", " 0 | 0 ", "Error    g_     [20]|ErPt=9  [DLL]", nullptr},
    {"100lx '", "l_ |ErPt=4  [EXE]", " 2 | 2 ", nullptr},
    {"308.4 A '", "Extent Over   X A  |X| <= 308 |ErPt=7  [EXE]", " 1E+308 | 1E+308 ", nullptr},
    {"1023.5 B '", "Extent Over   X B  |X| <= 1023 |ErPt=8  [EXE]", " 8.98846567431158E+307 | 8.98846567431158E+307 ",
     nullptr},
    {"171! / 1E300= '", "Extent Over   X!   X <= 170 |ErPt=4  [EXE]", " 1241018070.21767 | 1241018070.21767 ", nullptr},
    {"710hs '", "hs  x(710) > 709.7 |ErPt=5  [EXE]", " 1.11699738308086E+308 | 1.11699738308086E+308 ", nullptr},
    {"0.00001234567890123 Ff '", " 1.234567890123E-05 | 1.234567890123E-05 ", " 1.2345678901E-05 | 1.2345678901E-05 ",
     nullptr},
    {"1.23456789012345678 >> >B '", " 12346000 | 12346000 ", " 12345678 | 12345678 ", nullptr},
    {"2 r QF D '", " 2 | 2 ", " 2.00000000000001 | 2.00000000000001 ", nullptr},
    {"h= '", "h_ |ErPt=1  [EXE]", " 0 | 0 ", nullptr},
    {"2as '", "Invalid procedure call or argument|ErrNmbr = 5", "Error    無限大  or  Not Number|ErPt=3  [DLL]", nullptr},
    {"5/0=", " / 0 |ErPt=4  [EXE]", "Error     / 0|ErPt=4  [DLL]", nullptr},
    {"?", "? [003F] (3F)   Non Code |ErPt=1  [EXE]", "Error    ? [3F]   Non Code|ErPt=1  [DLL]", nullptr},
    {"1 u;7 '\r\n:L1 5 '", "u   DLLのとき有効 |ErPt=3  [EXE]", " 7 | 7 ", nullptr},
    {"2147483647 m1 MI1 M1 '", "Overflow|ErrNmbr = 6", "-2147483648 |-2147483648 ", nullptr},
};

// Runs go through the real engine library, whose path comes from the environment variable
// TOVEXE_QMX. The differential tests have a struct of the same name; the unnamed namespaces keep
// the two apart.
struct RealBench : HostBench {
    RealBench() {
        QString error;
        // The error text is dropped here. A load that failed shows as a null entry, which a test
        // can assert before it runs anything.
        wb.SbDlEntry = loadEngineFrom({qEnvironmentVariable("TOVEXE_QMX")}, error);
    }
};

// The table writes a line end of a program as "⏎".
QString asWritten(const char* program) {
    // Only the pair CR LF is replaced, so a program must use it for its line ends. "1 u;7 '\r\n:L1
    // 5 '" is looked up as "1 u;7 '⏎:L1 5 '".
    return QString::fromUtf8(program).replace(QStringLiteral("\r\n"), QStringLiteral("⏎"));
}

QString differencesTable() {
    // TOVEXE_DOCS_DIR has to be defined by the build as a string literal, since it is joined to
    // the file name at compile time.
    QFile f(QStringLiteral(TOVEXE_DOCS_DIR "/differences.md"));
    // The fatal ASSERT form cannot be used in a function that returns a value. If the file does
    // not open, the text comes back empty and the lookups fail as well.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll());
}
}  // namespace

TEST(Differences, EachExampleGivesTheDocumentedOutcomeInBothInterpreters) {
    for (const Difference& d : kDifferences) {
        // Both benches are new for each row, because programs store into memories and some end in
        // an error. Nothing of that may reach the next row.
        TestBench builtIn;
        RealBench engine;
        // Without the engine no row can be judged, so this ends the whole test. The comparisons
        // below use EXPECT, and one run reports all rows that differ.
        ASSERT_NE(engine.wb.SbDlEntry, nullptr);
        const RunResult vb = builtIn.run(QString::fromUtf8(d.program));
        const RunResult dll = engine.f12(QString::fromUtf8(d.program));
        // As std::string the texts are compared by content and are readable in the failure
        // message, which also names the program.
        EXPECT_EQ(vb.transcript().toStdString(), d.builtIn) << d.program;
        EXPECT_EQ(dll.transcript().toStdString(), d.engine) << d.program;
        if (d.engineNote)
            EXPECT_EQ(engine.wb.f.Lbl[4].text().toStdString(), d.engineNote) << d.program;
    }
}

// X memories are two sets, one per interpreter; N memories are shared. The program of one
// interpreter stores, the other's recalls.
TEST(Differences, XMemoriesAreTwoSetsNMemoriesOne) {
    // Both directions are tried: first the built-in interpreter stores and the engine recalls,
    // then the other way round.
    for (bool engineStores : {false, true}) {
        // One bench serves both runs, since the point is what the second interpreter finds in the
        // workbench after the first.
        RealBench h;
        // The value must not be 0, as 0 is what an X memory gives when the other interpreter did
        // the storing.
        const QString store = QStringLiteral("7 x1 7 n1");
        const QString recall = QStringLiteral("X1 ' N1 '");
        if (engineStores)
            h.f12(store);
        else
            h.bench.run(store);
        const RunResult r = engineStores ? h.bench.run(recall) : h.f12(recall);
        // X1 gives 0 from the recalling interpreter's own set, N1 gives the shared 7, and the end
        // of the run prints that 7 again.
        EXPECT_EQ(r.transcript(), QStringLiteral(" 0 | 7 | 7 ")) << engineStores;
    }
}

TEST(Differences, TheTableListsEveryExample) {
    const QString table = differencesTable();
    for (const Difference& d : kDifferences) {
        // Trimmed, the blank program is empty and there would be no text to search for.
        if (QString::fromUtf8(d.program).trimmed().isEmpty())
            continue;   // the blank program is written in words
        // The backticks are part of the search, so a short program such as "?" has to stand as an
        // example of its own and is not found in ordinary prose.
        EXPECT_TRUE(table.contains(QStringLiteral("`") + asWritten(d.program) + QStringLiteral("`"))) << d.program;
    }
    // These two programs belong to the test of the X and N memories and have no row above, so they
    // are looked up by name. Change them together with that test.
    EXPECT_TRUE(table.contains(QStringLiteral("`7 x1 7 n1`")));
    EXPECT_TRUE(table.contains(QStringLiteral("`X1 ' N1 '`")));
}
