// What the database benchmarks share: the process's resident memory, the million-row SQLite
// table they read (key, two texts, a real), and the connection to the private PostgreSQL
// cluster of scripts/pg-cluster through psqlODBC.
#pragma once
#include "db/connection.h"
#include "db/odbc_dsn.h"
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace db_bench {

// Resident memory of this process in kB (0 when /proc cannot say).
inline long rssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

// Table t (id INTEGER PRIMARY KEY, a TEXT, b TEXT, r REAL) with `rows` rows, written through
// SQLite's C API without a journal.
inline void makeSqliteTable(const QString& path, int rows) {
    sqlite3* h = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &h);
    sqlite3_exec(h, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
                    "CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b TEXT, r REAL);", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO t VALUES (?, ?, ?, ?)", -1, &st, nullptr);
    char a[32], b[32];
    for (int i = 1; i <= rows; ++i) {
        std::snprintf(a, sizeof a, "name %d", i);
        std::snprintf(b, sizeof b, "text %d", i * 7);
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, a, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, b, -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 4, i * 0.5);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// The psqlODBC settings of the cluster named by TOVEXE_PG_SOCKET/PORT (database "tovexe").
inline OdbcPairs benchPostgresSettings() {
    return {{QStringLiteral("DRIVER"), QStringLiteral("PostgreSQL Unicode")},
            {QStringLiteral("Servername"), qEnvironmentVariable("TOVEXE_PG_SOCKET")},
            {QStringLiteral("Port"), qEnvironmentVariable("TOVEXE_PG_PORT", QStringLiteral("5432"))},
            {QStringLiteral("Database"), QStringLiteral("tovexe")},
            {QStringLiteral("Username"), QStringLiteral("tovexe")},
            {QStringLiteral("UseDeclareFetch"), QStringLiteral("1")},
            {QStringLiteral("BoolsAsChar"), QStringLiteral("0")}};
}

// A file DSN in `dir` for the same cluster, for benchmarks that open it as the window does.
inline QString writeBenchDsn(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("bench.dsn"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("[ODBC]\r\n");
    for (const auto& [key, value] : benchPostgresSettings())
        f.write((key + u'=' + value + QStringLiteral("\r\n")).toUtf8());
    return path;
}

// The cluster named by TOVEXE_PG_SOCKET/PORT through psqlODBC. Without the variables it
// prints that PostgreSQL is skipped and gives null with `skipped` set; a failed connection
// prints the driver's text and gives null.
inline std::unique_ptr<DbConnection> openBenchPostgres(bool& skipped) {
    skipped = false;
    if (qEnvironmentVariable("TOVEXE_PG_SOCKET").isEmpty()) {
        std::printf("PostgreSQL: skipped (TOVEXE_PG_SOCKET not set; see scripts/pg-cluster)\n");
        skipped = true;
        return nullptr;
    }
    QString cs, error;
    buildOdbcString(benchPostgresSettings(), cs);
    auto pg = DbConnection::openOdbc(cs, error);
    if (!pg)
        std::printf("PostgreSQL: %s\n", qPrintable(error));
    return pg;
}

}  // namespace db_bench
