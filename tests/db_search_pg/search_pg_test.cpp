// Searches, SQL mode, sorts and the column tools on PostgreSQL through psqlODBC: the same
// answers as on SQLite, and a query that cannot change data.
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/db_search.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "pg_fixture.h"
#include "search_cases.h"
#include "sort_fixture.h"
#include "support/test_bench.h"
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
// Each test builds a PgWindow: a private database filled over a connection of its own, and a
// workbench whose settings point at it. Calling show opens the data source if needed and chooses a
// table and field, and enter then runs a text from the search box. What the window holds is read
// with ids, what the server has stored with column, so a test can tell a wrong display from a
// wrong write. The column tools take their input from a second box, TInputDtBs, in the same way.
struct PgWindow {
    // Declared before bench so that it is destroyed after it: the workbench goes first, while the
    // database it works on still exists.
    PrivateDatabase db;
    TestBench bench;
    Workbench& wb() { return bench.wb(); }
    FDtBs& d() { return dtbsOf(bench.wb()); }
    explicit PgWindow(const QStringList& schema) {
        {
            auto pg = db.open();
            if (pg)
                runAll(*pg, schema);
        }
        wb().settings.cur.DtBDr = db.dir.path();
        deriveFolders(wb());
        EXPECT_TRUE(DBSetTr(wb(), wb().settings.cur.DBSet));
    }
    void show(const QString& table, const QString& field = QStringLiteral("*")) {
        // An error can close the window's connection, so a case that follows a refused text opens
        // it again here; an open connection is kept.
        if (!d().DBCnnctn)
            openDataFile(wb(), db.dsn);
        d().CmbTblVw.setText(table);
        CmbTblVwRtrn(wb());
        d().CmbFldVw.setText(field);
        FldVwEntr(wb());
    }
    void enter(const QString& text) {
        d().CmbSrch.setText(text);
        CmbSrchRtrn(wb());
    }
    Ids ids() {
        Ids out;
        for (qint64 r = 0; r < d().DBRcrdSet.size(); ++r)
            out.push_back(d().DBRcrdSet.value(r, 0).toLongLong());
        return out;
    }
    // Reads over a new connection, which sees committed data only. NULL is spelled out because
    // toString would turn it into an empty string.
    QStringList column(const QString& sql) {
        auto pg = db.open();
        QSqlQuery q = pg->newQuery();
        QString error;
        EXPECT_TRUE(pg->exec(q, sql, {}, error)) << error.toStdString();
        QStringList out;
        while (q.next())
            out << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
        return out;
    }
};

QStringList pgSearchSchema() {
    QStringList s = searchTable(QStringLiteral("BYTEA"), QStringLiteral("'\\x00'::bytea"));
    s << QStringLiteral("CREATE TABLE e (k INTEGER)");
    return s;
}
}  // namespace

TEST(DbSearchPg, SearchesAnswerAsOnSqlite) {
    NEED_CLUSTER();
    PgWindow w(pgSearchSchema());
    for (const CharacterCase& c : characterCases()) {
        w.show(QStringLiteral("s"), QString::fromUtf8(c.field));
        w.enter(QString::fromUtf8(c.text));
        EXPECT_EQ(w.ids(), c.ids) << c.text << " -> " << w.d().LMssg2.text().toStdString();
    }
    w.show(QStringLiteral("s"), QStringLiteral("b"));
    w.enter(QStringLiteral("x"));
    EXPECT_EQ(w.d().LMssg2.text(), u"BinaryData  No Search");
    for (const FieldCase& c : fieldCases()) {
        w.show(QStringLiteral("s"));
        searchKindField(w.wb());
        w.enter(QString::fromUtf8(c.text));
        // A case with a message expects a refusal, and its ids are not compared.
        if (c.message)
            EXPECT_TRUE(w.d().LMssg2.text().startsWith(QString::fromUtf8(c.message))) << c.text;
        else
            EXPECT_EQ(w.ids(), c.ids) << c.text << " -> " << w.d().LMssg2.text().toStdString();
    }
    EXPECT_EQ(w.column(QStringLiteral("SELECT count(*) FROM s")), (QStringList{"6"}));
}

TEST(DbSearchPg, SqlModeQueriesAreReadOnly) {
    NEED_CLUSTER();
    PgWindow w(pgSearchSchema());
    FDtBs& d = w.d();
    auto sql = [&](const QString& text) {
        if (!d.DBCnnctn)
            w.show(QStringLiteral("s"));
        searchKindSql(w.wb());
        w.enter(text);
    };
    sql(QStringLiteral("SELECT id FROM s WHERE id > 4 ORDER BY id"));
    EXPECT_EQ(w.ids(), (Ids{5, 6}));
    // Statements that would change data as queries are stopped by the read-only transaction.
    for (const char* q : {"WITH x AS (DELETE FROM s RETURNING *) SELECT * FROM x", "EXPLAIN ANALYZE DELETE FROM s",
                          "SELECT 1; DROP TABLE s", "SELECT * FROM s WHERE"}) {
        // The first three start like queries but would write: a DELETE inside WITH, an EXPLAIN
        // ANALYZE that really runs its DELETE, and a second statement after the semicolon. The
        // fourth is only a syntax error and has to end the same way.
        sql(QString::fromUtf8(q));
        EXPECT_EQ(d.LMssg2.colour(), 0x00FFFF) << q;
        EXPECT_EQ(d.DBGrd.recordSet(), nullptr) << q;
        EXPECT_EQ(w.column(QStringLiteral("SELECT count(*) FROM s")), (QStringList{"6"})) << q;
    }
    // The inner SELECT does not make this a query: it runs as a change, and six rows become five.
    sql(QStringLiteral("DELETE FROM s WHERE id IN (SELECT id FROM s WHERE id=1)"));
    EXPECT_EQ(w.column(QStringLiteral("SELECT count(*) FROM s")), (QStringList{"5"}));
    EXPECT_EQ(d.DBGrd.recordSet(), nullptr);
    sql(QStringLiteral("DROP TABLE e"));
    EXPECT_EQ(d.CmbTblVw.items(), (QStringList{"s"}));
    w.show(QStringLiteral("s"));
    d.DtChngSw = 0;
    sql(QStringLiteral("DROP TABLE s"));
    EXPECT_TRUE(d.LMssg2.text().startsWith(QStringLiteral("DataChange Set")));
    EXPECT_EQ(w.column(QStringLiteral("SELECT count(*) FROM s")), (QStringList{"5"}));
}

TEST(DbSearchPg, SortsGiveTheSqliteOrder) {
    NEED_CLUSTER();
    PgWindow w(sortSchema(QStringLiteral("BYTEA")));
    FDtBs& d = w.d();
    w.show(QStringLiteral("o"));
    ASSERT_EQ(d.DBGrd.gridColumnField(2), 2);
    d.DBGrd.col = 2;
    // PostgreSQL by default puts NULLs last when ascending and first when descending. The expected
    // lists need the reverse, ids 2 and 6 first here and last below, so a plain ORDER BY name
    // would fail.
    sortRecordSet(w.wb(), 1);
    EXPECT_EQ(w.ids(), sortedAscending());
    d.DBGrd.col = 2;
    sortRecordSet(w.wb(), 2);
    EXPECT_EQ(w.ids(), sortedDescending());
    sortRecordSet(w.wb(), 0);
    EXPECT_EQ(w.ids(), recordOrder());
    d.DBGrd.col = 2;
    sortGrid(w.wb(), 1);
    Ids grid;
    for (int r = 1; r < d.DBGrd.gridRows(); ++r)
        grid.push_back(d.DBGrd.cellText(r, 1).toLongLong());
    EXPECT_EQ(grid, sortedAscending());
    EXPECT_EQ(w.ids(), recordOrder());
}

TEST(DbSearchPg, ColumnToolsWriteInOneTransaction) {
    NEED_CLUSTER();
    PgWindow w({QStringLiteral("CREATE TABLE c (id INTEGER PRIMARY KEY, v TEXT, cnt INTEGER, j TEXT)"),
                QStringLiteral("INSERT INTO c (id, v) VALUES (1, 'a'), (2, 'b'), (3, 'a'), (4, '')")});
    w.show(QStringLiteral("c"));
    eqRcrdSumMenu(w.wb());
    // Records 1 to 4, values of field 2 (v) counted into field 3 (cnt). 'a' occurs twice, so ids 1
    // and 3 get 2; the empty text gets 0, not 1.
    w.d().TInputDtBs.setText(QStringLiteral("1,4,2,3"));
    TInputRtrn(w.wb());
    EXPECT_EQ(w.column(QStringLiteral("SELECT cnt FROM c ORDER BY id")), (QStringList{"2", "1", "2", "0"}));
    eachRcrdPsMenu(w.wb());
    // E runs the range to the last record. Fields 2 and 3 are joined into field 4 with two spaces
    // after each, so the counts must be written first. An empty v is written as 0.
    w.d().TInputDtBs.setText(QStringLiteral("1,E,2,3,4"));
    TInputRtrn(w.wb());
    EXPECT_EQ(w.column(QStringLiteral("SELECT j FROM c ORDER BY id")), (QStringList{"a  2  ", "b  1  ", "a  2  ", "0  0  "}));
}

// More rows than one piece of writes: the counts and joins written by identity in pieces of
// one transaction; a CHECK broken only past the first piece leaves no row written.
TEST(DbSearchPg, ColumnToolsRollBackEveryPieceOfAFailedWrite) {
    NEED_CLUSTER();
    PgWindow w({QStringLiteral("CREATE TABLE late (id INTEGER PRIMARY KEY, v TEXT, cnt INTEGER, j TEXT)"),
                QStringLiteral("INSERT INTO late (id, v) SELECT n, CASE WHEN n >= 19000 THEN 'the same value' ELSE 'v' || n END "
                               "FROM generate_series(1, 20000) n")});
    w.show(QStringLiteral("late"));
    w.d().TInputDtBs.setText(QStringLiteral("1,E,2,3"));
    // Chooses what Enter in the input box runs, without the menu: 15 writes counts, 14 joins.
    w.wb().f.TInputDBSw = 15;
    TInputRtrn(w.wb());
    // Ids 19000 to 20000 are 1001 records with the same text; every other v is unique and counts
    // 1.
    EXPECT_EQ(w.column(QStringLiteral("SELECT count(*) FROM late WHERE cnt = CASE WHEN id >= 19000 THEN 1001 ELSE 1 END")),
              QStringList{"20000"});
    w.d().TInputDtBs.setText(QStringLiteral("1,E,2,4"));
    w.wb().f.TInputDBSw = 14;
    TInputRtrn(w.wb());
    EXPECT_EQ(w.column(QStringLiteral("SELECT count(*) FROM late WHERE j = v")), QStringList{"20000"});

    {
        auto pg = w.db.open();
        // The reset has to come first: ADD CHECK tests the rows already there, and counts of 1001
        // would break it. NULL passes a CHECK.
        runAll(*pg, {QStringLiteral("UPDATE late SET cnt = NULL, j = NULL"),
                     QStringLiteral("ALTER TABLE late ADD CHECK (cnt = 1 OR id < 17000), ADD CHECK (length(j) < 9 OR id < 17000)")});
    }
    // Ids up to 18999 pass both checks, with a count of 1 and at most six characters. Id 19000 is
    // the first to fail, with a count of 1001 or a text of 14 characters, after earlier pieces
    // were written.
    for (int box : {15, 14}) {
        w.show(QStringLiteral("late"));
        w.d().TInputDtBs.setText(box == 15 ? QStringLiteral("1,E,2,3") : QStringLiteral("1,E,2,4"));
        w.wb().f.TInputDBSw = box;
        TInputRtrn(w.wb());
        EXPECT_TRUE(w.d().LMssg2.text().contains(QStringLiteral("check"), Qt::CaseInsensitive)) << w.d().LMssg2.text().toStdString();
        // count of a column skips NULLs, so "0,0" means no row kept a value.
        EXPECT_EQ(w.column(QStringLiteral("SELECT count(cnt) || ',' || count(j) FROM late")), QStringList{"0,0"});
    }
}
