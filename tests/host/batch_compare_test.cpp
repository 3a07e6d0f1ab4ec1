// The same programs run by "tovexe --batch" and "tovexe --batch --engine" print the same
// transcript. Where the engine differs on purpose (docs/differences.md) the expected engine
// lines are listed.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct Outcome {
    int status = -1;
    QString out;
};

Outcome runBatch(const QString& program, bool engine) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("p.qmx")));
    f.open(QIODevice::WriteOnly);
    f.write(program.toUtf8());
    f.close();
    QStringList args{QStringLiteral("--batch")};
    if (engine)
        args << QStringLiteral("--engine");
    args << f.fileName();
    QProcess p;
    p.start(qEnvironmentVariable("TOVEXE_BIN"), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}
}  // namespace

TEST(BatchCompare, BuiltInAndEngineTranscriptsAgree) {
    struct Case {
        const char* program;
        const char* engineOnly;   // null: the same transcript; else the engine's own
    };
    const Case cases[] = {
        {"3+4=", nullptr},
        {"1 ' 2 ' 3", nullptr},
        {"5-3=", nullptr},
        {"(2+3)*4=", nullptr},
        {"2r '", nullptr},
        {"10 m5 M5 * 3 = '", nullptr},
        {"0m1 :L1 LM1I1 G1 M1 '", nullptr},
        {"0m1 1000 :L1 LM1I_ G1 _ M1 '", nullptr},
        {"3 n7 0m1 :L1 LM1I_ N7 * 2 = n7 G1 _ N7 '", nullptr},
        {"1 C5 2 ' E :L5 3 ' R", nullptr},
        {"7 E 8", nullptr},
        {"5 :E 9", nullptr},
        {"1 ; comment 9\r\n 2", nullptr},
        {"255 @h' 6 @b'", nullptr},
        {"1 , 2 '", nullptr},
        {"gS 1gx 1gy gP gE 5 '", nullptr},
        {"gsL 1gx 1gy 1gz gp 4 ' gE 6", nullptr},
        {"300#OtCnt 5 '", nullptr},
        // Functions, memories, comparisons and literals, computed in 80 bits by the engine
        // and shown after rounding to 64 bits.
        {"2s ' 100la ' 5! ' 17 Q2 ' 1/3= ' 2 B ' 0.5acd '", nullptr},
        {"3 x1 X1 * X1 = ' 2 n3 1.5 ^N3 ' (1+2)*(3+4)= '", nullptr},
        {"1 m1 M1 Z=_ 5 ' _ 6 ' 7 >A ' 3.7 I ' hFF ' b101 ' 5 ~ | '", nullptr},
        // Documented differences: tmp starts at 0.001 in the engine, 0.1 in the built-in
        // interpreter; "@D" prints the engine version only in the engine.
        {"   \r\n", " .001 \n"},
        {"@D", "QMX.DLL_Version 1.4022[4242]\n .001 \n"},
    };
    for (const Case& c : cases) {
        const Outcome vb = runBatch(QString::fromUtf8(c.program), false);
        const Outcome dll = runBatch(QString::fromUtf8(c.program), true);
        EXPECT_EQ(dll.status, vb.status) << c.program;
        if (c.engineOnly)
            EXPECT_EQ(dll.out.toStdString(), c.engineOnly) << c.program;
        else
            EXPECT_EQ(dll.out.toStdString(), vb.out.toStdString()) << c.program;
    }
}
