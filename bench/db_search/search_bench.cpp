// Figures of the database window's sorts and searches over a table of a million rows (key, a
// text in scattered order, a real): a record-set sort and a grid sort by the text, and a
// character search over all fields with its first page, each beside the provider doing the
// same work alone (sqlite3's C API; the same statement through ODBC for PostgreSQL), with the
// memory each adds. With TOVEXE_PG_SOCKET set, the same over that PostgreSQL cluster.
#include "bench/db/db_bench_support.h"
#include "db/connection.h"
#include "db/db_search.h"
#include "db/odbc_dsn.h"
#include "db/record_set.h"
#include "db/search_sql.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {
// Measures sorting and searching through RecordSet against the provider running a comparable
// statement alone. main builds the table and times the bare statements first, because measure()
// needs those seconds as the divisor of its ratios. measure() then passes three pieces of work to
// figure(), which times each one, prints the ratio and the memory growth, or prints the error text
// instead. The PostgreSQL half repeats this with the same names in its table, so the two sets of
// figures can be compared.
constexpr int kRows = 1000000;

// Journal and syncing are off and all rows go into one transaction, which is fast and acceptable
// for a file that is thrown away afterwards.
void makeSqlite(const QString& path) {
    sqlite3* h = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &h);
    sqlite3_exec(h, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
                    "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, r REAL);", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO t VALUES (?, ?, ?)", -1, &st, nullptr);
    char a[32];
    for (int i = 1; i <= kRows; ++i) {
        // 1000003 is prime, so the numbers are all different yet scattered: i = 1 gives "Name
        // 7919", i = 2 "name 15838", i = 127 "Name 5710". The alternating capital makes the sort
        // depend on ignoring case. The product passes the 32-bit range, hence 7919LL.
        std::snprintf(a, sizeof a, "%s %d", (i & 1) ? "Name" : "name", int((i * 7919LL) % 1000003));
        sqlite3_bind_int(st, 1, i);
        // SQLITE_STATIC makes SQLite read straight from the buffer, so it must stay unchanged
        // until the step below has run.
        sqlite3_bind_text(st, 2, a, -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 3, i * 0.5);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// Steps through the whole result, since SQLite produces rows on demand. The sum keeps the values
// in use; ids are positive, so it adds nothing to the time returned.
double sqliteAlone(const QString& path, const char* sql) {
    sqlite3* h = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &h);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    long long sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        sum += sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return t.nsecsElapsed() / 1e9 + (sum < 0 ? 1 : 0);
}

double odbcAlone(DbConnection& c, const QString& sql) {
    QElapsedTimer t;
    t.start();
    QSqlQuery q = c.newQuery();
    QString error;
    c.exec(q, sql, {}, error);
    // The bench connection sets UseDeclareFetch, with which psqlODBC fetches rows in portions, so
    // the whole result is timed only if it is walked to the end.
    while (q.next()) {
    }
    return t.nsecsElapsed() / 1e9;
}

void firstPage(RecordSet& rs) {
    for (int r = 0; r < 40 && r < rs.size(); ++r)
        for (int f = 0; f < 3; ++f)
            rs.value(r, f);
}

// The work reports failure by returning false with its text in the error argument. Callers keep
// the RecordSet outside the work, so it is still alive when memory is read and what it holds is
// counted.
void figure(const char* provider, const char* what, double alone, const char* aloneName,
            const std::function<bool(QString&)>& work) {
    const long rss0 = db_bench::rssKb();
    QElapsedTimer t;
    t.start();
    QString error;
    if (!work(error)) {
        std::printf("%-10s %-22s %s\n", provider, what, qPrintable(error));
        return;
    }
    const double s = t.nsecsElapsed() / 1e9;
    std::printf("%-10s %-22s %.3f s  (%.2fx %s %.3f s)  memory +%ld MB\n", provider, what, s, s / alone, aloneName, alone,
                (db_bench::rssKb() - rss0) / 1024);
}

void measure(const char* provider, DbConnection& c, double sortAlone, double searchAlone, const char* aloneName) {
    const DbField name{QStringLiteral("name"), 200, -1};
    const bool pg = c.dialect() == SqlDialect::PostgreSQL;
    // Both forms ignore ASCII case and compare bytes otherwise. NULLS FIRST is spelled out because
    // PostgreSQL would put nulls last in an ascending sort, while SQLite puts them first.
    const QString order = pg ? QStringLiteral("lower(\"name\" COLLATE \"C\") ASC NULLS FIRST")
                             : QStringLiteral("\"name\" COLLATE NOCASE ASC NULLS FIRST");
    {
        RecordSet rs;
        QString e;
        rs.open(c, QStringLiteral("t"), QString(), e);
        // The set is opened beforehand, so this times the sort and the first page; work put off
        // until rows are read is counted as well.
        figure(provider, "record-set sort", sortAlone, aloneName, [&](QString& err) {
            if (!rs.setOrder(order, err))
                return false;
            firstPage(rs);
            return true;
        });
    }
    {
        RecordSet rs;
        QString e;
        rs.open(c, QStringLiteral("t"), QString(), e);
        std::vector<qint64> positions;
        figure(provider, "grid sort", sortAlone, aloneName, [&](QString& err) { return rs.orderedPositions(order, positions, err); });
    }
    {
        RecordSet rs;
        // Here opening belongs to the timed work, because openWhere carries the search condition.
        // A condition that cannot be built stops before the table is opened.
        figure(provider, "search, all fields", searchAlone, aloneName, [&](QString& e) {
            SqlCondition cond;
            std::vector<DbField> fields = {{QStringLiteral("id"), 3, -1}, name, {QStringLiteral("r"), 5, -1}};
            if (!characterCondition(QStringLiteral("%me 4711%"), fields, -1, SearchSymbols{}, {c.dialect(), c.identQuote()}, cond, e)
                || !rs.openWhere(c, QStringLiteral("t"), cond.sql, cond.values, e))
                return false;
            firstPage(rs);
            return true;
        });
        std::printf("%-10s %-22s %lld rows found\n", provider, "", (long long)rs.size());
    }
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.sqlite"));
    makeSqlite(path);
    const double sortAlone = sqliteAlone(path, "SELECT rowid FROM t ORDER BY name COLLATE NOCASE, rowid");
    // The leading % rules out an index search, so the rows are scanned. LIKE ignores ASCII case
    // here and matches 111 names: 4711, 47110 to 47119 and 471100 to 471199.
    const double searchAlone = sqliteAlone(path, "SELECT rowid FROM t WHERE id LIKE '%me 4711%' OR name LIKE '%me 4711%' "
                                                 "OR r LIKE '%me 4711%' ORDER BY rowid");
    QString error;
    auto c = DbConnection::openSqlite(path, error);
    if (!c) {
        std::printf("sqlite: %s\n", qPrintable(error));
        return 1;
    }
    measure("SQLite", *c, sortAlone, searchAlone, "sqlite3");
    c.reset();

    bool skipped = false;
    auto pg = db_bench::openBenchPostgres(skipped);
    if (!pg)
        return skipped ? 0 : 1;
    QSqlQuery q = pg->newQuery();
    pg->exec(q, QStringLiteral("DROP TABLE IF EXISTS t"), {}, error);
    pg->exec(q, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, r DOUBLE PRECISION)"), {}, error);
    // The same formula as in makeSqlite, so both tables hold the same names. Without the bigint
    // cast the product would overflow a 32-bit integer from g = 271182 on.
    pg->exec(q, QStringLiteral("INSERT INTO t SELECT g, CASE WHEN g % 2 = 1 THEN 'Name ' ELSE 'name ' END || (g::bigint * 7919 % 1000003), "
                               "g * 0.5 FROM generate_series(1, 1000000) g"), {}, error);
    // Gives the planner statistics for the freshly loaded rows before anything is timed.
    pg->exec(q, QStringLiteral("ANALYZE t"), {}, error);
    const double pgSort = odbcAlone(*pg, QStringLiteral("SELECT id FROM t ORDER BY lower(name COLLATE \"C\"), id"));
    // ILIKE works on text, so the numeric columns are cast; it ignores case as SQLite's LIKE does.
    const double pgSearch = odbcAlone(*pg, QStringLiteral("SELECT id FROM t WHERE CAST(id AS TEXT) ILIKE '%me 4711%' "
                                                          "OR name ILIKE '%me 4711%' OR CAST(r AS TEXT) ILIKE '%me 4711%' ORDER BY id"));
    measure("PostgreSQL", *pg, pgSort, pgSearch, "psqlODBC alone");
    pg->exec(q, QStringLiteral("DROP TABLE t"), {}, error);
    return 0;
}
