// Figures of the database window's edits on a table of a million rows: N Row Add "0 , 1000000"
// as one statement over a generated series, RowDelete of 100,000 selected rows, and a paste
// of 10,000 cells written by identity in batches; each beside the provider doing the same in
// one plain statement (SQLite through its C API, PostgreSQL through the same ODBC connection
// when TOVEXE_PG_SOCKET names a cluster, as scripts/pg-cluster start prints).
#include "bench/db/db_bench_support.h"
#include "db/connection.h"
#include "db/odbc_dsn.h"
#include "db/record_writer.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <cstdio>
#include <sqlite3.h>

namespace {
// Compares RecordWriter's bulk insert, update and delete with plain SQL on the same data.
// figures() holds the sequence for one connection and calls back with a word, "series", "fill" or
// "delete", for which main supplies the provider's own statement and returns its seconds. The
// steps build on each other through tables n and t, so their order is part of the measurement. The
// SQL texts spell out the row limits themselves, so a change of this constant must be carried into
// them too.
constexpr qint64 kRows = 1000000;

double seconds(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

// Prints the driver's text on failure and lets the bench go on, so a bad figure is explained by
// the "failed" line above it.
bool run(DbConnection& c, const QString& sql) {
    QSqlQuery q = c.newQuery();
    QString error;
    if (!c.exec(q, sql, {}, error)) {
        std::printf("  failed: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// Asks the connection about an existing table, so it has to come after the CREATE TABLE.
DbIdentity identityOf(DbConnection& c, const QString& table) {
    DbIdentity id;
    QString error;
    c.identity(table, id, error);
    return id;
}

// The three figures on one connection; `reference` runs the provider's own statement.
void figures(const char* name, DbConnection& c, const std::function<double(const QString&)>& reference) {
    QString error;
    run(c, QStringLiteral("CREATE TABLE n (id INTEGER)"));
    {
        RecordWriter w(c, QStringLiteral("n"), identityOf(c, QStringLiteral("n")));
        QElapsedTimer t;
        t.start();
        const bool ok = w.insertSeries(QStringLiteral("id"), 0, kRows, false, error);
        // The time is taken before the DELETE, which empties n so that the reference also starts
        // from an empty table. A ratio above 1 means RecordWriter was slower: 1.20 s against 0.80
        // s prints 1.50.
        const double ours = seconds(t);
        run(c, QStringLiteral("DELETE FROM n"));
        const double ref = reference(QStringLiteral("series"));
        std::printf("%s N Row Add 0 , 1000000: %.2f s, reference %.2f s, ratio %.2f%s\n", name, ours, ref, ours / ref,
                    ok ? "" : "  (failed)");
    }
    run(c, QStringLiteral("DROP TABLE n"));
    run(c, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b INTEGER)"));
    // Used here for its effect alone: it fills t with ids 1 to 1,000,000, which the paste and the
    // delete below address by key.
    reference(QStringLiteral("fill"));
    RecordWriter w(c, QStringLiteral("t"), identityOf(c, QStringLiteral("t")));
    {
        std::vector<RecordWriter::Cell> cells;
        // 5,000 keys with two cells each make 10,000. Id 500001 gets a = "pasted" and b = -500001,
        // where the fill had put "text 500001" and 500001, so every cell really changes. The range
        // lies outside the keys deleted later.
        for (qint64 id = 500001; id <= 505000; ++id) {
            cells.push_back({{id}, QStringLiteral("a"), QStringLiteral("pasted")});
            cells.push_back({{id}, QStringLiteral("b"), QVariant(-id)});
        }
        QElapsedTimer t;
        t.start();
        const bool ok = w.update(cells, error);
        std::printf("%s paste of 10,000 cells: %.2f s%s\n", name, seconds(t), ok ? "" : "  (failed)");
    }
    {
        std::vector<QVariantList> ids;
        // Runs from 300000 down to 200001, which is 100,000 keys and the same range the reference
        // deletes.
        for (qint64 id = 300000; id > 200000; --id)   // the selection, last row first
            ids.push_back({id});
        QElapsedTimer t;
        t.start();
        const bool ok = w.remove(ids, error);
        const double ours = seconds(t);
        // Has to follow remove(): the callback first inserts these keys again, and the primary key
        // would reject them if the rows were still there.
        const double ref = reference(QStringLiteral("delete"));
        std::printf("%s RowDelete of 100,000 rows: %.2f s, one DELETE of the same keys %.2f s, ratio %.2f%s\n", name, ours,
                    ref, ours / ref, ok ? "" : "  (failed)");
    }
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("edit.sqlite"));
    QString error;
    auto lite = DbConnection::createSqlite(path, error);
    if (!lite) {
        std::printf("SQLite: %s\n", qPrintable(error));
        return 1;
    }
    // Each call opens its own handle on the file that RecordWriter's connection also has open, so
    // that connection must have no transaction pending or SQLite would refuse the write. Opening
    // and closing the handle are not timed.
    figures("SQLite", *lite, [&](const QString& what) {
        sqlite3* h = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &h);
        QElapsedTimer t;
        t.start();
        if (what == u"series")
            sqlite3_exec(h, "WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < 999999) "
                            "INSERT INTO n (id) SELECT n FROM s", nullptr, nullptr, nullptr);
        else if (what == u"fill")
            sqlite3_exec(h, "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 1000000) "
                            "INSERT INTO t SELECT n, 'text ' || n, n FROM s", nullptr, nullptr, nullptr);
        else {   // the same keys deleted again after they were put back
            sqlite3_exec(h, "WITH RECURSIVE s(n) AS (SELECT 200001 UNION ALL SELECT n + 1 FROM s WHERE n < 300000) "
                            "INSERT INTO t SELECT n, 'text ' || n, n FROM s", nullptr, nullptr, nullptr);
            // Leaves the reinsertion out of the figure, so the DELETE alone is measured.
            t.restart();
            sqlite3_exec(h, "DELETE FROM t WHERE id BETWEEN 200001 AND 300000", nullptr, nullptr, nullptr);
        }
        const double s = seconds(t);
        sqlite3_close(h);
        return s;
    });
    lite.reset();

    bool skipped = false;
    auto pg = db_bench::openBenchPostgres(skipped);
    // An unset variable counts as a normal end with 0; a connection that fails ends with 1.
    if (!pg)
        return skipped ? 0 : 1;
    // Unlike the SQLite file, which is new on each run, the cluster keeps its tables, so leftovers
    // of an interrupted run would make CREATE TABLE fail.
    run(*pg, QStringLiteral("DROP TABLE IF EXISTS n"));
    run(*pg, QStringLiteral("DROP TABLE IF EXISTS t"));
    figures("PostgreSQL", *pg, [&](const QString& what) {
        QElapsedTimer t;
        t.start();
        if (what == u"series")
            run(*pg, QStringLiteral("INSERT INTO n (id) SELECT generate_series(0, 999999)"));
        else if (what == u"fill")
            run(*pg, QStringLiteral("INSERT INTO t SELECT g, 'text ' || g, g FROM generate_series(1, 1000000) g"));
        else {
            run(*pg, QStringLiteral("INSERT INTO t SELECT g, 'text ' || g, g FROM generate_series(200001, 300000) g"));
            t.restart();
            run(*pg, QStringLiteral("DELETE FROM t WHERE id = ANY(ARRAY(SELECT generate_series(200001, 300000)))"));
        }
        return seconds(t);
    });
    // figures() has already dropped n but leaves t behind.
    run(*pg, QStringLiteral("DROP TABLE t"));
    return 0;
}
