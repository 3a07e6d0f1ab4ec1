// The batch runner with timers, through the built program: a sleep by the interval timer,
// a start at a label by it, and a date timer still armed when the run ends.
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
struct BatchRun {
    QString out, err;
    int status = -1;
    qint64 ms = 0;
};

BatchRun runBatchProgram(const QString& program, const QStringList& options = {}) {
    BatchRun r;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prog.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return r;
    f.write(program.toUtf8());
    f.close();
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(qEnvironmentVariable("TOVEXE_BIN"), QStringList{QStringLiteral("--batch")} + options + QStringList{path});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.ms = t.elapsed();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    r.status = p.exitCode();
    return r;
}
}  // namespace

TEST(BatchTimers, IntervalTimerSleepsThenTheRunGoesOn) {
    ASSERT_FALSE(qEnvironmentVariable("TOVEXE_BIN").isEmpty());
    const BatchRun r = runBatchProgram(QStringLiteral("1T*, 5 '"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral(" 5 \n 5 \n"));
    EXPECT_GE(r.ms, 900);
    EXPECT_TRUE(r.err.contains(QLatin1String("PgEnd (VB)"))) << r.err.toStdString();
}

TEST(BatchTimers, IntervalTimerStartsAtALabelAfterTheEnd) {
    const BatchRun r = runBatchProgram(QStringLiteral("1T%G1 3 ' E :L1 7 '"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral(" 3 \n 7 \n 7 \n"));
    EXPECT_GE(r.ms, 900);
}

TEST(BatchTimers, HaltWithoutTimerResumesAndArmedDateTimerIsReported) {
    const BatchRun r = runBatchProgram(QStringLiteral("2 , 4 ' TD2/30 0:00%G1 E :L1 7 '"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral(" 4 \n"));
    EXPECT_TRUE(r.err.contains(QLatin1String("tovexe: date timer still armed: 2 month 30 day 0hour 0minute %G1 ON")))
        << r.err.toStdString();
}

// A run started at a label goes on after the label's number, as a jump does: its last digit
// is not read as a literal. Both interpreters agree (each with its own start value of tmp).
TEST(BatchTimers, StartAtALabelSkipsTheLabelNumber) {
    const struct { QStringList options; const char* out; } cases[] = {
        {{}, " 4.1 \n 4.1 \n"},
        {{QStringLiteral("--engine")}, " 4.001 \n 4.001 \n"},
    };
    for (const auto& c : cases) {
        const BatchRun r = runBatchProgram(QStringLiteral("1T%G12 5 E\r\n:L12+4= '"), c.options);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.out) << c.options.join(u' ').toStdString();
    }
}
