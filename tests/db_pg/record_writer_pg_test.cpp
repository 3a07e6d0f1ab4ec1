// The write layer on PostgreSQL through psqlODBC: values cast to their columns inside the
// batched statements, a refused value rolling back every cell, tables without a key written
// by ctid, the generated series, and deletes by key; psql's view read back through a second
// connection.
#include "db/record_writer.h"
#include "db_fixture.h"
#include "pg_fixture.h"
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
// Reads the first column of the result as text. A NULL becomes the word NULL, which keeps it apart
// from an empty string.
QStringList column(DbConnection& c, const QString& sql) {
    QSqlQuery q = c.newQuery();
    QString error;
    EXPECT_TRUE(c.exec(q, sql, {}, error)) << error.toStdString();
    QStringList out;
    while (q.next())
        out << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
    return out;
}

// The identity found here decides how cells and deletes name their records: by key value for a
// table with a primary key, by ctid text for one without.
RecordWriter writer(DbConnection& c, const QString& table) {
    DbIdentity id;
    QString error;
    EXPECT_TRUE(c.identity(table, id, error)) << error.toStdString();
    return RecordWriter(c, table, id);
}
}  // namespace

TEST(RecordWriterPg, CellsAreCastToTheirColumnsAndAllOrNothing) {
    NEED_CLUSTER();
    PrivateDatabase db;
    auto pg = db.open();
    ASSERT_TRUE(pg);
    runAll(*pg, {QStringLiteral("CREATE TABLE \"a\"\"b\" (id INTEGER PRIMARY KEY, x INTEGER, y INTEGER, big BIGINT, t VARCHAR(10), r REAL)"),
                 QStringLiteral("INSERT INTO \"a\"\"b\" SELECT g, g, g, g, 'v', 0 FROM generate_series(1, 5000) g")});
    // The writer takes the bare name a"b and has to quote it itself; the SQL written by hand in
    // this test doubles the quote.
    RecordWriter w = writer(*pg, QStringLiteral("a\"b"));
    std::vector<RecordWriter::Cell> cells;
    // Gives 10,000 cells, two for each record, plus the two below, in a single update().
    for (int id = 1; id <= 5000; ++id) {
        cells.push_back({{id}, "x", QString::number(-id)});   // text into INTEGER
        // Would end the literal and comment out the rest if it were pasted into the SQL unescaped.
        // Its six characters fit VARCHAR(10).
        cells.push_back({{id}, "t", QStringLiteral("'); --")});
    }
    // This is 2^53 + 1, which a double cannot hold: a detour through floating point would give
    // 9007199254740992.
    cells.push_back({{1}, "big", QVariant(qlonglong(9007199254740993LL))});
    // 0.5 is exact in binary, so the text read back can be compared without rounding.
    cells.push_back({{2}, "r", QVariant(0.5f)});
    QString error;
    ASSERT_TRUE(w.update(cells, error)) << error.toStdString();
    auto check = db.open();   // a second connection
    // Another connection sees committed data only, so this also proves that update() has
    // committed. The literal ''');  --' in SQL stands for the pasted text, its quote doubled.
    EXPECT_EQ(column(*check, "SELECT count(*) FROM \"a\"\"b\" WHERE x = -id AND t = '''); --'"), QStringList{"5000"});
    EXPECT_EQ(column(*check, "SELECT CAST(big AS text) FROM \"a\"\"b\" WHERE id = 1"), QStringList{"9007199254740993"});
    EXPECT_EQ(column(*check, "SELECT CAST(r AS text) FROM \"a\"\"b\" WHERE id = 2"), QStringList{"0.5"});

    // "5" and "abc" pasted into the two INTEGER columns: neither record changes.
    EXPECT_FALSE(w.update({{{3}, "x", "5"}, {{4}, "y", "abc"}}, error));
    EXPECT_FALSE(error.isEmpty());
    // x still holds -id from the first update and y the id from the INSERT. The valid "5" for
    // record 3 was undone along with the refused "abc" for record 4.
    EXPECT_EQ(column(*check, "SELECT x || ',' || y FROM \"a\"\"b\" WHERE id IN (3, 4) ORDER BY id"), (QStringList{"-3,3", "-4,4"}));

    ASSERT_TRUE(w.remove({{5000}, {4999}, {1}}, error)) << error.toStdString();
    // 5000 records less the three removed.
    EXPECT_EQ(column(*check, "SELECT count(*) FROM \"a\"\"b\""), QStringList{"4997"});
    ASSERT_TRUE(w.insert({"id", "x"}, {{9001, "7"}}, error)) << error.toStdString();
    EXPECT_EQ(w.lastChange().identities.size(), 1u);
    // insert() reports the key of the new record, here the 9001 passed in.
    EXPECT_EQ(w.lastChange().identities.front().value(0).toInt(), 9001);
}

TEST(RecordWriterPg, KeylessTablesAreWrittenByCtidAndSeriesAreOneStatement) {
    NEED_CLUSTER();
    PrivateDatabase db;
    auto pg = db.open();
    ASSERT_TRUE(pg);
    runAll(*pg, {QStringLiteral("CREATE TABLE n (i INTEGER, s VARCHAR(20), b BIGINT)"),
                 QStringLiteral("INSERT INTO n VALUES (1, 'one', 0), (2, 'two', 0)")});
    RecordWriter w = writer(*pg, QStringLiteral("n"));
    QSqlQuery q = pg->newQuery();
    QString error;
    // A keyless record is addressed by the text form of its ctid, so the test fetches it in that
    // form.
    ASSERT_TRUE(pg->exec(q, QStringLiteral("SELECT CAST(ctid AS text) FROM n WHERE i = 2"), {}, error) && q.next());
    const QString ctid = q.value(0).toString();
    ASSERT_TRUE(w.update({{{ctid}, "s", "zwei"}}, error)) << error.toStdString();
    // PostgreSQL writes an updated row as a new version in another place. The writer has to hand
    // back the new ctid, because the old one no longer finds the record.
    ASSERT_EQ(w.lastChange().identities.size(), 1u);
    EXPECT_NE(w.lastChange().identities.front().value(0).toString(), ctid);   // the row moved
    EXPECT_EQ(column(*pg, "SELECT s FROM n ORDER BY i"), (QStringList{"one", "zwei"}));

    ASSERT_TRUE(w.insertSeries("i", 5, 3, false, error)) << error.toStdString();
    ASSERT_TRUE(w.insertSeries("s", 9, 2, true, error)) << error.toStdString();
    // Two values from 9223372036854775806 end exactly on the largest BIGINT, so computing even one
    // value beyond the last would overflow.
    ASSERT_TRUE(w.insertSeries("b", 9223372036854775806LL, 2, false, error)) << error.toStdString();
    // A dash stands for NULL and not for a minus sign: "5-" is i = 5 without s, "-9" is s = 9
    // without i. The two first records and the b series have a b and are left out.
    EXPECT_EQ(column(*pg, "SELECT coalesce(CAST(i AS text), '-') || coalesce(s, '-') FROM n WHERE b IS NULL ORDER BY ctid"),
              (QStringList{"5-", "6-", "7-", "-9", "-10"}));
    EXPECT_EQ(column(*pg, "SELECT CAST(max(b) AS text) FROM n"), QStringList{"9223372036854775807"});
    ASSERT_TRUE(w.remove({{ctid}}, error));   // the old ctid is gone: nothing more deleted
    // Two original records and series of 3, 2 and 2 make 9. A delete that matches no record still
    // returns true.
    EXPECT_EQ(column(*pg, "SELECT count(*) FROM n"), QStringList{"9"});
}
