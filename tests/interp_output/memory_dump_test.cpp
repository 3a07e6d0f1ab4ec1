// The memory dump: banks, record formats (recorded text byte for byte), destinations,
// errors, and the data-record menu items.
#include "interp/data_record.h"
#include "support/test_bench.h"
#include "text/data_text_box.h"
#include <QFile>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {
// Gives an empty text when nothing was printed, so a missing line fails its comparison instead of
// reading past the list.
QString firstLine(const RunResult& r) { return r.printed.isEmpty() ? QString() : r.printed.first(); }
QString sp(int n) { return QString(n, u' '); }

// The middle value is negative and has a fraction, so sign and decimal point show up between two
// plain whole numbers.
void setN(Workbench& wb) {
    wb.m.MmryN[1] = 1;
    wb.m.MmryN[2] = -2.5;
    wb.m.MmryN[3] = 3;
}
}  // namespace

// No format is set here, so the run uses the MDtRc the bench starts with.
TEST(MemoryDump, DefaultFormatPrintsAndRecordsWithoutDestination) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.m.MmryN[1] = 1;
    wb.m.MmryN[2] = 2;
    wb.m.MmryN[3] = 3;
    RunResult r = bench.run(QStringLiteral("1P3*N E"));
    EXPECT_EQ(r.stopSw, 0);
    EXPECT_EQ(r.printed, QStringList({" N1 1", " N2 2", " N3 3"}));
    // An entry is padded to 39 characters ("   N1 1" is 7, plus 32) and followed by a blank, so
    // two entries of 40 fill the 80-character line and N3 goes to the next one.
    const QString e1 = QStringLiteral("   N1 1") + sp(32), e2 = QStringLiteral("   N2 2") + sp(32),
                  e3 = QStringLiteral("   N3 3") + sp(32);
    EXPECT_EQ(wb.f.QmxDt, e1 + " " + e2 + " \r\n" + e3 + " \r\n0[Sec]\r\n");
    EXPECT_EQ(wb.f.QmxDtSave, 0);          // "Z": kept in the record only
    EXPECT_FALSE(wb.f.BxTxD->isVisible());
    EXPECT_EQ(wb.f.PrntPtX, 4);
}

TEST(MemoryDump, RecordFormatsByteForByte) {
    // The record is a QString because it is joined from pieces with counted blanks.
    struct Case { const char* format; const char* program; QString record; };
    // In the "#L" row M1 to M3 hold 0, 12 and 345. Joined without leading zeros they give "
    // 12345", and the seventh item, 4, cuts after " 123", which leaves "45" for the next line. In
    // the D row 12.05125 is 12 degrees, 0.05125 * 60 = 3.075 minutes and 0.075 * 60 = 4.5 seconds.
    // With "0" as the last item no record is kept at all.
    const Case cases[] = {
        {"MN,0,80,D,RS,L,0,Z", "1P3*N E",
         "   N1 1" + sp(32) + " " + "   N2 -2.5" + sp(29) + " \r\n" + "   N3 3" + sp(32) + " \r\n0[Sec]\r\n"},
        // Zeros between label and value; a negative value's sign moves into the label.
        {"N,0,30,12,LZ,+,0,Z", "1P3*N E", "   1 000001   2 -002.5   3 000003\r\n0[Sec]\r\n"},
        // A comma form starts the record with "F1"; the last comma of a line becomes a blank.
        {"MN=,C,20,10,LS,L,0,Z", "1P3*N E", "F1\r\n   N1 = 1,   N2 = -2.5 \r\n   N3 = 3 \r\n0[Sec]\r\n"},
        {"0,0,10,5,RS,+L,0,Z", "1P3*N E", "1   -2.53 \r\n  \r\n0[Sec]\r\n"},
        // Leading zeros removed, the first record-length characters a line of their own.
        {"0,0,10,3,RS,#L,4,Z", "1P3*M E", " 123\r\n45\r\n0[Sec]\r\n"},
        {"N,D,80,D,RS,L,0,Z", "4P1*N E", "   4    12゜ 3′ 4.50000000″" + sp(10) + " \r\n0[Sec]\r\n"},
        {"MN,0,20,D,RS,L,0,Z", "1P1*J E", "   J1 ab" + sp(11) + " \r\n0[Sec]\r\n"},
        {"MN,0,80,D,RS,L,0,0", "1P3*N E", ""},
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        setN(wb);
        wb.m.MmryN[4] = 12.05125;
        wb.m.MmryM[1] = 0;
        wb.m.MmryM[2] = 12;
        wb.m.MmryM[3] = 345;
        wb.m.MmryJ[1] = QStringLiteral("ab");
        // Written straight into the settings, so these rows test the dump and not the "#MDtRc"
        // command.
        wb.settings.cur.MDtRc = QString::fromLatin1(c.format);
        RunResult r = bench.run(QString::fromLatin1(c.program));
        EXPECT_EQ(r.stopSw, 0) << c.format;
        EXPECT_EQ(wb.f.QmxDt, c.record) << c.format;
    }
}

// One bench serves all rows, so the memories filled here must outlast each run.
TEST(MemoryDump, BanksShowTheirValues) {
    TestBench bench;
    Workbench& wb = bench.wb();
    const long double one = 1.0L;
    // An entry of this bank takes 10 bytes, so offset 10 is X1. Just 10 bytes are copied because
    // an x86 long double is an 80-bit number padded to a larger size. The dump shows the highest
    // byte first: 3FFF is sign and exponent of 1.0, and 8000000000000000 is its mantissa.
    std::memcpy(reinterpret_cast<uint8_t*>(wb.m.MmryXD.data()) + 10, &one, 10);
    wb.m.MmryX[2] = 0.25;
    wb.settings.cur.MmryA[5] = QStringLiteral("run me");
    struct Case { const char* program; QStringList lines; };
    // The number before P is the first entry and the one after it is a count. The banks t and S
    // show the running program itself: "1P2*t E" starts with "1" and "P", codes 0031 and 0050, and
    // "2P4*S E" shows its characters 2 to 5. In the last row the label stands after the dump and
    // is still found; its value 9 is the position of the last character of ":L3".
    const Case cases[] = {
        {"1P2*t E", {" t1 0031", " t2 0050"}},
        {"1P1*X E", {" X1 3FFF8000000000000000"}},
        {"2P1*x E", {" x2 0.25"}},
        {"5P1*A E", {" A5 run me"}},
        {"2P4*S E", {"P4*S"}},
        {"3P1*l :L3 E", {" L3 9"}},   // the label table, shown under "L"
    };
    for (const Case& c : cases) {
        RunResult r = bench.run(QString::fromLatin1(c.program));
        EXPECT_EQ(r.stopSw, 0) << c.program;
        EXPECT_EQ(r.printed, c.lines) << c.program;
    }
}

TEST(MemoryDump, Errors) {
    struct Case { const char* program; const char* line; };
    // The underscore marks the number at fault. 2050P2*N starts on the last N but would need 2051,
    // so it stands after P; 2051P1*N already starts too high, so it stands before. The banks S and
    // t count from 1, so 0 is refused, and 99 characters run past the end of the short program.
    const Case cases[] = {
        {"-1P1*N", "X P*N  0 <= X "},
        {"1P0*N", "PX*N  1 <= X "},
        {"2050P2*N", "P_*  Extent Over   NX  0 <= X <= 2050 "},
        {"2051P1*N", "_P *  Extent Over   NX  0 <= X <= 2050 "},
        {"30000P1*M", "_P *M  Extent Over "},
        {"24000P2*M", "P_*M  Extent Over "},
        {"1P10001*L", "P_*  Extent Over  :LX  0 <= X <= 10000 "},
        {"1P1*Q", "P_ _ _ "},
        {"0P1*S", "_P*S  Extent Over "},
        {"1P99*S", "P_*S  Extent Over "},
        {"0P1*t", "_P*t  Extent Over "},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(QString::fromUtf8(c.program));
        EXPECT_EQ(r.stopSw, 10000) << c.program;
        EXPECT_EQ(firstLine(r), QString::fromUtf8(c.line)) << c.program;
    }
    TestBench bench;
    // An incomplete format is put directly into the settings, which shows that the dump checks the
    // format itself when it is used.
    bench.wb().settings.cur.MDtRc = QStringLiteral("MN,0,80");
    RunResult r = bench.run(QStringLiteral("1P1*N"));
    EXPECT_EQ(r.stopSw, 10000);
    EXPECT_TRUE(firstLine(r).startsWith(QStringLiteral("MDtRc  None ,"))) << firstLine(r).toStdString();
}

// The destination is the last item of the format. Every round has a new bench, but all share one
// folder.
TEST(MemoryDump, Destinations) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    struct Case { const char* dest; };
    for (const char* dest : {"P", "M", "M+", "T", "T+", "F", "MF", "TF"}) {
        TestBench bench;
        Workbench& wb = bench.wb();
        setN(wb);
        wb.settings.cur.TmpDr = tmp.path();
        // Old text in the memory, and in the data box below, tells replacing from adding.
        wb.m.TxtM[1] = QStringLiteral("old|");
        wb.f.BxTxD->setText(QStringLiteral("data"));
        wb.settings.cur.MDtRc = QStringLiteral("N,C,80,D,RS,L,0,") + QString::fromLatin1(dest);
        RunResult r = bench.run(QStringLiteral("1P2*N E"));
        const QString d = QString::fromLatin1(dest);
        const QString rec = wb.f.QmxDt;
        // With C as the second item the record opens with a line "F1". It is 4 characters long
        // with its line end, and the M+ check relies on that.
        ASSERT_TRUE(rec.startsWith(QStringLiteral("F1\r\n"))) << dest;
        if (d == u"P") {
            EXPECT_EQ(r.printed.last(), rec);
        }
        if (d == u"M" || d == u"MF") {
            // M replaces the old text and also gives the text memory a file name.
            EXPECT_EQ(wb.m.TxtM[1], rec) << dest;
            EXPECT_EQ(wb.m.TxtMF[1], QStringLiteral("M1Dt.TXT"));
        }
        if (d == u"M+")
            EXPECT_EQ(wb.m.TxtM[1], QStringLiteral("old|") + rec.mid(4));
        if (d == u"T" || d == u"TF") {
            EXPECT_EQ(dataText(wb), rec) << dest;
            EXPECT_TRUE(wb.f.BxTxD->isVisible());
        }
        if (d == u"T+")
            EXPECT_EQ(dataText(wb), QStringLiteral("data") + rec);
        QFile file(tmp.filePath(QStringLiteral("MmDtTmp.TXT")));
        // F, MF and TF all write the file. The other destinations must leave none behind.
        const bool saved = d.endsWith(u'F');
        EXPECT_EQ(file.exists(), saved) << dest;
        if (saved) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The file is opened without text mode, so the CR LF pairs are compared as they were
            // written.
            EXPECT_EQ(file.readAll(), rec.toLatin1());
            EXPECT_EQ(r.status, tmp.path() + QStringLiteral("/MmDtTmp.TXT   MemoryData Save"));
            file.close();
            // Removed so that the next round does not find a file left by this one.
            file.remove();
        }
        // The flag is 0 once the record was written to the file and 1 while it was only printed or
        // put in a text.
        EXPECT_EQ(wb.f.QmxDtSave, saved ? 0 : 1) << dest;
    }
}

TEST(MemoryDump, SaveFailureIsReportedAndRunGoesOn) {
    TestBench bench;
    Workbench& wb = bench.wb();
    setN(wb);
    wb.settings.cur.TmpDr = QStringLiteral("/nonexistent/folder");
    wb.settings.cur.MDtRc = QStringLiteral("MN,0,80,D,RS,L,0,F");
    // The 5 after the dump shows that the run goes on: a failed save changes the status but does
    // not stop the program.
    RunResult r = bench.run(QStringLiteral("1P1*N 5"));
    EXPECT_EQ(r.stopSw, 0);
    EXPECT_EQ(r.printed.last(), QStringLiteral(" 5 "));
    EXPECT_EQ(r.status, QStringLiteral("None File"));
}

TEST(DataRecordMenu, ItemsShowTheRecordOrNoneData) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // No dump has run yet, so there is no record to show.
    DtDTxtBoxRc(wb);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("None Data"));
    setN(wb);
    wb.settings.cur.MDtRc = QStringLiteral("MN,0,80,D,RS,L,0,T");
    bench.run(QStringLiteral("1P3*N E"));
    const QString rec = wb.f.QmxDt;
    ASSERT_FALSE(rec.isEmpty());
    // The dump with T has already filled and opened the box. Emptying and hiding it proves that
    // the menu item brings the text back from the kept record.
    wb.f.BxTxD->setText(QString());
    wb.f.BxTxD->setVisible(false);
    DtDTxtBoxRc(wb);
    EXPECT_EQ(dataText(wb), rec);
    EXPECT_TRUE(wb.f.BxTxD->isVisible());
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("DtTxtBx   MemoryData Record"));
    DtClpBRc(wb);
    EXPECT_EQ(bench.fakes().clipboard.text(), rec);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Clipboard  Data Record"));
    // Refused while a run is active and not halted.
    wb.f.PgON = 1;
    DtClpBRc(wb);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program End Need"));
    EXPECT_EQ(wb.f.Lbl[4].text(), QStringLiteral("Program End Need"));
}

// The record file has a fixed name, so it is written only in a folder no other user can
// write, never through a link planted at its name, and with mode 0600.
TEST(MemoryDump, RecordFileOnlyInAPrivateFolder) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    const QString victim = d.filePath(QStringLiteral("victim.txt"));
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    ASSERT_TRUE(d.mkdir(QStringLiteral("shared")) && d.mkdir(QStringLiteral("private")) && d.mkdir(QStringLiteral("linked")));
    // Mode 01777 lets everybody write but keeps the sticky bit, as /tmp usually does. The sticky
    // bit must not make the folder acceptable.
    ASSERT_EQ(::chmod(QFile::encodeName(d.filePath(QStringLiteral("shared"))).constData(), 01777), 0);
    // This folder is not open to others, so its refusal comes from the link alone.
    ASSERT_TRUE(QFile::link(victim, d.filePath(QStringLiteral("linked/MmDtTmp.TXT"))));
    ASSERT_TRUE(QFile::link(victim, d.filePath(QStringLiteral("shared/MmDtTmp.TXT"))));
    auto save = [](const QString& folder) {
        TestBench bench;
        Workbench& wb = bench.wb();
        setN(wb);
        wb.settings.cur.TmpDr = folder;
        wb.settings.cur.MDtRc = QStringLiteral("MN,0,80,D,RS,L,0,F");
        return bench.run(QStringLiteral("1P1*N 5"));
    };
    for (const char* folder : {"shared", "linked"}) {
        const RunResult r = save(d.filePath(QString::fromLatin1(folder)));
        EXPECT_EQ(r.status, QStringLiteral("None File")) << folder;
        EXPECT_EQ(r.stopSw, 0) << folder;
        // The link must still be there: the save neither follows it nor replaces it.
        EXPECT_TRUE(QFileInfo(d.filePath(QString::fromLatin1(folder) + QStringLiteral("/MmDtTmp.TXT"))).isSymLink());
    }
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
    // Written in a private folder, readable by this user only.
    const RunResult r = save(d.filePath(QStringLiteral("private")));
    EXPECT_TRUE(r.status.endsWith(QStringLiteral("MemoryData Save"))) << r.status.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(d.filePath(QStringLiteral("private/MmDtTmp.TXT"))).constData(), &st), 0);
    // The mask drops the file type bits. The comparison is exact, so any access for group or
    // others fails.
    EXPECT_EQ(st.st_mode & 0777, mode_t(0600));
}
