// Editing records and tables on a SQLite file, driven as the window drives it: a menu command,
// the text typed into the search combo, Enter; the results read back through a second
// connection, by id, so a change of the wrong record shows.
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/table_ddl.h"
#include "db/table_edit.h"
#include "db_fixture.h"
#include "support/test_bench.h"
#include "text/paged_text.h"
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
// Drives the record, column, table and key edits on a small SQLite file and compares the stored
// result. Edit opens the file in a test workbench; a test shows a table with grid(), calls an edit
// function, which arms a command or refuses with a message, and then runs the armed command with
// enter(). rows() reads the outcome through a separate connection, so only what was committed
// counts. The order grid, edit function, enter matters, because enter() acts on whatever was armed
// last and on the cell selected then.
QStringList editSchema() {
    return {
        QStringLiteral("CREATE TABLE t1 (id INTEGER PRIMARY KEY, name VARCHAR(20), v REAL)"),
        QStringLiteral("INSERT INTO t1 VALUES (1, 'one', 1.5), (2, 'two', NULL), (3, NULL, 3.25)"),
        QStringLiteral("CREATE TABLE t2 (a INTEGER, b TEXT, t1id INTEGER, CONSTRAINT pk_t2 PRIMARY KEY (a, b), "
                       "CONSTRAINT fk_t2 FOREIGN KEY (t1id) REFERENCES t1 (id))"),
        QStringLiteral("INSERT INTO t2 VALUES (1, 'x', 1), (1, 'y', 2), (2, 'x', 3)"),
        QStringLiteral("CREATE VIEW v1 AS SELECT id, name FROM t1 WHERE id < 3"),
        QStringLiteral("CREATE TABLE r (id INTEGER, big BIGINT, t TEXT, s SMALLINT, bin BLOB, lt TEXT)"),
        QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 8) "
                       "INSERT INTO r (id, big, t, s) SELECT n, n * 10, 'r' || n, n FROM s"),
        QStringLiteral("CREATE INDEX r_t ON r (t)"),
        QStringLiteral("CREATE TABLE y (k INTEGER)"),
    };
}

// Members are destroyed in reverse order, so check closes its connection before dir removes the
// folder with the file.
struct Edit {
    TestBench bench;
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<DbConnection> check;   // a second connection that reads the results
    Workbench& wb() { return bench.wb(); }
    FDtBs& d() { return dtbsOf(bench.wb()); }
    explicit Edit(const QStringList& schema = editSchema()) {
        path = makeFixture(dir, QStringLiteral("e.sqlite"), schema);
        // The database folder must point at the temporary folder before deriveFolders works out
        // the paths that depend on it, and both come before the file is opened.
        wb().settings.cur.DtBDr = dir.path() + u'/';
        deriveFolders(wb());
        EXPECT_TRUE(DBSetTr(wb(), wb().settings.cur.DBSet));
        openDataFile(wb(), path);
        QString error;
        check = DbConnection::openSqlite(path, error);
    }
    // The table in the grid with all fields, and the cell (row, col) selected.
    void grid(const QString& table, int row = 1, int col = 1) {
        // Setting a combo's text does nothing by itself; the handler called after it does the
        // work. The cell is selected last, when the table is already in the grid. Row and column
        // count from 1, since index 0 is the fixed row or column.
        d().CmbTblVw.setText(table);
        CmbTblVwRtrn(wb());
        d().CmbFldVw.setText(QStringLiteral("*"));
        FldVwEntr(wb());
        gridCellChanged(wb(), row, col);
    }
    // Types `text` into the search combo and presses Enter.
    void enter(const QString& text) {
        // The same Enter handler serves every edit: the command armed before it decides what the
        // text means.
        d().CmbSrch.setText(text);
        CmbSrchRtrn(wb());
    }
    // The message label can hold several lines, and the tests compare the first. The cast is there
    // because d() is not const.
    QString message() const { return const_cast<Edit*>(this)->d().LMssg2.text().section(QStringLiteral("\r\n"), 0, 0); }
    // Returns the first column of each row, so a query that needs more columns joins them in SQL.
    // NULL becomes the word NULL, which keeps it apart from an empty text.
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
}  // namespace

TEST(TableEdit, GuardsRefuseBeforeAnythingChanges) {
    Edit e;
    e.grid(QStringLiteral("v1"));
    editRecordChange(e.wb());
    EXPECT_EQ(e.message(), u"VIEW    No Change");
    e.grid(QStringLiteral("t1"));
    e.d().DtBsOpnSw = QStringLiteral("Exct");   // an SQL result is shown
    editRowAdd(e.wb());
    EXPECT_EQ(e.message(), u"SELECT Result   No Change");
    e.d().DtBsOpnSw = QStringLiteral("SlctG");
    // The switch goes back on before the next case, as this refusal would otherwise apply there
    // too.
    setDataChange(e.wb(), false);
    e.grid(QStringLiteral("t1"));
    editRecordChange(e.wb());
    EXPECT_EQ(e.message(), u"DataChange Set");
    setDataChange(e.wb(), true);
    e.grid(QStringLiteral("t1"));
    e.d().GrdSetFcs = 0;   // no cell chosen
    editRecordChange(e.wb());
    EXPECT_EQ(e.message(), u"Cell  No Select");

    // A CSV table is imported into a scratch copy and cannot be written back.
    QFile csv(e.dir.filePath(QStringLiteral("data.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("id,name\r\n1,one\r\n");
    csv.close();
    openDataFile(e.wb(), csv.fileName());
    e.grid(QStringLiteral("data.csv"), 1, 2);
    // For an imported file the command is still armed, as the label shows. The refusal comes only
    // at Enter, so the test has to go through both steps.
    editRecordChange(e.wb());
    EXPECT_EQ(e.d().LblSrch.text(), u"RecordChange");
    e.enter(QStringLiteral("changed"));
    EXPECT_EQ(e.message(), u"Data   No Change File");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(), QByteArray("id,name\r\n1,one\r\n"));
}

TEST(TableEdit, RecordChangeReadsNumbersExactlyAndRefusesBadOnes) {
    struct Case {
        const char* text;
        int col;            // grid column of r: 1 id, 2 big, 3 t, 4 s
        const char* value;  // the stored value afterwards (as text)
        const char* message;
    };
    // The cases share record 3 and run in order, so a refused text must leave the value of the
    // case before it: big stays 0 after "-0", and s stays 25 after "2.5E1". 9007199254740993 is
    // 2^53 + 1, which a double cannot hold; read through one it would end in 992. 40000 is a valid
    // integer but lies above the SMALLINT limit of 32767.
    const Case cases[] = {
        {"9007199254740993", 2, "9007199254740993", nullptr},
        {"", 2, "0", nullptr},
        {"-0", 2, "0", nullptr},
        {"2.5E1", 4, "25", nullptr},
        {"1.5", 2, "0", "IntegerType  Incorrect [1.5]"},
        {"+", 2, "0", "+ - ."},
        {"99999999999999999999", 2, "0", "IntegerType  Incorrect [99999999999999999999]"},
        {"40000", 4, "25", "IntegerType  Incorrect [40000]"},
        {"'); DROP TABLE r; --", 3, "'); DROP TABLE r; --", nullptr},
    };
    Edit e;
    for (const Case& c : cases) {
        // The records were inserted in id order, so grid row 3 is the record with id 3.
        e.grid(QStringLiteral("r"), 3, c.col);
        editRecordChange(e.wb());
        ASSERT_EQ(e.d().LblSrch.text(), u"RecordChange") << e.message().toStdString();
        e.enter(QString::fromUtf8(c.text));
        const QString col = c.col == 2 ? "big" : c.col == 3 ? "t" : "s";
        // The cast to text lets one comparison serve the integer columns and the text column.
        EXPECT_EQ(e.rows("SELECT CAST(" + col + " AS TEXT) FROM r WHERE id = 3"), QStringList{QString::fromUtf8(c.value)}) << c.text;
        if (c.message)
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.text;
    }
    // Each of the eight records started with big = id * 10. Record 3 now holds 0 instead of 30,
    // which leaves 7.
    EXPECT_EQ(e.rows("SELECT count(*) FROM r WHERE big = id * 10"), QStringList{"7"});   // only record 3 changed

    // After a descending view order, grid row 1 is the last record.
    e.grid(QStringLiteral("r"));
    ASSERT_TRUE(e.d().DBGrd.setViewOrder({7, 6, 5, 4, 3, 2, 1, 0}));
    gridCellChanged(e.wb(), 1, 3);
    editRecordChange(e.wb());
    // The combo is filled with the old value of the cell. Seeing r8 here shows that the view order
    // was applied when the command was armed, before anything is written.
    EXPECT_EQ(e.d().CmbSrch.text(), u"r8");
    e.enter(QStringLiteral("last"));
    EXPECT_EQ(e.rows("SELECT t FROM r WHERE id = 8"), QStringList{"last"});
}

TEST(TableEdit, RowAddAndNRowAdd) {
    Edit e;
    e.grid(QStringLiteral("t1"), 1, 2);
    // A new row gets a value in the selected column only. Added through name, it would have no
    // value given for the key, so a table with a main key takes new rows through its key column.
    editRowAdd(e.wb());
    e.enter(QStringLiteral("four"));
    EXPECT_EQ(e.message(), u"MainKeyColumn except    RowAdd  Need( MainKeyCancel ) ");
    e.grid(QStringLiteral("t1"), 1, 1);
    editRowAdd(e.wb());
    EXPECT_EQ(e.message(), u"[ id ]    Number or Character");
    e.enter(QStringLiteral("10"));
    EXPECT_EQ(e.rows("SELECT id FROM t1 ORDER BY id"), (QStringList{"1", "2", "3", "10"}));
    EXPECT_EQ(e.d().DBGrd.row, 4);   // the new last row

    struct Case {
        int col;
        const char* text;
        const char* message;   // LMssg2 afterwards
    };
    // The text is a start value and a count N, and the values go up by one: "5 , 3" adds 5, 6 and
    // 7. N must lie between 1 and 100000000. 9223372036854775807 is itself a valid 64-bit integer,
    // but the second value would overflow, so the whole request is refused. A start that is no
    // number is quoted alone in the message, a number out of range with the whole text.
    const Case cases[] = {
        {1, "5 , 3", "RowAdd3Field   id"},
        {3, "5 , 3", "RowAdd3Field   t"},
        {3, "-1.5 , 2", "RowAdd2Field   t"},   // -1.5 rounds to -2 (halves to even)
        {1, "5 , 0", "0 < N"},
        {1, "5", "None [ , ] "},
        {1, " , 3", "None X "},
        {1, "5 , 1000000000000", "N <= 100000000"},
        {1, "99999999999999999999 , 2", "IntegerType  Incorrect [99999999999999999999 , 2]"},
        {1, "9223372036854775807 , 2", "IntegerType  Incorrect [9223372036854775807 , 2]"},
        {1, "x , 2", "NumberChrctrでない [x]"},
    };
    for (const Case& c : cases) {
        e.grid(QStringLiteral("r"), 1, c.col);
        editNRowAdd(e.wb());
        ASSERT_EQ(e.d().LblSrch.text(), u"NRowAdd") << e.message().toStdString();
        e.enter(QString::fromUtf8(c.text));
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.text;
    }
    // AND binds tighter than OR: rows added through t are found by their NULL id, rows added
    // through id by their NULL big, which keeps out the original records 5 to 8. The "-" stands
    // for NULL, since joining a NULL would make the whole text NULL. The list is exact, so a row
    // left by a refused case would show.
    EXPECT_EQ(e.rows("SELECT coalesce(CAST(id AS TEXT), '-') || ':' || coalesce(t, '-') FROM r WHERE id IS NULL OR id > 4 "
                     "AND big IS NULL ORDER BY rowid"),
              (QStringList{"5:-", "6:-", "7:-", "-:5", "-:6", "-:7", "-:-2", "-:-1"}));
}

TEST(TableEdit, RowDeleteTakesExactlyTheSelectedRecords) {
    struct Case {
        const char* name;
        int row, rowSel;
        bool descending;
        QStringList kept;
    };
    // row and rowSel are the two ends of the selection, in either order. In the descending view
    // grid rows 3 to 5 show ids 6, 5 and 4, so 1, 2, 3, 7 and 8 remain. Deleting by grid position
    // without the view order would take 3, 4 and 5.
    const Case cases[] = {
        {"downwards", 3, 5, false, {"1", "2", "6", "7", "8"}},
        {"upwards", 5, 3, false, {"1", "2", "6", "7", "8"}},
        {"after a descending sort", 3, 5, true, {"1", "2", "3", "7", "8"}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh file, because the delete before it has removed records.
        Edit e;
        e.grid(QStringLiteral("r"));
        if (c.descending)
            ASSERT_TRUE(e.d().DBGrd.setViewOrder({7, 6, 5, 4, 3, 2, 1, 0}));
        gridCellChanged(e.wb(), c.row, 1);
        e.d().DBGrd.rowSel = c.rowSel;
        editRowDelete(e.wb());
        // The message names the lower row first, also when the selection was made upwards from 5
        // to 3.
        EXPECT_EQ(e.message(), u" 3Row目から 5Row目    EnterKey") << c.name;
        // The command needs no value; Enter on an empty combo is the confirmation.
        e.enter(QString());
        EXPECT_EQ(e.rows("SELECT id FROM r ORDER BY id"), c.kept) << c.name;
        EXPECT_EQ(e.d().LMssg3.text(), u" 3Row -> 5Row Delete") << c.name;
    }
}

TEST(TableEdit, ColumnsAndTables) {
    Edit e({QStringLiteral("CREATE TABLE \"a]b\" (k INTEGER)"), QStringLiteral("INSERT INTO \"a]b\" VALUES (1)"),
            QStringLiteral("CREATE TABLE \"a\"\"b\" (k INTEGER)"), QStringLiteral("CREATE TABLE y (k INTEGER, j TEXT)"),
            QStringLiteral("INSERT INTO y VALUES (1, 'a'), (2, 'b')"), QStringLiteral("CREATE TABLE one (k INTEGER)"),
            QStringLiteral("INSERT INTO one VALUES (1), (2)")});
    // Data types that hold a second statement or a second action are refused.
    for (const char* text : {"x , INTEGER; DROP TABLE y", "x , INTEGER, DROP COLUMN j", "x , "}) {
        e.grid(QStringLiteral("y"));
        editColumnAdd(e.wb());
        EXPECT_EQ(e.message(), u"Field Name , DataType");
        e.enter(QString::fromUtf8(text));
        // The column list is read after each text, so a refusal that had still added x or dropped
        // j would show.
        EXPECT_EQ(e.rows("SELECT group_concat(name) FROM pragma_table_info('y')"), QStringList{"k,j"}) << text;
    }
    // This stands after the loop and so checks the last text, where nothing follows the comma.
    EXPECT_EQ(e.message(), u"Non DataType");
    e.grid(QStringLiteral("y"));
    editColumnAdd(e.wb());
    // The quote inside the name has to be doubled in the statement, while the message and the
    // stored column name show it once.
    e.enter(QStringLiteral("n\"ew , VARCHAR(10)"));
    EXPECT_EQ(e.d().LMssg3.text(), u" Field n\"ew をAdd");
    EXPECT_EQ(e.rows("SELECT group_concat(name) FROM pragma_table_info('y')"), QStringList{"k,j,n\"ew"});
    // Grid column 2 is j. The combo offers the selected column's name, and the name entered is the
    // column that goes.
    e.grid(QStringLiteral("y"), 1, 2);
    editColumnDelete(e.wb());
    EXPECT_EQ(e.d().CmbSrch.text(), u"j");
    e.enter(QStringLiteral("j"));
    EXPECT_EQ(e.rows("SELECT group_concat(name) FROM pragma_table_info('y')"), QStringList{"k,n\"ew"});
    EXPECT_EQ(e.rows("SELECT count(*) FROM y"), QStringList{"2"});

    // The only column: every row goes with it, or, where the DROP is refused, none.
    e.grid(QStringLiteral("one"));
    // SQLite does not drop the only column of a table, so both rows must still be there
    // afterwards.
    editColumnDelete(e.wb());
    e.enter(QStringLiteral("k"));
    EXPECT_EQ(e.rows("SELECT count(*) FROM one"), QStringList{"2"});

    for (const char* name : {"a]b", "a\"b"}) {
        e.grid(QString::fromUtf8(name));
        editTableDelete(e.wb());
        EXPECT_EQ(e.d().CmbSrch.text(), QString::fromUtf8(name));
        e.enter(QString::fromUtf8(name));
        EXPECT_EQ(e.d().LMssg3.text(), u' ' + QString::fromUtf8(name) + QStringLiteral(" Delete"));
    }
    // The inner query sorts the names, because group_concat alone promises no order.
    EXPECT_EQ(e.rows("SELECT group_concat(name) FROM (SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name)"),
              QStringList{"one,y"});

    e.grid(QStringLiteral("y"));
    editTableAdd(e.wb());
    // The text begins with the parenthesis, so there is no table name in front of it.
    e.enter(QStringLiteral("(k INTEGER)"));
    EXPECT_EQ(e.message(), u"Space or ( None Character");
    e.grid(QStringLiteral("y"));
    editTableAdd(e.wb());
    // The text becomes the rest of a CREATE TABLE statement, so the semicolon would start a second
    // one.
    e.enter(QStringLiteral("z (k INTEGER); DROP TABLE y"));
    EXPECT_EQ(e.message(), u"SQL  One Statement Only");
    EXPECT_EQ(e.rows("SELECT count(*) FROM sqlite_schema WHERE name IN ('y', 'z')"), QStringList{"1"});
    e.grid(QStringLiteral("y"));
    editTableAdd(e.wb());
    e.enter(QStringLiteral("z (k INTEGER, t TEXT)"));
    EXPECT_EQ(e.d().LMssg3.text(), u" Table z (k INTEGER, t TEXT) をAdd");
    // Only the name before the definition goes into the table combo, not the whole text entered.
    EXPECT_EQ(e.d().CmbTblVw.text(), u"z");
}

TEST(TableEdit, KeysSetAndReleasedByRebuildingTheTable) {
    Edit e;
    e.grid(QStringLiteral("t1"), 1, 2);
    // The selected column is name, but the key is on id. The refusal looks at the whole table,
    // since a table can have one primary key only.
    editMainKeySet(e.wb());
    EXPECT_EQ(e.message(), u"Already   Key Set");
    editMainKeyRelease(e.wb());
    EXPECT_EQ(e.message(), u"None KeyName");   // "id INTEGER PRIMARY KEY" has no name
    e.grid(QStringLiteral("y"));
    editOuterKeyRelease(e.wb());
    EXPECT_EQ(e.message(), u"Key  No Set");

    // r: a primary key set on id, then released; rows, order and the index survive.
    e.grid(QStringLiteral("r"), 1, 1);
    editMainKeySet(e.wb());
    EXPECT_EQ(e.message(), u"[ id ]  MainKeyName");
    e.enter(QStringLiteral("pk_r"));
    EXPECT_EQ(e.d().LMssg3.text(), u" id MainKey  Set");
    // There is no ORDER BY, so the list also shows that the rebuilt table gives its rows in the
    // old order.
    EXPECT_EQ(e.rows("SELECT group_concat(id) FROM r"), QStringList{"1,2,3,4,5,6,7,8"});
    EXPECT_EQ(e.rows("SELECT name FROM pragma_table_info('r') WHERE pk = 1"), QStringList{"id"});
    // Indexes that SQLite makes for a constraint have a NULL sql, and t2 has one for its key. The
    // condition leaves only indexes made by CREATE INDEX, which a rebuild has to create again.
    EXPECT_EQ(e.rows("SELECT name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL"), QStringList{"r_t"});
    e.grid(QStringLiteral("r"), 1, 1);
    editMainKeySet(e.wb());
    EXPECT_EQ(e.message(), u"Already   Key Set");
    editMainKeyRelease(e.wb());
    // The key's name is read back from the table and offered in the combo, so the name given at
    // the set step was stored.
    EXPECT_EQ(e.d().CmbSrch.text(), u"pk_r");
    e.enter(QStringLiteral("pk_r"));
    EXPECT_EQ(e.d().LMssg3.text(), u" KeyCancel");
    // pk holds a column's position within the primary key and is 0 for a column outside it.
    EXPECT_EQ(e.rows("SELECT count(*) FROM pragma_table_info('r') WHERE pk > 0"), QStringList{"0"});
    EXPECT_EQ(e.rows("SELECT count(*) FROM r"), QStringList{"8"});

    // A foreign key the rows break is refused by the check before the commit.
    e.grid(QStringLiteral("r"), 1, 4);
    editOuterKeySet(e.wb());
    // The items are the key name, the table referred to and its column. Records 4 to 8 have no
    // partner in t1, so the change is dropped as a whole: no key is listed and all eight rows are
    // still in r.
    e.enter(QStringLiteral("fk_r , t1 , id"));   // s holds 1..8, t1 has 1..3
    EXPECT_EQ(e.rows("SELECT count(*) FROM pragma_foreign_key_list('r')"), QStringList{"0"});
    EXPECT_EQ(e.rows("SELECT count(*) FROM r"), QStringList{"8"});
    // The selected column is a, while the foreign key is on t1id. The release finds the key by
    // table and not by the selected cell.
    e.grid(QStringLiteral("t2"), 1, 1);
    editOuterKeyRelease(e.wb());
    EXPECT_EQ(e.d().CmbSrch.text(), u"fk_t2");
    e.enter(QStringLiteral("fk_t2"));
    EXPECT_EQ(e.rows("SELECT count(*) FROM pragma_foreign_key_list('t2')"), QStringList{"0"});
    EXPECT_EQ(e.rows("SELECT count(*) FROM t2"), QStringList{"3"});
}

TEST(TableEdit, BinaryChangeItemsAndMemories) {
    Edit e;
    // The length is given because the data begins with a zero byte, which would end a plain C
    // string at once. Only memory 1 is filled, so the case that names memory 2 has no data to
    // store.
    e.wb().m.BnryM[1].BnryMDt = QByteArray("\x00\x01\xff", 3);
    e.wb().m.BnryM[1].BnryMSw = 1;
    struct Case {
        const char* text;
        const char* message;
    };
    // The items are column, row and memory number, with memories from 0 to 3. Row 9 is refused
    // because r has eight records.
    const Case cases[] = {
        {"bin , 2", "None [ , ]"},       {" , 2 , 1", "None ColumnName"}, {"bin , , 1", "None Row"},
        {"bin , 2 , ", "None Memory No."}, {"bin , 2 , 4", "BnryM0--3"},   {"bin , 2 , 2", "BnryM2  None Data"},
        {"t , 2 , 1", "Field   Non BinaryType"}, {"bin , 9 , 1", "not real Row"},
    };
    for (const Case& c : cases) {
        e.grid(QStringLiteral("r"), 1, 1);
        editBinaryChange(e.wb());
        ASSERT_EQ(e.d().LblSrch.text(), u"BinaryChange") << e.message().toStdString();
        e.enter(QString::fromUtf8(c.text));
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.text;
    }
    e.grid(QStringLiteral("r"), 1, 1);
    editBinaryChange(e.wb());
    // The row comes from the text and counts over all rows: record 2 is changed although the cell
    // selected in the grid is in row 1.
    e.enter(QStringLiteral("bin , 2 , 1"));
    EXPECT_EQ(e.d().LMssg3.text(), u" 2Row(AllRow Position)  Data   BnryM1  Change");
    // hex gives the bytes as text, so the leading zero byte can be compared too.
    EXPECT_EQ(e.rows("SELECT hex(bin) FROM r WHERE bin IS NOT NULL"), QStringList{"0001FF"});
    EXPECT_EQ(e.rows("SELECT id FROM r WHERE bin IS NOT NULL"), QStringList{"2"});
}

TEST(TableEdit, SqliteDefinitionsAsTheRebuildChangesThem) {
    const QString sql = QStringLiteral("CREATE TABLE \"t\" (id INTEGER CONSTRAINT \"p k\" PRIMARY KEY NOT NULL, "
                                       "v TEXT CONSTRAINT c1 CHECK (v <> ','), CONSTRAINT fk FOREIGN KEY (v) REFERENCES u (w))");
    // The new name is passed already quoted and goes in as it is. The first 18 characters reach
    // just past the opening parenthesis.
    EXPECT_EQ(ddl::sqliteRenamed(sql, QStringLiteral("\"n\"")).left(18), u"CREATE TABLE \"n\" (");
    // The name is given without its quotes and still matches "p k". The constraint goes from the
    // word CONSTRAINT through PRIMARY KEY, and the NOT NULL after it stays.
    EXPECT_EQ(ddl::sqliteWithoutConstraint(sql, QStringLiteral("p k")),
              QStringLiteral("CREATE TABLE \"t\" (id INTEGER NOT NULL, v TEXT CONSTRAINT c1 CHECK (v <> ','), "
                             "CONSTRAINT fk FOREIGN KEY (v) REFERENCES u (w))"));
    // Names match without regard to case. The comma inside the quoted ',' does not end the CHECK,
    // so the whole clause goes and the blank before it stays.
    EXPECT_EQ(ddl::sqliteWithoutConstraint(sql, QStringLiteral("C1")),
              QStringLiteral("CREATE TABLE \"t\" (id INTEGER CONSTRAINT \"p k\" PRIMARY KEY NOT NULL, v TEXT , "
                             "CONSTRAINT fk FOREIGN KEY (v) REFERENCES u (w))"));
    // A constraint that stands as its own item takes the comma before it along; a comma left
    // before the closing parenthesis would make the statement invalid.
    EXPECT_EQ(ddl::sqliteWithoutConstraint(sql, QStringLiteral("fk")),
              QStringLiteral("CREATE TABLE \"t\" (id INTEGER CONSTRAINT \"p k\" PRIMARY KEY NOT NULL, "
                             "v TEXT CONSTRAINT c1 CHECK (v <> ','))"));
    // A name that is not found gives a null string and not the unchanged definition, so a caller
    // can tell the two apart.
    EXPECT_TRUE(ddl::sqliteWithoutConstraint(sql, QStringLiteral("none")).isNull());
    // The clause belongs inside the closing parenthesis; placed at the end of the text it would
    // follow WITHOUT ROWID and be a syntax error.
    EXPECT_EQ(ddl::sqliteWithClause(QStringLiteral("CREATE TABLE t (a) WITHOUT ROWID"), QStringLiteral("CHECK (a)")),
              u"CREATE TABLE t (a, CHECK (a)) WITHOUT ROWID");
    // An empty result means the type is accepted. Commas within parentheses or quotes are part of
    // the type, as in NUMERIC(10, 2); a comma outside them would begin a second action of the
    // ALTER TABLE.
    EXPECT_EQ(ddl::dataTypeRefusal(QStringLiteral("NUMERIC(10, 2)"), SqlDialect::PostgreSQL), QString());
    EXPECT_EQ(ddl::dataTypeRefusal(QStringLiteral("TEXT DEFAULT 'a,b'"), SqlDialect::PostgreSQL), QString());
    EXPECT_FALSE(ddl::dataTypeRefusal(QStringLiteral("INTEGER, DROP COLUMN y"), SqlDialect::PostgreSQL).isEmpty());
    EXPECT_FALSE(ddl::dataTypeRefusal(QStringLiteral("INTEGER; DROP TABLE y"), SqlDialect::SQLite).isEmpty());
}

TEST(TableEdit, LongTextChangeStoresTheWholeTextBox) {
    Edit e;
    e.grid(QStringLiteral("r"), 2, 3);   // t: a long text field holding "r2"
    editLongTextChange(e.wb());
    EXPECT_EQ(e.message(), u"EnterKey");
    // The old value is put into the text box and the combo stays empty, because the new value is
    // taken from the box.
    EXPECT_EQ(e.wb().m.TxtM[0], u"r2");
    EXPECT_TRUE(e.d().CmbSrch.text().isEmpty());
    ASSERT_TRUE(setWholeProgramText(e.wb(), QStringLiteral("first line\r\nsecond line")));
    // Enter carries no text here. The line break must arrive as CR LF, just as it was set in the
    // box.
    e.enter(QString());
    EXPECT_EQ(e.rows("SELECT t FROM r WHERE id = 2"), QStringList{"first line\r\nsecond line"});
    e.grid(QStringLiteral("r"), 2, 2);   // big is no long text
    editLongTextChange(e.wb());
    EXPECT_EQ(e.message(), u"LongTextType  Only");
}
