// The batch runner as a user calls it: the tovexe program on a file, its standard output,
// standard error and exit status.
#include "app/start_up.h"
#include "core/private_folder.h"
#include <QProcess>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
struct Outcome {
    int status;
    QString out;
    QString err;
};

Outcome runTovexe(const QStringList& args) {
    QProcess p;
    p.start(qEnvironmentVariable("TOVEXE_BIN"), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString writeProgram(QTemporaryDir& dir, const QByteArray& bytes) {
    QString path = dir.filePath(QStringLiteral("p.qmx"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}
}  // namespace

TEST(Batch, PrintsTranscriptReportsAndExitStatus) {
    QTemporaryDir dir;
    Outcome o = runTovexe({QStringLiteral("--batch"), writeProgram(dir, "12 7")});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, QStringLiteral(" 7 \n"));
    EXPECT_TRUE(o.err.contains(QStringLiteral("PgEnd (VB)  "))) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("s  DLL0  VB2")));

    o = runTovexe({QStringLiteral("--batch"), writeProgram(dir, "1 ? 2")});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, QStringLiteral("? [003F] (3F)   Non Code \nErPt=3  [EXE]\n"));
}

TEST(Batch, LineEndsAndEncodings) {
    QTemporaryDir dir;
    // LF line ends and a comment: the comment ends at the line end.
    Outcome o = runTovexe({QStringLiteral("--batch"), writeProgram(dir, "1 ; note\n2 '\n")});
    EXPECT_EQ(o.out, QStringLiteral(" 2 \n 2 \n"));
    // windows-31j text: "あ" is no command.
    o = runTovexe({QStringLiteral("--batch"), writeProgram(dir, "1 \x82\xA0")});
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(o.out.startsWith(QStringLiteral("あ [3042] (82A0)   Non Code"))) << o.out.toStdString();
}

TEST(Batch, UsageAndFileErrors) {
    EXPECT_EQ(runTovexe({QStringLiteral("--batch")}).status, 2);
    EXPECT_EQ(runTovexe({QStringLiteral("--batch"), QStringLiteral("/nonexistent/x.qmx")}).status, 2);
    EXPECT_EQ(runTovexe({QStringLiteral("--bogus-option")}).status, 2);
    Outcome v = runTovexe({QStringLiteral("--version")});
    EXPECT_EQ(v.status, 0);
    EXPECT_TRUE(v.out.startsWith(QStringLiteral("tovexe ")));
}

TEST(Batch, SavesPictureAndDataText) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const QString data = dir.filePath(QStringLiteral("out.txt"));
    Outcome o = runTovexe({QStringLiteral("--batch"), QStringLiteral("--png"), png, QStringLiteral("--data"), data,
                           writeProgram(dir, "3")});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(QFile::exists(png));
    EXPECT_TRUE(QFile::exists(data));
}

TEST(StartUp, PrivateTemporaryFolder) {
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", home.path().toUtf8());
    const QString dir = defaultTempFolder();
    qunsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(dir, home.filePath(QStringLiteral("tovexe")));
    EXPECT_EQ(QFile::permissions(dir) & 0x0077, QFileDevice::Permissions());   // nothing for group and others
}

// --png and --data never replace what is not a regular file: exit 2 with a message.
TEST(Batch, OutputFilesMustBeRegularFiles) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const char* option : {"--data", "--png"}) {
        const Outcome o = runTovexe({QStringLiteral("--batch"), QString::fromLatin1(option), fifo, writeProgram(dir, "3")});
        EXPECT_EQ(o.status, 2) << option;
        EXPECT_TRUE(o.err.contains(QStringLiteral("cannot write"))) << o.err.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << option;
    }
}

// A program file that is a device, a FIFO or a folder, or longer than the longest program
// text, is a file error (exit 2, with a message) instead of a read without end.
TEST(Batch, ProgramFileMustBeARegularFileOfProgramSize) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir.filePath(QStringLiteral("huge.qmx"));   // sparse: takes no disk space
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(4) * (qint64(1) << 27) + 1));   // more bytes than 2^27 characters take
    }
    for (const QString& file : {QStringLiteral("/dev/zero"), fifo, dir.path(), huge}) {
        const Outcome o = runTovexe({QStringLiteral("--batch"), file});
        EXPECT_EQ(o.status, 2) << file.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("tovexe: cannot read ") + file)) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty());
    }
}

// A printed text with line ends prints as separate lines, without carriage returns.
TEST(Batch, PrintedLineEndsBecomeSeparateLines) {
    QTemporaryDir dir;
    const Outcome o = runTovexe({QStringLiteral("--batch"), writeProgram(dir, "5j[a\r\nb] 5J' 6j[c\rd\ne] 6J'")});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_FALSE(o.out.contains(u'\r'));
    EXPECT_TRUE(o.out.startsWith(QStringLiteral("a\nb\n"))) << o.out.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral("\nc\nd\ne\n"))) << o.out.toStdString();
}

// --data writes the whole data text (the box and what lies beyond its page), in order.
TEST(Batch, DataFileHoldsTheWholeDataText) {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data.txt"));
    const Outcome o = runTovexe({QStringLiteral("--batch"), QStringLiteral("--data"), data,
                                 writeProgram(dir, "1000#TxtEx #MDtRc[MN,0,80,D,RS,L,0,T] 1P300*N")});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_GT(text.size(), 10000);
    qsizetype at = 0;
    for (int n = 1; n <= 300; ++n) {
        const qsizetype next = text.indexOf(QStringLiteral(" N%1 ").arg(n), at);
        ASSERT_GE(next, at) << "N" << n;
        at = next;
    }
}

// --verbose: the texts of Lbl2 and Lbl4 go to standard error as they are shown, one line
// each, and the run report stays the last line.
TEST(Batch, VerboseShowsStatusTexts) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const QString program = writeProgram(dir, "0j[" + missing.toUtf8() + "] %JFD0 5");
    const Outcome quiet = runTovexe({QStringLiteral("--batch"), program});
    QTemporaryDir other;
    EXPECT_FALSE(quiet.err.contains(QStringLiteral("None File")));
    const struct { QStringList options; QStringList shown; } cases[] = {
        {{QStringLiteral("--verbose"), program}, {missing, QStringLiteral("None File")}},
        {{QStringLiteral("--verbose"), QStringLiteral("--engine"), writeProgram(other, "1E308 D")},
         {QStringLiteral(" +- 10^+308 < tmp(DLL)")}},
    };
    for (const auto& c : cases) {
        const Outcome o = runTovexe(QStringList{QStringLiteral("--batch")} + c.options);
        EXPECT_EQ(o.status, 0) << o.err.toStdString();
        QStringList lines = o.err.split(u'\n', Qt::SkipEmptyParts);
        lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("QStandardPaths:")); });
        ASSERT_EQ(lines.size(), c.shown.size() + 1) << o.err.toStdString();
        EXPECT_EQ(lines.mid(0, c.shown.size()), c.shown);
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("PgEnd ("))) << o.err.toStdString();
    }
}
