// Copies out of the grid: the selection text in its three forms, the clipboard and TxtM1
// commands with their messages, TxtM1's two forms, and the F6 save to a CSV file.
#include "db/grid_copy.h"
#include "db_window_fixture.h"
#include <gtest/gtest.h>

namespace {
QStringList copySchema() {
    return {
        QStringLiteral("CREATE TABLE c (id INTEGER PRIMARY KEY, a TEXT, b TEXT, n INTEGER)"),
        QStringLiteral("INSERT INTO c VALUES (1, 'x', 'y', 5), (2, 'p,q', 'say \"hi\"', 6), (3, 'l1' || char(13) || 'l2', 'z', 7)"),
        QStringLiteral("CREATE TABLE e (k INTEGER)"),
    };
}

struct CopyBench : DbWindowBench {
    CopyBench() : DbWindowBench(copySchema()) {
        open();
        show(QStringLiteral("c"));
    }
};
}  // namespace

TEST(DbGridCopy, SelectionTextInEachLineMode) {
    CopyBench b;
    // Rows 1-2, columns 1-2 (id, a), selected from the bottom right corner upwards.
    b.select(2, 2, 1, 1);
    const struct { int mode; QString expected; } cases[] = {
        {0, QStringLiteral("1\tx\r2\tp,q")},
        {1, QStringLiteral("1\tx\r\n2\tp,q")},
        {2, QStringLiteral("1,x\r\n2,\"p,q\"")},
    };
    for (const auto& c : cases) {
        setCopyLineMode(b.wb(), c.mode);
        EXPECT_EQ(CpyDBGrd(b.wb()), c.expected) << c.mode;
        EXPECT_EQ(copyLineMode(b.d()), c.mode);
    }
    // The settings line shows the mode and the confirmation.
    setCopyLineMode(b.wb(), 1);
    EXPECT_TRUE(b.d().LMssg2.text().contains(QStringLiteral("改Row")));
    setCopyConfirmation(b.wb(), true);
    EXPECT_TRUE(b.d().LMssg2.text().contains(QStringLiteral("Confirmation")));
    setCopyConfirmation(b.wb(), false);
    EXPECT_FALSE(b.d().LMssg2.text().contains(QStringLiteral("Confirmation")));
    // A CR inside a cell becomes CR LF in modes 1 and 2 (quoted in CSV), and stays in mode 0.
    b.select(3, 2, 3, 3);
    setCopyLineMode(b.wb(), 0);
    EXPECT_EQ(CpyDBGrd(b.wb()), QStringLiteral("l1\rl2\tz"));
    setCopyLineMode(b.wb(), 1);
    EXPECT_EQ(CpyDBGrd(b.wb()), QStringLiteral("l1\r\nl2\tz"));
    setCopyLineMode(b.wb(), 2);
    EXPECT_EQ(CpyDBGrd(b.wb()), QStringLiteral("\"l1\r\nl2\",z"));
    // The current cell is the selection's corner it was.
    EXPECT_EQ(b.d().DBGrd.row, 3);
    EXPECT_EQ(b.d().DBGrd.col, 2);
}

TEST(DbGridCopy, ClipboardAndTxtM1Commands) {
    CopyBench b;
    b.select(1, 2, 2, 3);
    CpyGrdClpBrd(b.wb());
    EXPECT_EQ(b.fakes().clipboard.text(), QStringLiteral("x\ty\rp,q\tsay \"hi\""));
    EXPECT_EQ(b.d().LMssg2.text(), QStringLiteral("Diagram Data  Copy to Clipboard"));
    EXPECT_EQ(b.wb().m.BsySw, 0);
    EXPECT_EQ(b.d().BusyLatch, 0);

    CpyGrdMmry(b.wb());
    EXPECT_EQ(b.wb().m.TxtM[1], QStringLiteral("x\ty\rp,q\tsay \"hi\""));
    EXPECT_EQ(b.wb().m.TxtMF[1], QStringLiteral("M1DB.TXT"));
    EXPECT_EQ(b.d().LMssg2.text(), QStringLiteral("DiagramのData  TxtM1  Copy  ( M1DB.TXT )"));
    b.select(3, 4, 3, 4);
    CpyGrdMmryAdd(b.wb());
    EXPECT_EQ(b.wb().m.TxtM[1], QStringLiteral("x\ty\rp,q\tsay \"hi\"\r\n7"));
    EXPECT_EQ(b.d().LMssg2.text(), QStringLiteral("TxtM1   DiagramData  Add"));

    // A busy window refuses the command and changes nothing.
    b.d().BusyLatch = 1;
    b.fakes().clipboard.setText(QStringLiteral("kept"));
    CpyGrdClpBrd(b.wb());
    EXPECT_EQ(b.fakes().clipboard.text(), QStringLiteral("kept"));
    b.d().BusyLatch = 0;
}

TEST(DbGridCopy, EmptySelectionSaysNoneData) {
    CopyBench b;
    b.show(QStringLiteral("e"));   // no records: no cell to copy
    b.fakes().clipboard.setText(QStringLiteral("old"));
    CpyGrdClpBrd(b.wb());
    EXPECT_EQ(b.fakes().clipboard.text(), QString());
    EXPECT_EQ(b.d().LMssg2.text(), QStringLiteral("Diagram Data  Copy to Clipboard ( None Data )"));
    CpyGrdMmry(b.wb());
    EXPECT_EQ(b.d().LMssg2.text(), QStringLiteral("DiagramのData  TxtM1  Copy  ( M1DB.TXT )   ( None Data )"));
    CpyGrdCSVF(b.wb());
    EXPECT_EQ(b.d().LMssg2.text(), QStringLiteral("None Data"));
    EXPECT_EQ(b.fakes().dialogs.asked().size(), 0u);
}

TEST(DbGridCopy, TxtM1FormsRoundTrip) {
    CopyBench b;
    const QString grid = QStringLiteral("1\tx\r2\ty\r3\tz");
    b.wb().m.TxtM[1] = grid;
    MmryGrdCSVTr(b.wb());
    EXPECT_EQ(b.wb().m.TxtM[1], QStringLiteral("1,x\r\n2,y\r\n3,z"));
    EXPECT_EQ(b.d().LMssg2.text(), QStringLiteral("TxtM1 Data    CSVType Change"));
    MmryCSVGrdTr(b.wb());
    EXPECT_EQ(b.wb().m.TxtM[1], grid);
    EXPECT_EQ(b.d().LMssg2.text(), QStringLiteral("TxtM1 Data    Diagram Type Change"));
    // A comma inside a cell does not survive the round trip: it comes back as a Tab.
    b.wb().m.TxtM[1] = QStringLiteral("a,b\tc");
    MmryGrdCSVTr(b.wb());
    MmryCSVGrdTr(b.wb());
    EXPECT_EQ(b.wb().m.TxtM[1], QStringLiteral("a\tb\tc"));
}

TEST(DbGridCopy, SaveSelectionToCsvFile) {
    CopyBench b;
    const QString out = b.dir.filePath(QStringLiteral("sel.csv"));
    const struct { int row, col, rowSel, colSel; QByteArray bytes; } cases[] = {
        // Every column of two plain rows.
        {1, 1, 1, 4, QByteArray("id,a,b,n\r\n1,x,y,5")},
        // Part of the columns: the header names only those.
        {1, 2, 2, 3, QByteArray("a,b\r\nx,y\r\n\"p,q\",\"say \"\"hi\"\"\"")},
        // A CR inside a cell.
        {3, 4, 3, 2, QByteArray("a,b,n\r\n\"l1\r\nl2\",z,7")},
    };
    for (const auto& c : cases) {
        b.select(c.row, c.col, c.rowSel, c.colSel);
        b.fakes().dialogs.queueSaveFile(out);
        CpyGrdCSVF(b.wb());
        EXPECT_EQ(DbWindowBench::bytesOf(out), c.bytes);
        EXPECT_EQ(b.d().LMssg2.text(), QStringLiteral("Diagram Data   Select ") + out + QStringLiteral(" Save"));
        EXPECT_EQ(b.wb().f.dirs.DBFPth, out);
        EXPECT_EQ(b.wb().f.dirs.DBFOpnNm, QStringLiteral("sel.csv"));
    }
    // Cancel writes nothing and says nothing.
    QFile::remove(out);
    b.fakes().dialogs.queueSaveFile(QString());
    CpyGrdCSVF(b.wb());
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(b.d().LMssg2.text(), QString());
    EXPECT_EQ(b.wb().m.StopSw, 32755);
    // A folder in the way is not replaced; the failure is reported.
    QDir(b.dir.path()).mkdir(QStringLiteral("dirname.csv"));
    b.fakes().dialogs.queueSaveFile(b.dir.filePath(QStringLiteral("dirname.csv")));
    CpyGrdCSVF(b.wb());
    EXPECT_TRUE(QFileInfo(b.dir.filePath(QStringLiteral("dirname.csv"))).isDir());
    EXPECT_EQ(b.d().ErrFlg, 1);
}
