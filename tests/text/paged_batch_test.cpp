// A program longer than three pages of the default page length runs through --batch, in
// both interpreters, as its one-page form does.
#include "text/paged_text.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// With no padding the text is 48 characters. The jumps run forward to L2, back to L1, then on to
// L3, so the values print as 1, 2, 5, 3, 4 and the final ? stops the run with an error.
QByteArray program(int padRows) {
    QByteArray pad;
    for (int i = 0; i < padRows; ++i)
        pad += "; padding row " + QByteArray::number(i) + " " + QByteArray(60, '.') + "\r\n";
    return "1 ' G2 :L1 5 ' G3\r\n" + pad + ":L2 2 ' G1\r\n" + pad + ":L3 3 ' , 4 ' ?\r\n";
}

// Returns the non-empty lines of standard output. If the program does not start, the list is empty
// and the caller's size check fails.
QStringList batch(const QByteArray& text, bool engine) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.qmx"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    // Closing flushes the text to disk before the other process opens it.
    f.close();
    QStringList args{QStringLiteral("--batch")};
    if (engine)
        args << QStringLiteral("--engine");
    args << path;
    QProcess p;
    p.start(qEnvironmentVariable("TOVEXE_BIN"), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
}  // namespace

TEST(PagedBatch, ThreePagesPrintWhatOnePagePrints) {
    const QByteArray three = program(290);
    // 290 rows make 46228 characters: L2 falls on page 2 and L3 on page 3, so each jump crosses a
    // page boundary. Four cuts bound three pages.
    ASSERT_EQ(pageCuts(QString::fromLatin1(three), 20100).size(), 4u);
    for (bool engine : {false, true}) {
        const QStringList one = batch(program(0), engine);
        const QStringList paged = batch(three, engine);
        // Five printed values and the error line.
        ASSERT_GE(one.size(), 6) << engine;
        ASSERT_EQ(paged.size(), one.size()) << engine;
        EXPECT_EQ(paged.mid(0, 5), (QStringList{" 1 ", " 2 ", " 5 ", " 3 ", " 4 "})) << engine;
        // The same lines; only the error position differs.
        EXPECT_EQ(paged.mid(0, paged.size() - 1), one.mid(0, one.size() - 1)) << engine;
        // ErPt counts from 1 over the whole text, not within the page: here 46226.
        EXPECT_TRUE(paged.last().startsWith(QStringLiteral("ErPt=%1  [").arg(three.lastIndexOf('?') + 1))) << engine;
    }
}

TEST(PagedBatch, DataFileHoldsTheWholeDataText) {
    // 8,000 recorded values: a program of four pages and a data text of many.
    QByteArray text;
    for (int i = 0; i < 8000; ++i)
        text += QByteArray::number(100000 + i) + " \" ";
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("p.qmx"));
    const QString data = dir.filePath(QStringLiteral("data.txt"));
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text + "E");
    f.close();
    // Both passes write the same data file, so the second must replace the first's content for the
    // count to hold.
    for (bool engine : {false, true}) {
        QStringList args{QStringLiteral("--batch"), QStringLiteral("--data"), data};
        if (engine)
            args << QStringLiteral("--engine");
        args << program;
        QProcess p;
        p.start(qEnvironmentVariable("TOVEXE_BIN"), args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << engine;
        QFile out(data);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = out.readAll().split('\n');
        ASSERT_EQ(lines.size(), 8000) << engine;
        EXPECT_EQ(lines.first(), "100000\r");
        // CR LF separates the values and does not follow the last one.
        EXPECT_EQ(lines.last(), "107999");
    }
}
