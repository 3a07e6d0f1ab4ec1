// The provider layer on SQLite files: schema reads, identity, paging, names that need quoting,
// files that are not databases, and creating a file.
#include "db/connection.h"
#include "db/record_set.h"
#include "db/grid_model.h"
#include "db_fixture.h"
#include <QFile>
#include <QDir>
#include <gtest/gtest.h>

// Opens SQLite files in temporary folders through DbConnection and checks what comes back: tables,
// fields, constraints, counts, row identity and error texts. A RecordSet opened on a connection
// hands out cells by row and field, and a DbGridModel bound to that set turns them into grid
// columns and shortened texts. Each test has its own folder, so no test depends on another's
// files.
TEST(SqliteSource, TablesFieldsKeysAndCounts) {
    QTemporaryDir dir;
    const QString path = makeFixture(dir, QStringLiteral("f.sqlite"), fixtureSchema());
    QString error;
    auto c = DbConnection::openSqlite(path, error);
    ASSERT_TRUE(c) << error.toStdString();
    std::vector<DbTable> tables;
    ASSERT_TRUE(c->tables(tables, error));
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0].name, u"t1");
    EXPECT_EQ(tables[2].name, u"v1");
    EXPECT_EQ(tables[2].type, u"VIEW");
    std::vector<DbField> fields;
    ASSERT_TRUE(c->fields(QStringLiteral("t1"), fields, error));
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].type, 20);
    EXPECT_EQ(fields[1].type, 202);
    EXPECT_EQ(fields[1].size, 20);
    EXPECT_EQ(fields[2].type, 5);
    std::vector<DbConstraint> cs;
    ASSERT_TRUE(c->constraints(QStringLiteral("t2"), cs, error));
    ASSERT_EQ(cs.size(), 2u);
    EXPECT_EQ(cs[0].type, u"PRIMARY KEY");
    EXPECT_EQ(cs[0].name, u"pk_t2");
    EXPECT_EQ(cs[0].columns, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(cs[1].type, u"FOREIGN KEY");
    EXPECT_EQ(cs[1].name, u"fk_t2");
    EXPECT_EQ(cs[1].columns, QStringList{QStringLiteral("t1id")});
    qint64 n = 0;
    // Counting the field name gives 2, while the empty field name further down gives 3 for the
    // same table: a named field leaves its NULLs out, an empty one counts rows.
    ASSERT_TRUE(c->count(QStringLiteral("t1"), QStringLiteral("name"), n, error));
    EXPECT_EQ(n, 2);
    DbIdentity id;
    ASSERT_TRUE(c->identity(QStringLiteral("t1"), id, error));
    EXPECT_EQ(id.kind, DbIdentity::Kind::RowId);
    // A view has no rowid or key by which one row could be found again, so its identity comes back
    // read-only.
    ASSERT_TRUE(c->identity(QStringLiteral("v1"), id, error));
    EXPECT_TRUE(id.readOnly());
    // The connection's own settings.
    QSqlQuery q = c->newQuery();
    // SQLite holds these two settings per connection and not in the file, so they have to be read
    // through the connection under test.
    ASSERT_TRUE(c->exec(q, QStringLiteral("PRAGMA foreign_keys"), {}, error));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    ASSERT_TRUE(c->exec(q, QStringLiteral("PRAGMA trusted_schema"), {}, error));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    // The whole text is refused before its first half runs. The count after it still finds the
    // three rows of t1.
    EXPECT_FALSE(c->exec(q, QStringLiteral("SELECT 1; DROP TABLE t1"), {}, error));
    ASSERT_TRUE(c->count(QStringLiteral("t1"), QString(), n, error));
    EXPECT_EQ(n, 3);
}

TEST(SqliteSource, PagesByIdentityAcrossPageEdges) {
    QTemporaryDir dir;
    // big has no key, so its rows are found by rowid. comp is WITHOUT ROWID, which leaves the pair
    // (a, b) as the only way to name a row.
    QStringList schema = {QStringLiteral("CREATE TABLE big (k INTEGER, s TEXT, r REAL)"),
                          QStringLiteral("CREATE TABLE comp (a INTEGER, b TEXT, v INTEGER, PRIMARY KEY (a, b)) WITHOUT ROWID"),
                          QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                                         "INSERT INTO big SELECT i, 'r' || i, i * 0.5 FROM n"),
                          QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
                                         "INSERT INTO comp SELECT i / 3, char(97 + i % 3), i FROM n")};
    const QString path = makeFixture(dir, QStringLiteral("p.sqlite"), schema);
    QString error;
    auto c = DbConnection::openSqlite(path, error);
    ASSERT_TRUE(c);
    RecordSet rs;
    ASSERT_TRUE(rs.open(*c, QStringLiteral("big"), QString(), error)) << error.toStdString();
    ASSERT_EQ(rs.size(), 1000);
    // The rows lie at both ends and on both sides of multiples of 256. The last two jump back to 3
    // and forward to 700, so reading does not depend on going forward.
    for (qint64 row : {0, 255, 256, 511, 999, 3, 700})
        EXPECT_EQ(rs.value(row, 1).toString(), QStringLiteral("r%1").arg(row)) << row;
    EXPECT_FALSE(rs.value(1000, 0).isValid());
    RecordSet comp;
    ASSERT_TRUE(comp.open(*c, QStringLiteral("comp"), QString(), error)) << error.toStdString();
    EXPECT_EQ(comp.identity().kind, DbIdentity::Kind::PrimaryKey);
    ASSERT_EQ(comp.size(), 600);
    // Row i holds a = i / 3, b = 'a' + i % 3 and v = i, so key order is also the order of v. Rows
    // 255, 256 and 257 are (85, a), (85, b) and (85, c): a page edge falls between keys with the
    // same a, and paging on a alone would skip or repeat rows.
    for (qint64 row : {0, 255, 256, 257, 599})
        EXPECT_EQ(comp.value(row, 2).toLongLong(), row) << row;
}

TEST(SqliteSource, NamesThatNeedQuoting) {
    QTemporaryDir dir;
    const QStringList names = {QStringLiteral("a\"b"), QStringLiteral("a]b"), QStringLiteral("x; DROP TABLE y"),
                               QStringLiteral("--"), QStringLiteral("名前"), QStringLiteral("data.csv")};
    QStringList schema = {QStringLiteral("CREATE TABLE y (i INTEGER)")};
    for (const QString& n : names) {
        const QString q = quoteIdent(n);
        // The quoted name serves as table name and as column name, so both places are tried. The
        // NULL in the second row makes the expected count 1 and not 2.
        schema << QStringLiteral("CREATE TABLE %1 (%1 INTEGER, b TEXT)").arg(q)
               << QStringLiteral("INSERT INTO %1 VALUES (1, 'x'), (NULL, 'y')").arg(q);
    }
    const QString path = makeFixture(dir, QStringLiteral("n.sqlite"), schema);
    QString error;
    auto c = DbConnection::openSqlite(path, error);
    ASSERT_TRUE(c);
    std::vector<DbTable> tables;
    ASSERT_TRUE(c->tables(tables, error));
    EXPECT_EQ(tables.size(), size_t(names.size() + 1));   // "y" is still there
    for (const QString& n : names) {
        qint64 count = 0;
        ASSERT_TRUE(c->count(n, n, count, error)) << n.toStdString() << error.toStdString();
        EXPECT_EQ(count, 1) << n.toStdString();
        RecordSet rs;
        ASSERT_TRUE(rs.open(*c, n, QString(), error)) << n.toStdString();
        EXPECT_EQ(rs.fields().front().name, n);
        EXPECT_EQ(rs.value(1, 1).toString(), u"y");
    }
}

TEST(SqliteSource, FilesThatAreNotDatabasesAreRefusedAndNeverCreated) {
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("false.sqlite")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just text, no database\n");
    text.close();
    // SQLite itself takes a file of no bytes as a new, empty database, so this refusal has to come
    // from a check made when the file is opened.
    QFile empty(dir.filePath(QStringLiteral("empty.sqlite")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QDir(dir.path()).mkdir(QStringLiteral("folder.sqlite"));
    const struct { QString path; const char* message; } cases[] = {
        {dir.filePath(QStringLiteral("false.sqlite")), "Non Process File"},
        {dir.filePath(QStringLiteral("empty.sqlite")), "Non Process File"},
        {dir.filePath(QStringLiteral("gone.sqlite")), nullptr},
        {dir.filePath(QStringLiteral("folder.sqlite")), nullptr},
    };
    for (const auto& cse : cases) {
        QString error;
        EXPECT_FALSE(DbConnection::openSqlite(cse.path, error)) << cse.path.toStdString();
        if (cse.message)
            EXPECT_EQ(error, QString::fromUtf8(cse.message));
        else
            EXPECT_EQ(error, cse.path + QStringLiteral("  None File"));
    }
    // SQLite can create a missing file when it opens it, so the error text alone would not prove
    // that nothing was written.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("gone.sqlite"))));
    // Creating over an existing file keeps its bytes.
    QString error;
    EXPECT_FALSE(DbConnection::createSqlite(dir.filePath(QStringLiteral("false.sqlite")), error));
    EXPECT_EQ(error, u"File already exists");
    QFile again(dir.filePath(QStringLiteral("false.sqlite")));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("just text, no database\n"));
}

TEST(GridModel, ColumnsSkipBinaryFieldsAndCellsAreCut) {
    QTemporaryDir dir;
    // printf gives a text of 5000 characters. b2 holds NULL and is left out all the same, so
    // columns are skipped by declared type and not by content.
    const QString path = makeFixture(dir, QStringLiteral("g.sqlite"),
                                     {QStringLiteral("CREATE TABLE f (i INTEGER, bin BLOB, s TEXT, b2 BLOB, r REAL)"),
                                      QStringLiteral("INSERT INTO f VALUES (1, x'0102', printf('%.5000c', 'z'), NULL, 2.5)")});
    QString error;
    auto c = DbConnection::openSqlite(path, error);
    ASSERT_TRUE(c);
    RecordSet rs;
    ASSERT_TRUE(rs.open(*c, QStringLiteral("f"), QString(), error));
    DbGridModel g;
    g.bind(&rs);
    EXPECT_EQ(g.gridCols(), 4);   // the fixed column and i, s, r
    EXPECT_EQ(g.gridRows(), 2);
    EXPECT_EQ(g.gridColumnField(1), 0);
    EXPECT_EQ(g.gridColumnField(2), 2);   // beside the BLOB: the third field
    EXPECT_EQ(g.gridColumnField(3), 4);
    EXPECT_EQ(g.gridColumnField(4), -1);
    // Grid row 0 is the fixed row, so grid row 1 is record 0. Cutting happens in cellText only;
    // the record set keeps the full value.
    EXPECT_EQ(g.cellText(1, 2).size(), DbGridModel::kCellChars);
    EXPECT_EQ(valueText(rs.value(0, 2)).size(), 5000);   // the value itself stays whole
    EXPECT_EQ(g.cellText(1, 3), u"2.5");
    // The column count goes from 4 to the 5 passed in, so it no longer follows the fields of the
    // record set.
    g.clearFrame(5);
    EXPECT_EQ(g.gridCols(), 5);
    EXPECT_EQ(g.gridRows(), 2);
}
