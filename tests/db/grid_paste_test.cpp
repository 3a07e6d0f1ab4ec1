// Pasting into the grid: cells written back by record identity in one transaction and read
// back through a second connection, the confirmation, sources that change the grid only, a
// sorted grid, and texts that must be refused or stored as they are.
#include "db/grid_paste.h"
#include "db_window_fixture.h"
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
QStringList pasteSchema() {
    return {
        QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY, n INTEGER, m BIGINT, s TEXT)"),
        QStringLiteral("INSERT INTO p VALUES (1, 10, 100, 'a'), (2, 20, 200, 'b'), (3, 30, 300, 'c'), (4, 40, 400, 'd')"),
    };
}

struct PasteBench : DbWindowBench {
    PasteBench() : DbWindowBench(pasteSchema()) {
        d().GrdCpyCnfrm = 0;
        open();
        show(QStringLiteral("p"));
    }
    void clip(const QString& text) { fakes().clipboard.setText(text); }
    // The table as "id|n|m|s" rows, read through a connection of its own.
    QStringList rows() {
        QString error;
        auto c = DbConnection::openSqlite(path, error);
        QSqlQuery q = c->newQuery();
        c->exec(q, QStringLiteral("SELECT id, n, m, s FROM p ORDER BY id"), {}, error);
        QStringList out;
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join(u'|');
        return out;
    }
};
}  // namespace

TEST(DbGridPaste, CellsOfTheText) {
    const struct { const char* text; std::vector<std::vector<QString>> cells; } cases[] = {
        {"a\tb\r\nc\td", {{"a", "b"}, {"c", "d"}}},
        {"a\tb\nc\td\n", {{"a", "b"}, {"c", "d"}}},
        {"a\rb\r\n", {{"a"}, {"b"}}},
        {"\t", {{"", ""}}},
        {"a\r\n\r\nb", {{"a"}, {""}, {"b"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pastedCells(QString::fromUtf8(c.text)), c.cells) << c.text;
}

TEST(DbGridPaste, ClipboardWrittenIntoTheRecords) {
    PasteBench b;
    // Rows 2-3, columns m and s, selected upwards; the text has a cell and a row too many.
    b.select(3, 3, 2, 4);
    b.clip(QStringLiteral("21\tbb\textra\n31\t'); DROP TABLE p; --\nbeyond"));
    CpyClpBrdGrdRcrd(b.wb());
    EXPECT_EQ(b.d().LMssg2.text(), QStringLiteral("Diagram   Copy from Clipboard  ( & FileRecord )"));
    EXPECT_EQ(b.rows(), (QStringList{"1|10|100|a", "2|20|21|bb", "3|30|31|'); DROP TABLE p; --", "4|40|400|d"}));
    EXPECT_EQ(b.d().DBGrd.cellText(3, 4), QStringLiteral("'); DROP TABLE p; --"));
    EXPECT_EQ(b.wb().m.BsySw, 0);
    // Fewer cells than the selection: the cells the text does not reach keep their values.
    b.select(1, 2, 2, 4);
    b.clip(QStringLiteral("11"));
    CpyClpBrdGrdRcrd(b.wb());
    EXPECT_EQ(b.rows().mid(0, 2), (QStringList{"1|11|100|a", "2|20|21|bb"}));
    // TxtM1, with a 1 MB cell; "" into an integer column stores 0; 2^53 + 1 stays exact.
    const QString big(1 << 20, u'x');
    b.wb().m.TxtM[1] = QStringLiteral("\t9007199254740993\t") + big;
    b.select(4, 2, 4, 4);
    CpyMmryGrd(b.wb());
    EXPECT_EQ(b.d().LMssg2.text(), QStringLiteral("TxtM1から Diagram  Copy  ( & FileRecord )"));
    EXPECT_EQ(b.rows().last(), QStringLiteral("4|0|9007199254740993|") + big);
    // An empty text.
    b.clip(QString());
    CpyClpBrdGrdRcrd(b.wb());
    EXPECT_EQ(b.d().LMssg2.text(), QStringLiteral("Diagram   Copy from Clipboard  ( None Data )"));
}

TEST(DbGridPaste, ARefusedValueWritesNothing) {
    PasteBench b;
    const QStringList before = b.rows();
    const QByteArray bytes = DbWindowBench::bytesOf(b.path);
    // Into n and m (both integer), rows 1-2: one bad cell refuses the whole paste.
    for (const char* text : {"5\tabc", "5\t6\r\n1.5\t7", "1\t99999999999999999999"}) {
        b.open();
        b.show(QStringLiteral("p"));
        b.d().ErrFlg = 0;
        b.select(1, 2, 2, 3);
        b.clip(QString::fromUtf8(text));
        CpyClpBrdGrdRcrd(b.wb());
        EXPECT_EQ(b.rows(), before) << text;
        EXPECT_EQ(b.d().ErrFlg, 1) << text;
    }
    EXPECT_EQ(DbWindowBench::bytesOf(b.path), bytes);
}

TEST(DbGridPaste, ConfirmationCancelledChangesTheGridOnly) {
    PasteBench b;
    b.d().GrdCpyCnfrm = 1;
    const QByteArray bytes = DbWindowBench::bytesOf(b.path);
    b.fakes().dialogs.queueMessage(IDialogs::Answer::Cancel);
    b.select(1, 4, 1, 4);
    b.clip(QStringLiteral("shown"));
    CpyClpBrdGrdRcrd(b.wb());
    EXPECT_EQ(b.d().LMssg2.text(), QStringLiteral("Diagram   Copy from Clipboard"));
    EXPECT_EQ(b.d().DBGrd.cellText(1, 4), QStringLiteral("shown"));
    EXPECT_EQ(DbWindowBench::bytesOf(b.path), bytes);
    // OK writes.
    b.fakes().dialogs.queueMessage(IDialogs::Answer::Ok);
    CpyClpBrdGrdRcrd(b.wb());
    EXPECT_EQ(b.rows().first(), QStringLiteral("1|10|100|shown"));
}

TEST(DbGridPaste, ASortedGridChangesTheRecordsShown) {
    PasteBench b;
    ASSERT_TRUE(b.d().DBGrd.setViewOrder({3, 2, 1, 0}));   // descending by id
    b.select(1, 2, 2, 2);
    b.clip(QStringLiteral("41\r\n31"));
    CpyClpBrdGrdRcrd(b.wb());
    EXPECT_EQ(b.rows(), (QStringList{"1|10|100|a", "2|20|200|b", "3|31|300|c", "4|41|400|d"}));
    EXPECT_EQ(b.d().DBGrd.cellText(1, 2), QStringLiteral("41"));
}

TEST(DbGridPaste, ACsvSourceChangesTheGridOnly) {
    DbWindowBench b({QStringLiteral("CREATE TABLE x (k INTEGER)")});
    const QString csv = b.dir.filePath(QStringLiteral("t.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a,b\r\n1,2\r\n3,4\r\n");
    f.close();
    openDataFile(b.wb(), csv);
    b.show(QStringLiteral("t"));
    b.select(1, 1, 2, 2);
    b.fakes().clipboard.setText(QStringLiteral("x\ty\r\nz\tw"));
    CpyClpBrdGrdRcrd(b.wb());
    EXPECT_EQ(b.d().LMssg2.text(), QStringLiteral("Diagram   Copy from Clipboard"));
    EXPECT_EQ(b.d().DBGrd.cellText(2, 2), QStringLiteral("w"));
    EXPECT_EQ(DbWindowBench::bytesOf(csv), QByteArray("a,b\r\n1,2\r\n3,4\r\n"));
}
