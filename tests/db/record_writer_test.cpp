// The write layer on SQLite: batched updates by identity, inserts, the generated series and
// deletes, all or nothing; the hook sees each change before its commit and can refuse it;
// the grid's view order maps rows to the records shown.
#include "db/grid_model.h"
#include "db/record_set.h"
#include "db/record_writer.h"
#include "db_fixture.h"
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
// Drives RecordWriter against real SQLite files and checks the outcome with plain SQL, so the
// writer's own report is not the only evidence. Db makes a fresh database per test and hands out
// writers that know their table's identity; this helper turns the first column of a query into
// strings, with NULL spelled out. Changes are addressed by identity values, and a failed call must
// leave the table as it was. One test covers DbGridModel instead, whose view order decides which
// record a grid row stands for.
QStringList column(DbConnection& c, const QString& sql) {
    QSqlQuery q = c.newQuery();
    QString error;
    EXPECT_TRUE(c.exec(q, sql, {}, error)) << error.toStdString();
    QStringList out;
    while (q.next())
        out << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
    return out;
}

struct Db {
    // Has to precede the connection: members are destroyed in reverse, so the database closes
    // before its folder goes.
    QTemporaryDir dir;
    std::unique_ptr<DbConnection> c;
    explicit Db(const QStringList& schema) {
        QString error;
        const QString path = makeFixture(dir, QStringLiteral("w.sqlite"), schema);
        c = DbConnection::openSqlite(path, error);
        EXPECT_TRUE(c) << error.toStdString();
    }
    // Looks the identity up on each call, so the table must already exist in the schema given to
    // the constructor.
    RecordWriter writer(const QString& table) {
        DbIdentity id;
        QString error;
        EXPECT_TRUE(c->identity(table, id, error));
        return RecordWriter(*c, table, id);
    }
};
}  // namespace

TEST(RecordWriter, ManyCellsGoInBatchesToTheRecordsNamedByIdentity) {
    Db db({QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY, a INTEGER, b TEXT)"),
           QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 20000) "
                          "INSERT INTO p SELECT n, n, 'x' FROM s")});
    RecordWriter w = db.writer(QStringLiteral("p"));
    std::vector<RecordWriter::Cell> cells;
    // Counts down from 20000 to 10001, so the records are not named in stored order: 10000 records
    // with two cells each make 20000 cells.
    for (qint64 id = 20000; id > 10000; --id) {   // more cells than one statement takes
        cells.push_back({{id}, QStringLiteral("a"), QVariant(-id)});
        cells.push_back({{id}, QStringLiteral("b"), QVariant(QStringLiteral("'); DROP TABLE p; --"))});
    }
    cells.push_back({{qint64(5)}, QStringLiteral("b"), QVariant()});            // NULL
    cells.push_back({{qint64(6)}, QStringLiteral("a"), QVariant(qint64(1))});
    cells.push_back({{qint64(6)}, QStringLiteral("a"), QVariant(qint64(2))});   // the later wins
    QString error;
    ASSERT_TRUE(w.update(cells, error)) << error.toStdString();
    // The doubled quote is SQL's escape for the single quote in the value. A match shows that the
    // text was stored as data and not run.
    EXPECT_EQ(column(*db.c, "SELECT count(*) FROM p WHERE a = -id AND b = '''); DROP TABLE p; --'"), QStringList{"10000"});
    // Of the 20000 records, 10000 were changed by the loop and records 5 and 6 by the extra cells,
    // which leaves 9998.
    EXPECT_EQ(column(*db.c, "SELECT count(*) FROM p WHERE a = id AND b = 'x'"), QStringList{"9998"});
    EXPECT_EQ(column(*db.c, "SELECT b FROM p WHERE id = 5"), QStringList{"NULL"});
    EXPECT_EQ(column(*db.c, "SELECT a FROM p WHERE id = 6"), QStringList{"2"});
    EXPECT_EQ(w.lastChange().kind, RecordChange::Kind::Update);
    // Identities are counted once per record, not per cell: 10000 from the loop plus records 5 and
    // 6. Record 6 was named twice and still counts once.
    EXPECT_EQ(w.lastChange().identities.size(), 10002u);
}

TEST(RecordWriter, AFailureAnywhereLeavesEveryRecordAsItWas) {
    Db db({QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY, a INTEGER CHECK (a < 100), b TEXT)"),
           QStringLiteral("INSERT INTO p VALUES (1, 1, 'x'), (2, 2, 'y'), (3, 3, 'z')")});
    RecordWriter w = db.writer(QStringLiteral("p"));
    QString error;
    // Only the third cell breaks the CHECK (500 is not below 100); the two valid ones before it
    // must be undone too.
    EXPECT_FALSE(w.update({{{qint64(1)}, "a", 10}, {{qint64(2)}, "b", "new"}, {{qint64(3)}, "a", 500}}, error));
    EXPECT_FALSE(error.isEmpty());
    // The row with 5 would be accepted alone, but 600 refuses the whole insert.
    EXPECT_FALSE(w.insert({"a"}, {{5}, {600}}, error));
    EXPECT_FALSE(w.update({{{qint64(1)}, "nope", 1}}, error));
    // Each record prints as id, a and b run together, so 11x is record 1 with a = 1 and b = x.
    EXPECT_EQ(column(*db.c, "SELECT group_concat(id || a || b, ',') FROM p"), QStringList{"11x,22y,33z"});

    // The hook runs inside the transaction: a refused write-back undoes the change.
    w.setHook([](DbConnection& c, const RecordChange& change, QString& e) {
        QSqlQuery q = c.newQuery();
        EXPECT_TRUE(c.exec(q, QStringLiteral("SELECT a FROM p WHERE id = 1"), {}, e) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 50);   // the change is visible to it
        EXPECT_EQ(change.fields, QStringList{"a"});
        e = QStringLiteral("write-back failed");
        return false;
    });
    EXPECT_FALSE(w.update({{{qint64(1)}, "a", 50}}, error));
    EXPECT_EQ(error, u"write-back failed");
    EXPECT_EQ(column(*db.c, "SELECT a FROM p WHERE id = 1"), QStringList{"1"});
}

TEST(RecordWriter, InsertsSeriesAndDeletesByIdentity) {
    Db db({QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY, a INTEGER, t TEXT)"),
           QStringLiteral("CREATE TABLE k (a INTEGER, b TEXT, v TEXT, PRIMARY KEY (a, b))"),
           QStringLiteral("INSERT INTO k VALUES (1, 'x', '1x'), (1, 'y', '1y'), (2, 'x', '2x')"),
           QStringLiteral("CREATE TABLE r (v TEXT)")});
    RecordWriter p = db.writer(QStringLiteral("p"));
    QString error;
    ASSERT_TRUE(p.insert({"a", "t"}, {{7, "seven"}, {8, QVariant()}}, error)) << error.toStdString();
    // The table was empty, so SQLite assigns ids 1 and 2, and the writer must report these
    // assigned keys.
    EXPECT_EQ(p.lastChange().identities, (std::vector<QVariantList>{{qint64(1)}, {qint64(2)}}));
    // The numbers are the first value and the count: 5 and 3 give 5, 6, 7 in records 3 to 5. The
    // next call gives -1 and 0 in records 6 and 7. The column not named stays NULL.
    ASSERT_TRUE(p.insertSeries("a", 5, 3, false, error)) << error.toStdString();
    ASSERT_TRUE(p.insertSeries("t", -1, 2, true, error)) << error.toStdString();
    // Joining with NULL gives NULL in SQL, so coalesce puts a dash in its place; typeof still
    // tells a stored NULL from text.
    EXPECT_EQ(column(*db.c, "SELECT coalesce(a, '-') || ':' || coalesce(t, '-') || ':' || typeof(t) FROM p ORDER BY id"),
              (QStringList{"7:seven:text", "8:-:null", "5:-:null", "6:-:null", "7:-:null", "-:-1:text", "-:0:text"}));
    ASSERT_TRUE(p.remove({{qint64(4)}, {qint64(2)}}, error));
    EXPECT_EQ(column(*db.c, "SELECT id FROM p ORDER BY id"), (QStringList{"1", "3", "5", "6", "7"}));

    RecordWriter k = db.writer(QStringLiteral("k"));   // a composite key: SQLite still goes by rowid
    // Rowids follow the insert order here: 3 is (2, 'x') and 2 is (1, 'y'), so only (1, 'x') is
    // left for the update.
    ASSERT_TRUE(k.remove({{qint64(3)}, {qint64(2)}}, error)) << error.toStdString();
    ASSERT_TRUE(k.update({{{qint64(1)}, "v", "changed"}}, error)) << error.toStdString();
    EXPECT_EQ(column(*db.c, "SELECT a || b || v FROM k"), QStringList{"1xchanged"});

    RecordWriter r = db.writer(QStringLiteral("r"));   // rowid
    // No fields and two empty rows still insert two records, with v left NULL.
    ASSERT_TRUE(r.insert({}, {{}, {}}, error)) << error.toStdString();
    ASSERT_TRUE(r.update({{{qint64(2)}, "v", "second"}}, error));
    EXPECT_EQ(column(*db.c, "SELECT coalesce(v, '-') FROM r ORDER BY rowid"), (QStringList{"-", "second"}));
}

TEST(GridViewOrder, GridRowsShowTheRecordsTheOrderPutsThere) {
    Db db({QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY, a TEXT)"),
           QStringLiteral("INSERT INTO p VALUES (1, 'a'), (2, 'b'), (3, 'c')")});
    RecordSet rs;
    QString error;
    ASSERT_TRUE(rs.open(*db.c, QStringLiteral("p"), QString(), error));
    DbGridModel g;
    g.bind(&rs);
    // Grid rows count from 1 and records from 0. In cellText the columns count from 1 as well, so
    // column 2 is a.
    EXPECT_EQ(g.recordOfRow(1), 0);
    EXPECT_EQ(g.cellText(3, 2), u"c");
    EXPECT_FALSE(g.setViewOrder({0, 0, 1}));   // not a permutation
    EXPECT_FALSE(g.setViewOrder({1, 0}));      // not every record
    // Entry i names the record shown in grid row i + 1: row 1 now shows record 2, the one with
    // 'c'.
    ASSERT_TRUE(g.setViewOrder({2, 1, 0}));
    EXPECT_EQ(g.cellText(1, 2), u"c");
    EXPECT_EQ(g.recordOfRow(1), 2);
    EXPECT_EQ(g.rowOfRecord(2), 1);
    // Only rows 1 to 3 stand for records; a row on either side gives -1.
    EXPECT_EQ(g.recordOfRow(4), -1);
    EXPECT_EQ(g.recordOfRow(0), -1);
    g.refreshValues();
    EXPECT_EQ(g.recordOfRow(1), 2);            // a value change keeps the order
    g.bind(&rs);
    EXPECT_EQ(g.recordOfRow(1), 0);            // a new binding shows the stored order
}

// Each value written by the per-record statement is stored exactly as Qt's own binding stores
// it: the same storage class and the same bytes, into columns with and without affinity.
TEST(RecordWriter, ValuesAreStoredAsQtBindsThem) {
    // The columns differ in affinity: x has none, y turns the text 12 into an integer, z turns -5
    // into text. The 40 records are made beforehand because both ways of writing are updates.
    Db db({QStringLiteral("CREATE TABLE v (id INTEGER PRIMARY KEY, x, y INTEGER, z TEXT)"),
           QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 40) INSERT INTO v (id) SELECT n FROM s")});
    // Includes null and empty strings and byte arrays, an embedded NUL, an unpaired surrogate, an
    // integer a double cannot hold exactly and one beyond SQLite's signed 64 bits.
    const QVariant values[] = {QVariant(), QVariant(QString()), QVariant(QStringLiteral("")), QVariant(QStringLiteral("abc")),
                               QVariant(QString::fromUtf16(u"a\0b", 3)), QVariant(QString::fromUtf16(u"\xd800x")),
                               QVariant(QStringLiteral("12")), QVariant(QStringLiteral("ä日本")), QVariant(QByteArray("\0\x01\xff", 3)),
                               QVariant(QByteArray()), QVariant(-5), QVariant(4000000000u), QVariant(qint64(9007199254740993LL)),
                               QVariant(0.1), QVariant(1e300), QVariant(0.5f), QVariant(true), QVariant(qulonglong(18446744073709551615ULL)),
                               QVariant(QDate(2026, 12, 19))};
    RecordWriter w = db.writer(QStringLiteral("v"));
    QSqlQuery q = db.c->newQuery();
    QString error;
    qint64 id = 0;
    for (const QVariant& v : values) {
        ++id;
        ASSERT_TRUE(w.update({{{id}, "x", v}, {{id}, "y", v}, {{id}, "z", v}}, error)) << error.toStdString();
        // Qt's copy goes 20 records further on: value 1 is in records 1 and 21. The list must
        // therefore stay within 20 values, or the writer's records would run into Qt's.
        ASSERT_TRUE(db.c->exec(q, QStringLiteral("UPDATE v SET x = ?, y = ?, z = ? WHERE id = ?"), {v, v, v, id + 20}, error));
    }
    // typeof gives the storage class and quote the content as an SQL literal. Records that no
    // value reached are NULL in both halves and compare equal.
    const QString shown = QStringLiteral("typeof(x) || quote(x) || typeof(y) || quote(y) || typeof(z) || quote(z)");
    EXPECT_EQ(column(*db.c, "SELECT " + shown + " FROM v WHERE id <= 20 ORDER BY id"),
              column(*db.c, "SELECT " + shown + " FROM v WHERE id > 20 ORDER BY id"));
}
