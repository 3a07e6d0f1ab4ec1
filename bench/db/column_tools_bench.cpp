// Figures of the two column tools over a table of a million rows (key, two texts, a real), run
// through the window's own procedures on fake services: EqRcrdSum "1,E,2,3" (the counts of
// column a written into b) and EachRcrdPs "1,E,1,2,3" (id and a joined into b), each beside the
// provider doing the same work in one statement, and how long each takes to stop after Esc.
// With TOVEXE_PG_SOCKET set, the same over that PostgreSQL cluster through a file DSN.
#include "bench/db/db_bench_support.h"
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/db_search.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "ui/fake_services.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>

namespace {

// The provider's own statements for the same two results.
const char* const kCountSql =
    "UPDATE t SET b = CASE WHEN t.a = '' THEN 0 ELSE c.n END FROM (SELECT a AS v, count(*) AS n FROM t GROUP BY a) AS c "
    "WHERE t.a = c.v";
const char* const kJoinSql =
    "UPDATE t SET b = coalesce(nullif(CAST(id AS TEXT), ''), '0') || '  ' || coalesce(nullif(a, ''), '0') || '  '";

double sqliteAlone(const QString& path, const char* sql) {
    sqlite3* h = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &h);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
    const double s = t.nsecsElapsed() / 1e9;
    sqlite3_close(h);
    return s;
}

double odbcAlone(DbConnection& c, const char* sql) {
    QElapsedTimer t;
    t.start();
    QSqlQuery q = c.newQuery();
    QString error;
    if (!c.exec(q, QString::fromLatin1(sql), {}, error))
        std::printf("reference failed: %s\n", qPrintable(error));
    return t.nsecsElapsed() / 1e9;
}

struct Window {
    FakeServices fakes;
    Workbench wb{fakes.services()};
    FDtBs& d() { return dtbsOf(wb); }
    Window(const QString& folder, const QString& file) {
        wb.settings.cur.DtBDr = folder + u'/';
        deriveFolders(wb);
        DBSetTr(wb, wb.settings.cur.DBSet);
        openDataFile(wb, file);
        d().CmbTblVw.setText(QStringLiteral("t"));
        CmbTblVwRtrn(wb);
        d().CmbFldVw.setText(QStringLiteral("*"));
        FldVwEntr(wb);
    }
    // Box 15 or 14 with `input` and Enter; with `escAfter` > 0 Esc comes at the first yield
    // after that many seconds, and `stopped` is the time from then to the end.
    double run(int box, const QString& input, double escAfter, double& stopped) {
        QElapsedTimer t, esc;
        t.start();
        stopped = -1;
        fakes.yield.onYield = [&] {
            if (escAfter > 0 && !esc.isValid() && t.nsecsElapsed() / 1e9 >= escAfter) {
                esc.start();
                wb.m.EscSw = 1;
            }
        };
        box == 15 ? eqRcrdSumMenu(wb) : eachRcrdPsMenu(wb);
        d().TInputDtBs.setText(input);
        TInputRtrn(wb);
        if (esc.isValid())
            stopped = esc.nsecsElapsed() / 1e9;
        fakes.yield.onYield = nullptr;
        wb.m.EscSw = 0;
        return t.nsecsElapsed() / 1e9;
    }
};

void figures(int rows, const char* provider, const QString& folder, const QString& file, double countAlone, double joinAlone,
             const char* aloneName) {
    Window w(folder, file);
    struct Tool {
        int box;
        const char* name;
        const char* input;
        double alone;
    } tools[] = {{15, "EqRcrdSum", "1,E,2,3", countAlone}, {14, "EachRcrdPs", "1,E,1,2,3", joinAlone}};
    for (const Tool& tool : tools) {
        const long rss0 = db_bench::rssKb();
        double stopped = 0;
        const double s = w.run(tool.box, QString::fromLatin1(tool.input), 0, stopped);
        std::printf("%-10s %-11s %d rows: %6.2f s  (%.1fx %s %.2f s)  memory +%ld MB  %s\n", provider, tool.name, rows, s,
                    s / tool.alone, aloneName, tool.alone, (db_bench::rssKb() - rss0) / 1024,
                    w.d().ErrFlg ? qPrintable(w.d().LMssg2.text()) : "");
        for (double at : {0.3 * s, 0.9 * s}) {
            const double whole = w.run(tool.box, QString::fromLatin1(tool.input), at, stopped);
            std::printf("%-10s %-11s Esc at %.2f s: stopped %.3f s later (%.2f s in all)\n", provider, tool.name, at, stopped,
                        whole);
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);   // the workbench needs fonts
    // An optional argument: the number of rows (a million by default).
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.sqlite"));
    db_bench::makeSqliteTable(path, rows);
    const double countAlone = sqliteAlone(path, kCountSql);
    const double joinAlone = sqliteAlone(path, kJoinSql);
    db_bench::makeSqliteTable(dir.filePath(QStringLiteral("fresh.sqlite")), rows);
    QFile::remove(path);
    QFile::rename(dir.filePath(QStringLiteral("fresh.sqlite")), path);
    figures(rows, "SQLite", dir.path(), path, countAlone, joinAlone, "sqlite3");

    bool skipped = false;
    auto pg = db_bench::openBenchPostgres(skipped);
    if (!pg)
        return skipped ? 0 : 1;
    QSqlQuery q = pg->newQuery();
    QString error;
    const auto fill = [&] {
        pg->exec(q, QStringLiteral("DROP TABLE IF EXISTS t"), {}, error);
        pg->exec(q, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b TEXT, r DOUBLE PRECISION)"), {}, error);
        pg->exec(q, QStringLiteral("INSERT INTO t SELECT g, 'name ' || g, 'text ' || g * 7, g * 0.5 FROM generate_series(1, ?) g"),
                 {rows}, error);
        pg->exec(q, QStringLiteral("VACUUM ANALYZE t"), {}, error);
    };
    fill();
    const double pgCount = odbcAlone(*pg, kCountSql);
    const double pgJoin = odbcAlone(*pg, kJoinSql);
    fill();
    figures(rows, "PostgreSQL", dir.path(), db_bench::writeBenchDsn(dir), pgCount, pgJoin, "psqlODBC alone");
    pg->exec(q, QStringLiteral("DROP TABLE t"), {}, error);
    return 0;
}
