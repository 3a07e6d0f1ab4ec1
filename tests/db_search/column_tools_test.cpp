// The column tools on a SQLite file: equal-value counts and joined columns written through the
// input box, read back by SELECT; their messages, Esc and the rollback of a failed write.
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/db_search.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db_fixture.h"
#include "support/test_bench.h"
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
// The target columns cnt and j start as NULL, so a row that was never written can be told from one
// that got 0. In late, ids from 19000 share one 14-character value: its count is 1001 and its
// length is over 8, so both CHECKs fail there, while the rows from 17000 to 18999 still pass.
QStringList toolSchema() {
    return {
        QStringLiteral("CREATE TABLE c (v TEXT, cnt INTEGER, x TEXT, y TEXT, j TEXT)"),
        QStringLiteral("INSERT INTO c (v, x, y) VALUES ('a', 'x', 'y'), ('b', NULL, 'q'), ('a', '', 'r'), ('', 'p', NULL)"),
        QStringLiteral("CREATE TABLE c2 (v TEXT, cnt INTEGER)"),
        QStringLiteral("INSERT INTO c2 (v) VALUES ('a~#b'), ('a'), ('a'), ('#a~')"),
        QStringLiteral("CREATE TABLE big (v TEXT, j TEXT)"),
        QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 600) "
                       "INSERT INTO big (v) SELECT 'v' || n FROM g"),
        QStringLiteral("CREATE TABLE chk (v TEXT, cnt INTEGER CHECK (cnt < 2))"),
        QStringLiteral("INSERT INTO chk (v) VALUES ('a'), ('a'), ('b')"),
        // Only rows past the first piece of writes break their CHECKs.
        QStringLiteral("CREATE TABLE late (id INTEGER PRIMARY KEY, v TEXT, cnt INTEGER CHECK (cnt = 1 OR id < 17000), "
                       "j TEXT CHECK (length(j) < 9 OR id < 17000))"),
        QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 20000) "
                       "INSERT INTO late (id, v) SELECT n, CASE WHEN n >= 19000 THEN 'the same value' ELSE 'v' || n END FROM g"),
    };
}

// Drives the column tools through the window's menus and input box on a temporary SQLite file.
// Results are read back from the file through separate connections, so they show what was
// committed and not what the view holds.
struct ToolWindow {
    TestBench bench;
    QTemporaryDir dir;
    QString path;
    Workbench& wb() { return bench.wb(); }
    FDtBs& d() { return dtbsOf(bench.wb()); }
    // The file is built here but opened by show. EXPECT is used because a constructor cannot
    // contain the ASSERT macros, which return.
    ToolWindow() {
        path = makeFixture(dir, QStringLiteral("c.sqlite"), toolSchema());
        wb().settings.cur.DtBDr = dir.path() + u'/';
        deriveFolders(wb());
        EXPECT_TRUE(DBSetTr(wb(), wb().settings.cur.DBSet));
    }
    // Opens the file when there is no connection, so it also serves after an error report has
    // closed it. Showing all fields makes the column numbers typed in the box match the table's
    // own columns, counted from 1.
    void show(const QString& table) {
        if (!d().DBCnnctn)
            openDataFile(wb(), path);
        d().CmbTblVw.setText(table);
        CmbTblVwRtrn(wb());
        d().CmbFldVw.setText(QStringLiteral("*"));
        FldVwEntr(wb());
    }
    // The input box of `box` (15 counts, 14 joins) with `input` and Enter.
    void run(int box, const QString& input) {
        // The menu has to come before the text, since it sets which tool the Enter in the shared
        // box belongs to. A box value other than 15 opens the joins.
        box == 15 ? eqRcrdSumMenu(wb()) : eachRcrdPsMenu(wb());
        d().TInputDtBs.setText(input);
        TInputRtrn(wb());
    }
    // A fresh connection is opened for each read. Sorting by rowid gives the order of insertion,
    // so list index n is row n + 1. The field is pasted into the SELECT as it stands, so an
    // expression works too.
    QStringList column(const QString& table, const QString& field) {
        QString error;
        auto c = DbConnection::openSqlite(path, error);
        QSqlQuery q = c->newQuery();
        EXPECT_TRUE(c->exec(q, QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table + QStringLiteral(" ORDER BY rowid"),
                            {}, error));
        QStringList out;
        while (q.next())
            out << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
        return out;
    }
};
}  // namespace

TEST(DbColumnTools, EqualValueCounts) {
    ToolWindow w;
    w.show(QStringLiteral("c"));
    // The menu is opened on its own first, to see the prompt and the switch before an input
    // replaces them.
    eqRcrdSumMenu(w.wb());
    EXPECT_EQ(w.d().LMssg2.text(), u"StartRow, EndRow, ColumnNo, 記録Column ＋ EnterKey");
    EXPECT_EQ(w.wb().f.TInputDBSw, 15);
    w.run(15, QStringLiteral("1,4,1,2"));
    // The value a occurs in rows 1 and 3 and gets 2, b gets 1, and the empty string in row 4 gets
    // 0 instead of being counted.
    EXPECT_EQ(w.column(QStringLiteral("c"), QStringLiteral("cnt")), (QStringList{"2", "1", "2", "0"}));
    EXPECT_FALSE(w.d().TInputDtBs.isVisible());
    EXPECT_EQ(w.d().DtBsFlOpnSw, 4);   // the view is open again

    // Values holding "~" and "#" are counted apart; "-1" ends one row before the last.
    w.show(QStringLiteral("c2"));
    w.run(15, QStringLiteral("1,-1,1,2"));
    // Rows 1 to 3 are counted and row 4 stays NULL. The value a~#b contains an a but is not
    // counted as one.
    EXPECT_EQ(w.column(QStringLiteral("c2"), QStringLiteral("cnt")), (QStringList{"1", "2", "2", "NULL"}));
    // E stands for the last row, so row 4 now gets its count as well.
    w.run(15, QStringLiteral("1,E,1,2"));
    EXPECT_EQ(w.column(QStringLiteral("c2"), QStringLiteral("cnt")), (QStringList{"1", "2", "2", "1"}));
    // Rows outside the record set are clipped to it.
    w.run(15, QStringLiteral("-5,99,1,2"));
    EXPECT_EQ(w.column(QStringLiteral("c2"), QStringLiteral("cnt")), (QStringList{"1", "2", "2", "1"}));
}

TEST(DbColumnTools, JoinedColumns) {
    ToolWindow w;
    w.show(QStringLiteral("c"));
    w.run(14, QStringLiteral("1,E,3,4,5"));
    // Columns 3 and 4 are the sources and the last number, 5, is the target. Two blanks follow
    // each value, and NULL and the empty string both become 0: row 2 holds NULL and q and gives "0
    // q  ".
    EXPECT_EQ(w.column(QStringLiteral("c"), QStringLiteral("j")), (QStringList{"x  y  ", "0  q  ", "0  r  ", "p  0  "}));
    w.run(14, QStringLiteral("1,2,3,5"));   // one source column: its value alone
    // A single source is written without the two blanks, and its NULL still becomes 0. Rows 3 and
    // 4 lie outside the range and keep the joins written before.
    EXPECT_EQ(w.column(QStringLiteral("c"), QStringLiteral("j")), (QStringList{"x", "0", "0  r  ", "p  0  "}));
}

TEST(DbColumnTools, InputMessages) {
    struct Case {
        int box;
        const char* input;
        const char* message;
    };
    // Table c has five columns, so 0, 6 and 9 are refused as field numbers, and so is 1.5, which
    // is not whole. A join needs at least one source and a target after the two rows, so "1,E,3"
    // is incomplete.
    const Case cases[] = {
        {15, "1", "None [ , ] "},
        {15, ",4,1,2", ",   None Character"},
        {15, "1,4,,2", ",   None Character"},
        {15, "1,,1,2", ",    None Character"},
        {15, "1,4,1", "None Character"},
        {15, "1,4,1,", "None Character"},
        {15, "1,4,9,2", "FieldNo.  Incorrect"},
        {15, "1,4,0,2", "FieldNo.  Incorrect"},
        {15, "1,4,1,1.5", "FieldNo.  Incorrect"},
        {15, "x,4,1,2", "NumberChrctrでない"},
        {14, "1", "None [ , ]"},
        {14, "1,E,3", ",   None Character"},
        {14, "1,E,,3,5", ",   None Character"},
        {14, "1,E,3,6", "FieldNo.  Incorrect"},
    };
    ToolWindow w;
    for (const Case& c : cases) {
        // The view is built again for each case, as an error can leave it closed.
        w.show(QStringLiteral("c"));
        w.run(c.box, QString::fromUtf8(c.input));
        EXPECT_TRUE(w.d().LMssg2.text().startsWith(QString::fromUtf8(c.message))) << c.input << " -> " << w.d().LMssg2.text().toStdString();
    }
    // The bad inputs were refused before anything was written, not after part of the rows.
    EXPECT_EQ(w.column(QStringLiteral("c"), QStringLiteral("cnt")), (QStringList{"NULL", "NULL", "NULL", "NULL"}));
    // Without data change nothing is written.
    w.show(QStringLiteral("c"));
    // Data change is switched off after the table is shown, so the refusal comes from the Enter in
    // the box and not from opening the view.
    w.d().DtChngSw = 0;
    w.run(15, QStringLiteral("1,4,1,2"));
    EXPECT_TRUE(w.d().LMssg2.text().startsWith(QStringLiteral("DataChange Set")));
    EXPECT_EQ(w.column(QStringLiteral("c"), QStringLiteral("cnt")), (QStringList{"NULL", "NULL", "NULL", "NULL"}));
}

TEST(DbColumnTools, EscKeepsTheRowsDoneAndAFailureKeepsNone) {
    ToolWindow w;
    w.show(QStringLiteral("big"));
    eachRcrdPsMenu(w.wb());
    w.d().TInputDtBs.setText(QStringLiteral("1,E,1,2"));
    // The fake yield stands in for the user pressing Esc while the tool runs. It is set between
    // the menu and the Enter, which is why run is not used here, and removed afterwards so that
    // later steps are not cancelled.
    w.bench.fakes().yield.onYield = [&] { w.wb().m.EscSw = 1; };
    TInputRtrn(w.wb());
    w.bench.fakes().yield.onYield = nullptr;
    const QStringList j = w.column(QStringLiteral("big"), QStringLiteral("j"));
    // The list counts from 0, so index 254 is row 255. That row is completed, row 256 is
    // untouched, and the rows already written stay.
    EXPECT_EQ(j.value(254), u"v255");   // Esc came during row 255
    EXPECT_EQ(j.value(255), u"NULL");

    // The first count breaks the CHECK: the whole write is rolled back.
    w.wb().m.EscSw = 0;
    w.show(QStringLiteral("chk"));
    w.run(15, QStringLiteral("1,E,1,2"));
    EXPECT_TRUE(w.d().LMssg2.text().contains(QStringLiteral("CHECK"))) << w.d().LMssg2.text().toStdString();
    // Row 3 would have passed with its count of 1, but it stays NULL like the two rows that fail.
    EXPECT_EQ(w.column(QStringLiteral("chk"), QStringLiteral("cnt")), (QStringList{"NULL", "NULL", "NULL"}));
}

TEST(DbColumnTools, AFailureInALaterPieceKeepsNoneOfTheEarlierOnes) {
    ToolWindow w;
    w.show(QStringLiteral("late"));
    // The first row to fail is 19000, long after the first writes have succeeded. The rollback
    // therefore has to cover the earlier pieces as well as the one that failed.
    w.run(15, QStringLiteral("1,E,2,3"));
    EXPECT_TRUE(w.d().LMssg2.text().contains(QStringLiteral("CHECK"))) << w.d().LMssg2.text().toStdString();
    // The table is shown again because the failure before it may have closed the connection.
    w.show(QStringLiteral("late"));
    w.run(14, QStringLiteral("1,E,2,4"));
    EXPECT_TRUE(w.d().LMssg2.text().contains(QStringLiteral("CHECK"))) << w.d().LMssg2.text().toStdString();
    // count skips NULL, so 0,0 means that not one of the 20000 rows kept a value from either tool.
    EXPECT_EQ(w.column(QStringLiteral("late"), QStringLiteral("count(cnt) || ',' || count(j)")), QStringList{"0,0"});
}
