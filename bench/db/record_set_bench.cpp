// Figures of the record set over a table of a million rows (key, two texts, a real): the
// first page, the jump to the last row, and the memory a scroll from top to bottom adds,
// beside the time SQLite itself takes to list the row ids. With TOVEXE_PG_SOCKET set, the
// same over the PostgreSQL cluster it names (psqlODBC). Also a SQL query over all million rows
// streamed into a scratch file and paged from there, with the memory it adds.
#include "bench/db/db_bench_support.h"
#include "db/connection.h"
#include "db/odbc_dsn.h"
#include "db/record_set.h"
#include "db/sql_mode.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {
constexpr int kRows = 1000000;

double sqliteRowids(const QString& path) {
    sqlite3* h = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &h);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT rowid FROM t", -1, &st, nullptr);
    long long sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        sum += sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return t.nsecsElapsed() / 1e9 + (sum == 0 ? 1 : 0);
}

// Seconds (from `t`'s start) until the first 40 rows of four fields are read, then seconds to
// read the last row, as the grid's first page and End do.
void firstPageAndEnd(RecordSet& rs, QElapsedTimer& t, double& first, double& end) {
    for (int r = 0; r < 40; ++r)
        for (int f = 0; f < 4; ++f)
            rs.value(r, f);
    first = t.nsecsElapsed() / 1e9;
    t.restart();
    rs.value(rs.size() - 1, 1);
    end = t.nsecsElapsed() / 1e9;
}

void measure(const char* name, DbConnection& c, double reference, const char* referenceName) {
    const long rss0 = db_bench::rssKb();
    QElapsedTimer t;
    t.start();
    RecordSet rs;
    QString error;
    if (!rs.open(c, QStringLiteral("t"), QString(), error)) {
        std::printf("%s: %s\n", name, qPrintable(error));
        return;
    }
    double first = 0, end = 0;
    firstPageAndEnd(rs, t, first, end);
    const long rssOpen = db_bench::rssKb();
    t.restart();
    for (qint64 r = 0; r < rs.size(); r += 37)
        rs.value(r, 1);
    const double scroll = t.nsecsElapsed() / 1e9;
    const long rssScroll = db_bench::rssKb();
    std::printf("%-10s rows %lld  first page %.3f s (%.1fx %s %.3f s)  End %.3f s  scroll %.2f s  "
                "memory +%ld MB open, +%ld MB after the scroll\n",
                name, (long long)rs.size(), first, first / reference, referenceName, reference, end, scroll,
                (rssOpen - rss0) / 1024, (rssScroll - rssOpen) / 1024);
}
void measureStream(DbConnection& c, const QTemporaryDir& dir) {
    QString error;
    auto scratch = DbConnection::createSqlite(dir.filePath(QStringLiteral("result.sqlite")), error);
    if (!scratch) {
        std::printf("scratch: %s\n", qPrintable(error));
        return;
    }
    const long rss0 = db_bench::rssKb();
    QElapsedTimer t;
    t.start();
    std::vector<DbField> fields;
    qint64 count = 0;
    if (!streamReadOnlyQuery(c, QStringLiteral("SELECT id, a, b, r FROM t"), *scratch, QStringLiteral("result"), {}, fields,
                             count, error)) {
        std::printf("stream: %s\n", qPrintable(error));
        return;
    }
    RecordSet rs;
    rs.openResult(*scratch, QStringLiteral("result"), fields, count);
    double first = 0, end = 0;
    firstPageAndEnd(rs, t, first, end);
    std::printf("SQL result rows %lld streamed, first page %.3f s  End %.3f s  memory +%ld MB\n", (long long)count, first,
                end, (db_bench::rssKb() - rss0) / 1024);
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.sqlite"));
    db_bench::makeSqliteTable(path, kRows);
    const double rowids = sqliteRowids(path);
    QString error;
    auto c = DbConnection::openSqlite(path, error);
    if (!c) {
        std::printf("sqlite: %s\n", qPrintable(error));
        return 1;
    }
    measure("SQLite", *c, rowids, "sqlite3 SELECT rowid");
    measureStream(*c, dir);
    c.reset();

    bool skipped = false;
    auto pg = db_bench::openBenchPostgres(skipped);
    if (!pg)
        return skipped ? 0 : 1;
    QSqlQuery q = pg->newQuery();
    pg->exec(q, QStringLiteral("DROP TABLE IF EXISTS t"), {}, error);
    pg->exec(q, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b TEXT, r DOUBLE PRECISION)"), {}, error);
    pg->exec(q, QStringLiteral("INSERT INTO t SELECT g, 'name ' || g, 'text ' || g * 7, g * 0.5 FROM generate_series(1, 1000000) g"), {}, error);
    pg->exec(q, QStringLiteral("ANALYZE t"), {}, error);
    QElapsedTimer t;
    t.start();
    pg->exec(q, QStringLiteral("SELECT id FROM t ORDER BY id"), {}, error);
    while (q.next()) {
    }
    const double ids = t.nsecsElapsed() / 1e9;
    measure("PostgreSQL", *pg, ids, "SELECT id ORDER BY id");
    return 0;
}
