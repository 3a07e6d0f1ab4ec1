// The settings file in batch runs: --ini and TOVEXE_INI name the file, which is applied
// and never written.
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The program is started as a child process with a settings file in a temporary folder, and its
// output, exit code and the file left behind are checked. Its path comes from the environment
// variable TOVEXE_BIN, which has to be set for the start to work. One round names the file by
// option and one by environment variable, with the same results expected. A last run names a file
// that is not there.
QString writeFile(QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// A file that cannot be opened reads as empty, which differs from the non-empty text compared
// below and so fails the check.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(IniBatch, TheNamedFileIsAppliedAndLeftUntouched) {
    QTemporaryDir dir;
    const QByteArray ini("[Main]\nNoSuchKey=1\n[Comment]\nfree\n");
    const QString iniPath = writeFile(dir, "my.ini", ini);
    const QString program = writeFile(dir, "p.qmx", "12 7");
    // The time is kept as well as the bytes, because a rewrite with equal content would pass a
    // comparison of bytes alone.
    const QDateTime before = QFileInfo(iniPath).lastModified();
    for (bool viaEnvironment : {false, true}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        QStringList args{QStringLiteral("--batch")};
        if (viaEnvironment)
            env.insert(QStringLiteral("TOVEXE_INI"), iniPath);
        else
            args << QStringLiteral("--ini") << iniPath;
        args << program;
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("TOVEXE_BIN"), args);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // The unknown key of the file is reported, and the run goes on.
        EXPECT_TRUE(out.startsWith(QStringLiteral("QMX.INI  NoSuchKey \n"))) << out.toStdString();
        EXPECT_TRUE(out.endsWith(QStringLiteral(" 7 \n"))) << out.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << viaEnvironment;
        EXPECT_EQ(readFile(iniPath), ini);
        EXPECT_EQ(QFileInfo(iniPath).lastModified(), before);
    }
    // A file that does not exist is not made.
    QProcess p;
    const QString none = dir.filePath(QStringLiteral("none.ini"));
    p.start(qEnvironmentVariable("TOVEXE_BIN"), {QStringLiteral("--batch"), QStringLiteral("--ini"), none, program});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    // The whole output is compared here, so a report about the absent file would fail the test.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral(" 7 \n"));
    EXPECT_FALSE(QFileInfo::exists(none));
}

}  // namespace
