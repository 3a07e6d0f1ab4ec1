// Editing records and tables on PostgreSQL through a file DSN, as the window does it; the
// results read back through a second connection.
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/table_edit.h"
#include "db_fixture.h"
#include "pg_fixture.h"
#include "support/test_bench.h"
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
// Two connections reach the same database: the window in bench makes the edits, and check, a
// connection of its own, reads them back. An expectation on rows therefore sees committed data,
// not what the grid happens to show. Members are destroyed in reverse order, so check closes and
// the bench goes before the private database does.
struct PgEdit {
    PrivateDatabase db;
    TestBench bench;
    std::unique_ptr<DbConnection> check;
    Workbench& wb() { return bench.wb(); }
    FDtBs& d() { return dtbsOf(bench.wb()); }
    // The schema is built through check before the window opens the DSN file, so the window finds
    // the tables on its first read. DtBDr has to be set before deriveFolders, which works from the
    // settings. A failed ASSERT leaves open alone, not the test that called it.
    void open(const QStringList& schema) {
        check = db.open();
        ASSERT_TRUE(check);
        runAll(*check, schema);
        wb().settings.cur.DtBDr = db.dir.path();
        deriveFolders(wb());
        ASSERT_TRUE(DBSetTr(wb(), wb().settings.cur.DBSet));
        openDataFile(wb(), db.dsn);
        ASSERT_EQ(d().DtBsFlOpnSw, 3);
    }
    // Goes through the window's own handlers: the table by Enter, then all fields, then a move to
    // the cell. Row and col count from 1, so col 1 is the table's first field. The edit commands
    // act on the table and cell chosen here.
    void grid(const QString& table, int row = 1, int col = 1) {
        d().CmbTblVw.setText(table);
        CmbTblVwRtrn(wb());
        d().CmbFldVw.setText(QStringLiteral("*"));
        FldVwEntr(wb());
        gridCellChanged(wb(), row, col);
    }
    // The edit commands take their argument from the search combo, so what the text means depends
    // on the command started before: a new value, a table name, a constraint name or a list parted
    // by commas.
    void enter(const QString& text) {
        d().CmbSrch.setText(text);
        CmbSrchRtrn(wb());
    }
    QString message() { return d().LMssg2.text().section(QStringLiteral("\r\n"), 0, 0); }
    // Returns the first column of the result. NULL comes back as the word NULL, so that it differs
    // from an empty string. A failing statement is recorded as a test failure with the provider's
    // text.
    QStringList rows(const QString& sql) {
        QSqlQuery q = check->newQuery();
        QString error;
        EXPECT_TRUE(check->exec(q, sql, {}, error)) << error.toStdString();
        QStringList out;
        while (q.next())
            out << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
        return out;
    }
};

// t2 refers to t1, so PostgreSQL refuses to drop t1. Row g of r holds g, g, g * 10, 'r' || g and
// g, which makes an untouched row easy to recognise. The names with a bracket and a quote need
// correct quoting, and k starts without a key.
QStringList pgSchema() {
    return {
        QStringLiteral("CREATE TABLE t1 (id INTEGER PRIMARY KEY, name VARCHAR(20))"),
        QStringLiteral("INSERT INTO t1 VALUES (1, 'one'), (2, 'two'), (3, 'three')"),
        QStringLiteral("CREATE TABLE t2 (id INTEGER CONSTRAINT pk_t2 PRIMARY KEY, t1id INTEGER "
                       "CONSTRAINT fk_t2 REFERENCES t1 (id))"),
        QStringLiteral("INSERT INTO t2 VALUES (1, 1), (2, 3)"),
        QStringLiteral("CREATE TABLE r (id INTEGER PRIMARY KEY, i INTEGER, big BIGINT, t VARCHAR(30), s SMALLINT)"),
        QStringLiteral("INSERT INTO r SELECT g, g, g * 10, 'r' || g, g FROM generate_series(1, 8) g"),
        QStringLiteral("CREATE TABLE \"a]b\" (k INTEGER)"),
        QStringLiteral("CREATE TABLE \"a\"\"b\" (k INTEGER)"),
        QStringLiteral("CREATE TABLE k (v INTEGER)"),
        QStringLiteral("INSERT INTO k VALUES (1), (2)"),
    };
}
}  // namespace

TEST(TableEditPg, RecordValuesRowsAndNumbers) {
    NEED_CLUSTER();
    PgEdit e;
    e.open(pgSchema());
    // value is what the database must hold afterwards, as text, also when the input is refused. A
    // null message means that the message is not compared.
    struct Case {
        int col;   // 2 i, 3 big, 4 t, 5 s
        const char* text;
        const char* value;
        const char* message;
    };
    // The cases run in this order on one record, so each result builds on the earlier ones.
    // 9007199254740993 is 2^53 + 1, which a double would round to ...992. 2147483648 is one past
    // the INTEGER range and leaves i at 3, while -2147483648 is its lowest value and fits. An
    // empty text turns an integer field into 0.
    const Case cases[] = {
        {3, "9007199254740993", "9007199254740993", nullptr},
        {2, "2147483648", "3", "IntegerType  Incorrect [2147483648]"},
        {2, "-2147483648", "-2147483648", nullptr},
        {5, "1.5", "3", "IntegerType  Incorrect [1.5]"},
        {4, "'); DROP TABLE r; --", "'); DROP TABLE r; --", nullptr},
        {2, "", "0", nullptr},
    };
    for (const Case& c : cases) {
        e.grid(QStringLiteral("r"), 3, c.col);
        editRecordChange(e.wb());
        // The label shows that the command is waiting for its text. Without this check a refused
        // command would let the Enter below do something else.
        ASSERT_EQ(e.d().LblSrch.text(), u"RecordChange") << e.message().toStdString();
        e.enter(QString::fromUtf8(c.text));
        const QString col = c.col == 2 ? "i" : c.col == 3 ? "big" : c.col == 4 ? "t" : "s";
        // The cast makes PostgreSQL write the digits itself, so a BIGINT is compared without
        // passing through a number type here.
        EXPECT_EQ(e.rows("SELECT CAST(" + col + " AS text) FROM r WHERE id = 3"), QStringList{QString::fromUtf8(c.value)}) << c.text;
        if (c.message)
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.text;
    }
    // Seven of the eight rows still fit the pattern: row 3 now has i = 0 and a changed big. The
    // count also proves that the DROP TABLE text was stored as plain text.
    EXPECT_EQ(e.rows("SELECT count(*) FROM r WHERE i = id AND big = id * 10"), QStringList{"7"});

    // Rows 3 to 5 after a descending sort: ids 6, 5 and 4 go.
    e.grid(QStringLiteral("r"));
    // The list gives the record index, counted from 0, for each view row. View row 3 maps to index
    // 5, the record with id 6, and view row 5 to index 3, id 4.
    ASSERT_TRUE(e.d().DBGrd.setViewOrder({7, 6, 5, 4, 3, 2, 1, 0}));
    gridCellChanged(e.wb(), 5, 1);
    // The selection runs from rowSel to the current row, here 3 to 5, so both ends have to be set
    // before the delete command.
    e.d().DBGrd.rowSel = 3;
    editRowDelete(e.wb());
    // Deleting rows needs no argument; the empty Enter confirms it.
    e.enter(QString());
    EXPECT_EQ(e.rows("SELECT string_agg(CAST(id AS text), ',' ORDER BY id) FROM r"), QStringList{"1,2,3,7,8"});

    // N Row Add through a keyless table's integer field, and a text field.
    e.grid(QStringLiteral("k"));
    editNRowAdd(e.wb());
    // The first number is the starting value and the second the number of rows, so 5, 6 and 7 are
    // added to the existing 1 and 2.
    e.enter(QStringLiteral("5 , 3"));
    EXPECT_EQ(e.message(), u"RowAdd3Field   v");
    // Column 4 is t, but the key of r is id. A row added through t would have no key value, so the
    // command is refused.
    e.grid(QStringLiteral("r"), 1, 4);
    editRowAdd(e.wb());
    e.enter(QStringLiteral("x"));
    EXPECT_EQ(e.message(), u"MainKeyColumn except    RowAdd  Need( MainKeyCancel ) ");
    EXPECT_EQ(e.rows("SELECT string_agg(CAST(v AS text), ',' ORDER BY v) FROM k"), QStringList{"1,2,5,6,7"});
}

TEST(TableEditPg, TablesAndKeys) {
    NEED_CLUSTER();
    PgEdit e;
    e.open(pgSchema());
    // A table other rows refer to keeps every row when its DROP is refused.
    e.grid(QStringLiteral("t1"));
    editTableDelete(e.wb());
    // The table's name has to be typed to confirm its deletion.
    e.enter(QStringLiteral("t1"));
    EXPECT_EQ(e.rows("SELECT count(*) FROM t1"), QStringList{"3"});
    for (const char* name : {"a]b", "a\"b"}) {
        e.grid(QString::fromUtf8(name));
        editTableDelete(e.wb());
        e.enter(QString::fromUtf8(name));
        EXPECT_EQ(e.d().LMssg3.text(), u' ' + QString::fromUtf8(name) + QStringLiteral(" Delete"));
    }
    // The catalogue holds names without quoting, so they are compared as plain string literals.
    // Zero shows that both tables are really gone, not merely reported as deleted.
    EXPECT_EQ(e.rows("SELECT count(*) FROM information_schema.tables WHERE table_name IN ('a]b', 'a\"b')"), QStringList{"0"});

    e.grid(QStringLiteral("t2"), 1, 1);
    editMainKeySet(e.wb());
    EXPECT_EQ(e.message(), u"Already   Key Set");
    e.grid(QStringLiteral("k"));
    editMainKeyRelease(e.wb());
    EXPECT_EQ(e.message(), u"Key  No Set");

    e.grid(QStringLiteral("k"), 1, 1);
    editColumnAdd(e.wb());
    // PostgreSQL accepts several actions in one ALTER TABLE, so text after the type could carry a
    // second one. The table keeps one column, and the key steps below still find v.
    e.enter(QStringLiteral("x , INTEGER, DROP COLUMN v"));
    EXPECT_EQ(e.rows("SELECT count(*) FROM information_schema.columns WHERE table_name = 'k'"), QStringList{"1"});
    e.grid(QStringLiteral("k"), 1, 1);
    editMainKeySet(e.wb());
    e.enter(QStringLiteral("pk_k"));
    EXPECT_EQ(e.d().LMssg3.text(), u" v MainKey  Set");
    e.grid(QStringLiteral("k"), 1, 1);
    editOuterKeySet(e.wb());
    // The parts are the constraint's name, the table referred to and its column. The values 1 and
    // 2 in k both exist in t1, so the existing rows satisfy the new key.
    e.enter(QStringLiteral("fk1 , t1 , id"));
    EXPECT_EQ(e.d().LMssg3.text(), u" v OuterKey  Set");
    // PostgreSQL also lists NOT NULL columns here as CHECK, and a primary key makes its column NOT
    // NULL, hence the filter.
    EXPECT_EQ(e.rows("SELECT constraint_type FROM information_schema.table_constraints WHERE table_name = 'k' "
                     "AND constraint_type <> 'CHECK' ORDER BY constraint_type"),
              (QStringList{"FOREIGN KEY", "PRIMARY KEY"}));
    EXPECT_EQ(e.rows("SELECT constraint_name FROM information_schema.table_constraints WHERE table_name = 'k' "
                     "AND constraint_type = 'FOREIGN KEY'"),
              QStringList{"fk1"});
    e.grid(QStringLiteral("k"));
    editOuterKeyRelease(e.wb());
    // Release offers the name of the existing foreign key in the combo, and Enter on that name
    // drops it.
    EXPECT_EQ(e.d().CmbSrch.text(), u"fk1");
    e.enter(QStringLiteral("fk1"));
    EXPECT_EQ(e.d().LMssg3.text(), u" KeyCancel");
    EXPECT_EQ(e.rows("SELECT count(*) FROM information_schema.table_constraints WHERE table_name = 'k' "
                     "AND constraint_type = 'FOREIGN KEY'"),
              QStringList{"0"});
}

// CHECK constraints are read from the catalogue with the columns they name (NOT NULL is none),
// so the key text shows them and CHECK Release drops them by name.
TEST(TableEditPg, CheckConstraintsAreSeenAndReleased) {
    NEED_CLUSTER();
    PgEdit e;
    e.open({QStringLiteral("CREATE TABLE c (id INTEGER PRIMARY KEY, v INTEGER NOT NULL, w INTEGER, "
                           "CONSTRAINT ck_vw CHECK (v < w))"),
            QStringLiteral("CREATE TABLE plain (v INTEGER NOT NULL)")});
    e.grid(QStringLiteral("c"));
    editCheckRelease(e.wb());
    // One constraint over two columns gives one line for each column, both with the same name. The
    // NOT NULL on v adds no line.
    EXPECT_TRUE(e.d().LMssg3CptnK.contains(QStringLiteral("CHECK   T=c  F=v  K=ck_vw\r\nCHECK   T=c  F=w  K=ck_vw")))
        << e.d().LMssg3CptnK.toStdString();
    EXPECT_EQ(e.d().ChckFld, (QStringList{"v", "w"}));
    EXPECT_EQ(e.d().CmbSrch.text(), u"ck_vw");
    e.enter(QStringLiteral("ck_vw"));
    EXPECT_EQ(e.d().LMssg3.text(), u" KeyCancel");
    // Dropping by name removes the constraint once, for both columns.
    EXPECT_EQ(e.rows("SELECT count(*) FROM pg_constraint WHERE conname = 'ck_vw'"), QStringList{"0"});

    // The sole constraint of this table is NOT NULL, so there is no CHECK to release.
    e.grid(QStringLiteral("plain"));
    editCheckRelease(e.wb());
    EXPECT_EQ(e.message(), u"Key  No Set");
}
