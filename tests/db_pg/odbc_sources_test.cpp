// The provider layer through ODBC file DSNs: a private PostgreSQL cluster (psqlODBC) and the
// SQLite fixture through the SQLite ODBC driver give the same tables, keys and counts as the
// SQLite file itself. The cluster is the one TOVEXE_PG_SOCKET names, else one this test
// starts with scripts/pg-cluster and removes again; without server binaries the tests skip.
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/connection.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/field_types.h"
#include "db/odbc_dsn.h"
#include "db/record_set.h"
#include "db_fixture.h"
#include "db_window_fixture.h"
#include "pg_fixture.h"
#include "support/test_bench.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace {
// What one connection reports, reduced to plain values so that different providers can be held
// against one expectation. tables and counts run in parallel: counts[i] is the record count of
// tables[i]. The key fields describe t2 alone.
struct Listing {
    std::vector<QString> tables;
    std::vector<qint64> counts;
    QStringList pk;
    QString pkName;
    // Compares the members one after another, and the vectors in order, so a provider that returns
    // the same tables in another order does not compare equal.
    bool operator==(const Listing&) const = default;
};

// Fills a Listing through the DbConnection interface alone, so the same code runs on SQLite and
// over ODBC. A failed call is recorded by EXPECT and the rest still runs, which leaves a partial
// listing for the caller to compare.
Listing listing(DbConnection& c) {
    Listing l;
    std::vector<DbTable> tables;
    QString error;
    EXPECT_TRUE(c.tables(tables, error)) << error.toStdString();
    for (const DbTable& t : tables) {
        l.tables.push_back(t.name + u':' + t.type);
        // No table can have -1 records, so a 0 in the list is a count that was really delivered.
        qint64 n = -1;
        EXPECT_TRUE(c.count(t.name, QString(), n, error)) << error.toStdString();
        l.counts.push_back(n);
    }
    std::vector<DbConstraint> cs;
    EXPECT_TRUE(c.constraints(QStringLiteral("t2"), cs, error));
    // front() on an empty vector is undefined. Without a constraint the key fields stay empty, and
    // the comparison in the test shows the difference.
    if (!cs.empty()) {
        l.pk = cs.front().columns;
        l.pkName = cs.front().name;
    }
    return l;
}
}  // namespace

TEST(OdbcSources, TheSameSchemaGivesTheSameListsOnEverySource) {
    NEED_CLUSTER();
    QTemporaryDir dir;
    const QString file = makeFixture(dir, QStringLiteral("f.sqlite"), fixtureSchema());
    QString error;
    auto sqlite = DbConnection::openSqlite(file, error);
    ASSERT_TRUE(sqlite);
    // The SQLite file read directly sets the expectation. The literals below pin it first, so the
    // later comparisons cannot pass merely because the sources share the same mistake.
    const Listing expected = listing(*sqlite);
    EXPECT_EQ(expected.tables, (std::vector<QString>{"t1:TABLE", "t2:TABLE", "v1:VIEW"}));
    EXPECT_EQ(expected.counts, (std::vector<qint64>{3, 3, 2}));
    EXPECT_EQ(expected.pk, (QStringList{"a", "b"}));
    EXPECT_EQ(expected.pkName, u"pk_t2");

    PrivateDatabase db;
    auto pg = db.open();
    ASSERT_TRUE(pg);
    EXPECT_EQ(pg->dialect(), SqlDialect::PostgreSQL);
    // The same statements build the tables here, so a difference in the listing comes from the
    // provider and not from the data.
    runAll(*pg, fixtureSchema());
    EXPECT_EQ(listing(*pg), expected);

    // Closes the direct connection before the same file is opened again through the ODBC driver.
    // expected holds copies and outlives it.
    sqlite.reset();
    QFile dsnFile(writeDsn(dir, QStringLiteral("lite.dsn"), "DRIVER=SQLite3\r\nDatabase=" + file.toUtf8() + "\r\n"));
    ASSERT_TRUE(dsnFile.open(QIODevice::ReadOnly));
    QString cs;
    ASSERT_TRUE(buildOdbcString(readIniSection(dsnFile.readAll(), QStringLiteral("ODBC")), cs));
    auto lite = DbConnection::openOdbc(cs, error);
    ASSERT_TRUE(lite) << error.toStdString();
    // The dialect follows the database behind the driver and not the route to it: two ODBC
    // connections in this test give PostgreSQL and SQLite.
    EXPECT_EQ(lite->dialect(), SqlDialect::SQLite);
    EXPECT_EQ(listing(*lite), expected);
}

TEST(OdbcSources, PostgresFieldsTypesNamesAndIdentity) {
    NEED_CLUSTER();
    PrivateDatabase db;
    auto pg = db.open();
    ASSERT_TRUE(pg);
    // The doubled backslash is C++ only: the server receives '\x0001ff', three bytes of which the
    // first is zero. keyless has no primary key, and y is the table that the hostile name and the
    // two-statement text below try to drop.
    QStringList schema = {
        QStringLiteral("CREATE TABLE f (i INTEGER, r REAL, s VARCHAR(20), t TEXT, b BYTEA, k BOOLEAN)"),
        QStringLiteral("INSERT INTO f VALUES (1, 0.5, 'abc', 'x', '\\x0001ff'::bytea, true), (2, NULL, NULL, NULL, NULL, false)"),
        QStringLiteral("CREATE TABLE z ()"),
        QStringLiteral("CREATE TABLE n (x INTEGER)"),
        QStringLiteral("INSERT INTO n VALUES (0), (5), (NULL)"),
        QStringLiteral("CREATE TABLE keyless (v INTEGER)"),
        QStringLiteral("INSERT INTO keyless SELECT g FROM generate_series(1, 600) g"),
        QStringLiteral("CREATE TABLE y (i INTEGER)"),
    };
    // Names that work only when quoted properly. Inside a quoted SQL identifier a double quote is
    // doubled, so a"b is written "a""b"; the others try a bracket, a second statement, a comment
    // mark and letters outside ASCII.
    const QStringList names = {QStringLiteral("a\"b"), QStringLiteral("a]b"), QStringLiteral("x; DROP TABLE y"),
                               QStringLiteral("--"), QStringLiteral("名前")};
    // arg() replaces both %1 marks, so the name serves as table and as key column. The second
    // record has a NULL b, which the count below relies on.
    for (const QString& n : names)
        schema << QStringLiteral("CREATE TABLE %1 (%1 INTEGER PRIMARY KEY, b TEXT)").arg(quoteIdent(n))
               << QStringLiteral("INSERT INTO %1 VALUES (1, 'x'), (2, NULL)").arg(quoteIdent(n));
    runAll(*pg, schema);
    QString error;
    std::vector<DbField> fields;
    ASSERT_TRUE(pg->fields(QStringLiteral("f"), fields, error)) << error.toStdString();
    // Stops the test here if the number differs, since the lines below index the vector. The
    // fields come in the order of CREATE TABLE.
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[0].type, 3);
    EXPECT_EQ(fields[1].type, 4);
    EXPECT_EQ(fields[2].type, 202);
    EXPECT_TRUE(isBinaryType(fields[4].type)) << fields[4].type;
    // Depends on BoolsAsChar=0 in pgDsn(): with that option on, psqlODBC reports a BOOLEAN as a
    // character type.
    EXPECT_EQ(fields[5].type, 11);
    for (const QString& n : names) {
        qint64 count = 0;
        // With a field given, count() leaves out its NULLs: of (1, 'x') and (2, NULL) one record
        // counts. With an empty field, as for y below, it counts the records.
        ASSERT_TRUE(pg->count(n, QStringLiteral("b"), count, error)) << n.toStdString() << error.toStdString();
        EXPECT_EQ(count, 1);
        RecordSet rs;
        ASSERT_TRUE(rs.open(*pg, n, QString(), error)) << error.toStdString();
        EXPECT_EQ(rs.identity().kind, DbIdentity::Kind::PrimaryKey);
        // Records and fields count from 0, so this is the key of the second record.
        EXPECT_EQ(rs.value(1, 0).toInt(), 2);
    }
    qint64 yRows = -1;
    ASSERT_TRUE(pg->count(QStringLiteral("y"), QString(), yRows, error));   // still there
    EXPECT_EQ(yRows, 0);
    RecordSet keyless;
    ASSERT_TRUE(keyless.open(*pg, QStringLiteral("keyless"), QString(), error)) << error.toStdString();
    // With no key to address a record by, the record set falls back to ctid, PostgreSQL's physical
    // place of a row.
    EXPECT_EQ(keyless.identity().kind, DbIdentity::Kind::Ctid);
    ASSERT_EQ(keyless.size(), 600);
    // The first and last record and the two on either side of 256. The series starts at 1, so
    // record 255 holds 256.
    for (qint64 row : {0, 255, 256, 599})
        EXPECT_EQ(keyless.value(row, 0).toInt(), row + 1) << row;
    QSqlQuery q = pg->newQuery();
    EXPECT_FALSE(pg->exec(q, QStringLiteral("SELECT 1; DROP TABLE y"), {}, error));
    // count() can succeed only while y exists, which shows that the DROP behind the semicolon took
    // no effect.
    ASSERT_TRUE(pg->count(QStringLiteral("y"), QString(), yRows, error));
}

TEST(OdbcSources, TheWindowOnAPostgresDsn) {
    NEED_CLUSTER();
    PrivateDatabase db;
    QTemporaryDir& dir = db.dir;
    {
        // This connection lives only in the block, so it is closed before the window opens the
        // source itself.
        auto pg = db.open();
        ASSERT_TRUE(pg);
        runAll(*pg, {QStringLiteral("CREATE TABLE f (i INTEGER, b BYTEA, k BOOLEAN)"),
                     QStringLiteral("INSERT INTO f VALUES (1, NULL, true), (NULL, NULL, false)"),
                     QStringLiteral("CREATE TABLE z ()")});
    }
    TestBench bench;
    Workbench& wb = bench.wb();
    ASSERT_TRUE(useDataFolder(wb, dir.path()));
    FDtBs& d = dtbsOf(wb);
    openDataFile(wb, db.dsn);
    EXPECT_EQ(d.DtBsFlOpnSw, 3);
    EXPECT_EQ(d.PrvdrNameShw, u"ODBC");
    EXPECT_EQ(d.CmbTblVw.items(), (QStringList{"f", "z"}));
    d.CmbTblVw.setText(QStringLiteral("f"));
    CmbTblVwRtrn(wb);
    EXPECT_EQ(d.FldBnryCnt, 1);
    EXPECT_EQ(d.CmbFldVw.items().last(), u"*");
    d.CmbFldVw.setText(QStringLiteral("i"));
    FldVwEntr(wb);
    // f has two records, but i is NULL in one of them, so both totals are 1 and not 2.
    EXPECT_EQ(d.RcrdSmAll, 1);
    EXPECT_EQ(d.RcrdSum, 1);
    d.CmbTblVw.setText(QStringLiteral("z"));
    d.CmbFldVw.setText(QStringLiteral("*"));
    FldVwEntr(wb);
    // z is a table without columns, which PostgreSQL allows. The window has to report that there
    // is no field instead of building an empty field list into a query.
    EXPECT_TRUE(d.LMssg1Cptn.endsWith(QStringLiteral("0F"))) << d.LMssg1Cptn.toStdString();
    EXPECT_EQ(d.LMssg2.text(), u"None Field");
    // Fails only for a string that has PWD= without the asterisks. One with no PWD= at all passes.
    EXPECT_FALSE(d.CnnctnSet.contains(QStringLiteral("PWD=")) && !d.CnnctnSet.contains(QStringLiteral("****")));
}
