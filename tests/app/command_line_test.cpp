// The information options of the command line need no display: --help and --version print
// and exit 0 with no window system at all, as --batch runs do.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

TEST(CommandLine, HelpAndVersionNeedNoDisplay) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    struct Case { const char* option; const char* printed; };
    const Case cases[] = {{"--help", "--batch"}, {"-h", "--batch"}, {"--version", "tovexe "}, {"-v", "tovexe "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("TOVEXE_BIN"), {QString::fromLatin1(c.option)});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QLatin1String(c.printed)));
    }
}
