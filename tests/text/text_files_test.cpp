// Text files through the J words: byte-identical round trips in every encoding and line-end
// style, edited texts keeping their encoding (or noted as UTF-8), and bad input that changes
// nothing.
#include "support/test_bench.h"
#include "core/text_file.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct Files : ::testing::Test {
    QTemporaryDir dir;
    TestBench bench;
    Workbench& wb = bench.wb();
    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Runs the program with J12 = from and J13 = to.
    RunResult run(const QString& program, const QString& from, const QString& to = QString()) {
        wb.m.MmryJ[12] = from;
        wb.m.MmryJ[13] = to;
        return bench.run(program);
    }
};

QByteArray withEnds(QByteArray text, const char* end) {
    text.replace("\n", end);
    return text;
}
}  // namespace

TEST_F(Files, RoundTripsAreByteIdentical) {
    // windows-31j: 0x8790 and 0xED40 have twins (0x81E0, 0xFA5C); 0xB1 is half-width kana.
    const QByteArray sjis("ab\x87\x90\xED\x40\xB1\nrow 2\n\x82\xA0\n", 16);
    const QByteArray utf8 = QString::fromUtf16(u"ab\u3042\U0001F600\nrow 2\n\u00E9\n").toUtf8();
    QByteArray utf16("\xFF\xFE", 2);
    const QString u16 = QString::fromUtf16(u"x\u3042\nrow 2\n");
    utf16.append(reinterpret_cast<const char*>(u16.utf16()), u16.size() * 2);
    struct Encoding { const char* name; QByteArray bytes; };
    const Encoding encodings[] = {
        {"utf8", utf8}, {"utf8 bom", "\xEF\xBB\xBF" + utf8}, {"utf16le", utf16}, {"windows-31j", sjis},
    };
    for (const Encoding& e : encodings) {
        for (const char* end : {"\r\n", "\n", "\r"}) {
            const QByteArray bytes = e.name == std::string("utf16le") ? e.bytes : withEnds(e.bytes, end);
            write(QStringLiteral("in.txt"), bytes);
            // Through a text memory and through the data text box.
            for (const char* program : {"%JFL12T1 %JFS13T1 ", "%JFL12DT %JFS13DT "}) {
                QFile::remove(path(QStringLiteral("out.txt")));
                RunResult r = run(QString::fromLatin1(program), path(QStringLiteral("in.txt")),
                                  path(QStringLiteral("out.txt")));
                EXPECT_EQ(r.stopSw, 0) << e.name << program << r.transcript().toStdString();
                EXPECT_EQ(read(QStringLiteral("out.txt")), bytes) << e.name << " " << program;
            }
            // The memory holds CR LF line ends whatever the file had.
            EXPECT_FALSE(wb.m.TxtM[1].contains(QRegularExpression(QStringLiteral("\r(?!\n)|(?<!\r)\n")))) << e.name;
            if (e.name == std::string("utf16le"))
                break;
        }
    }
}

TEST_F(Files, EditedTextsKeepTheirEncodingOrAreNotedAsUtf8) {
    write(QStringLiteral("in.txt"), QByteArray("ab\x87\x90\nc\n", 7));
    run(QStringLiteral("%JFL12T1 "), path(QStringLiteral("in.txt")));
    // Edited: still windows-31j with LF ends; the twin code becomes the standard one.
    wb.m.TxtM[1] += QString::fromUtf16(u"\u3042\r\n");
    RunResult r = run(QStringLiteral("%JFS12T1 "), path(QStringLiteral("in.txt")));
    EXPECT_EQ(read(QStringLiteral("in.txt")), QByteArray("ab\x81\xE0\nc\n\x82\xA0\n", 10));
    EXPECT_EQ(r.status, QStringLiteral("[TxtM1] ") + path(QStringLiteral("in.txt")) + QStringLiteral(" Save"));
    // A character windows-31j lacks: written as UTF-8, with the note, and remembered so.
    wb.m.TxtM[1] += QString::fromUtf16(u"\u00E9");
    r = run(QStringLiteral("%JFS12T1 "), path(QStringLiteral("in.txt")));
    EXPECT_EQ(read(QStringLiteral("in.txt")), QString::fromUtf16(u"ab\u2252\nc\n\u3042\n\u00E9").toUtf8());
    EXPECT_TRUE(r.status.endsWith(QStringLiteral(" Save  (UTF-8)"))) << r.status.toStdString();
    EXPECT_EQ(wb.m.TxtMFmt[1].encoding, TextEncoding::Utf8);
    // Mixed line ends become CR LF once edited; unedited they stay as read.
    write(QStringLiteral("mixed.txt"), "a\r\nb\nc\rd");
    run(QStringLiteral("%JFL12T2 %JFS13T2 "), path(QStringLiteral("mixed.txt")), path(QStringLiteral("same.txt")));
    EXPECT_EQ(read(QStringLiteral("same.txt")), QByteArray("a\r\nb\nc\rd"));
    wb.m.TxtM[2] += QStringLiteral("e");
    run(QStringLiteral("%JFS12T2 "), path(QStringLiteral("mixed.txt")));
    EXPECT_EQ(read(QStringLiteral("mixed.txt")), QByteArray("a\r\nb\r\nc\r\nde"));
    // A new text: UTF-8 with CR LF.
    wb.m.TxtM[3] = QStringLiteral("x\r\n\u3042");
    run(QStringLiteral("%JFS12T3 "), path(QStringLiteral("new.txt")));
    EXPECT_EQ(read(QStringLiteral("new.txt")), QString::fromUtf16(u"x\r\n\u3042").toUtf8());
}

TEST_F(Files, BadInputChangesNothing) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_EQ(mkfifo(path(QStringLiteral("fifo")).toLocal8Bit().constData(), 0600), 0);
    write(QStringLiteral("png"), QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    write(QStringLiteral("latin1"), "caf\xE9");
    write(QStringLiteral("cut-utf8"), "abc\xE3\x81");
    write(QStringLiteral("cut-sjis"), "abc\x82");
    write(QStringLiteral("odd-utf16"), QByteArray("\xFF\xFE" "a\0b", 5));
    struct Case { const char* name; const char* first; };   // first: the error line, or the status
    const Case cases[] = {
        {"png", "標準のTextFileでない"},
        {"latin1", "標準のTextFileでない"},
        {"cut-utf8", "標準のTextFileでない"},
        {"cut-sjis", "標準のTextFileでない"},
        {"odd-utf16", "標準のTextFileでない"},
        {"folder", nullptr},
        {"fifo", nullptr},
        {"missing", nullptr},
    };
    for (const Case& c : cases) {
        for (const char* program : {"%JFL12T1 ", "%JFL12DT "}) {
            wb.m.TxtM[1] = QStringLiteral("kept");
            wb.m.TxtMF[1] = QStringLiteral("kept.txt");
            wb.f.dirs.TxtMFDr = QStringLiteral("/kept/");
            wb.f.BxTxD->setText(QStringLiteral("data"));
            wb.f.DtFNm = QStringLiteral("d.txt");
            RunResult r = run(QString::fromLatin1(program), path(QString::fromLatin1(c.name)));
            if (c.first) {
                ASSERT_FALSE(r.printed.isEmpty()) << c.name;
                EXPECT_TRUE(r.printed[0].startsWith(QString::fromUtf8(c.first))) << c.name << r.printed[0].toStdString();
                EXPECT_EQ(r.stopSw, 10000) << c.name;
            } else {
                EXPECT_EQ(r.stopSw, 0) << c.name;   // tmp 0, the run goes on
                EXPECT_EQ(r.tmp, 0) << c.name;
                EXPECT_EQ(r.status, QStringLiteral("None File")) << c.name;
            }
            EXPECT_EQ(wb.m.TxtM[1], QStringLiteral("kept")) << c.name;
            EXPECT_EQ(wb.m.TxtMF[1], QStringLiteral("kept.txt")) << c.name;
            EXPECT_EQ(wb.f.dirs.TxtMFDr, QStringLiteral("/kept/")) << c.name;
            EXPECT_EQ(wb.f.BxTxD->text(), QStringLiteral("data")) << c.name;
            EXPECT_EQ(wb.f.DtFNm, QStringLiteral("d.txt")) << c.name;
        }
    }
    // An empty file is an empty text.
    write(QStringLiteral("empty"), QByteArray());
    RunResult r = run(QStringLiteral("%JFL12T1 "), path(QStringLiteral("empty")));
    EXPECT_EQ(r.status, QStringLiteral("0[B]"));
    EXPECT_EQ(wb.m.TxtM[1], QString());
}

TEST_F(Files, SavesThatCannotBeWrittenLeaveTheOldFile) {
    write(QStringLiteral("plain"), "old");
    wb.m.TxtM[1] = QStringLiteral("new");
    wb.m.BnryM[1] = Module::BinaryMemory{QByteArray("bin"), 3, 1, QString()};
    wb.f.BxTxD->setText(QStringLiteral("data"));
    // Below a regular file, in /proc, a folder: tmp = 0 and "None File", also as root.
    for (const QString& target : {path(QStringLiteral("plain/x.txt")), QStringLiteral("/proc/tovexe-test.txt"),
                                  dir.path()}) {
        for (const char* program : {"%JFS12T1 ", "%JFS12B1 ", "%JFS12DT "}) {
            RunResult r = run(QString::fromLatin1(program), target);
            EXPECT_EQ(r.stopSw, 0) << target.toStdString() << program;
            EXPECT_EQ(r.tmp, 0) << target.toStdString() << program;
            EXPECT_EQ(r.status, QStringLiteral("None File")) << target.toStdString() << program;
        }
    }
    EXPECT_EQ(read(QStringLiteral("plain")), QByteArray("old"));
    EXPECT_TRUE(wb.m.TxtMF[1].isEmpty());
    // A link is written through: it stays a link, its target gets the text.
    write(QStringLiteral("target.txt"), "old");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("target.txt")), path(QStringLiteral("link.txt"))));
    run(QStringLiteral("%JFS12T1 "), path(QStringLiteral("link.txt")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link.txt"))).isSymLink());
    EXPECT_EQ(read(QStringLiteral("target.txt")), QByteArray("new"));
}
