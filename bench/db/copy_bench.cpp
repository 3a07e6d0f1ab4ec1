// Figures of the database window's copies: an empty front and rear column added to and removed
// from a 100 MB CSV file (time and memory growth, beside awk adding a front column), and the
// copy of a table of a million rows from one SQLite file into another ("MDB Copy"), beside
// SQLite's own ATTACH and CREATE TABLE ... AS SELECT through its C API.
#include "bench/db/db_bench_support.h"
#include "db/connection.h"
#include "db/csv_columns.h"
#include "db/grid_paste.h"
#include "db/table_copy.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "ui/fake_services.h"
#include "core/settings_apply.h"
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {
// Times the database window's copying code on large data and prints one line per figure. The
// inputs are built before the timers start, so making them is not counted. The three figure
// functions share one temporary folder, and their order in main matters: tableCopyFigures creates
// src.sqlite with table t, and pasteFigures later opens that same file and pastes into it. The CSV
// figures build their own big.csv and depend on neither.
constexpr int kRows = 1000000;

// Every record ends in a quoted field with a comma and a line break inside, so it covers two
// physical lines, and splitting on bare commas or line ends would cut it wrongly. Rows are
// gathered into pieces of just over 1 MiB, and the size is tested after whole pieces: 100 MiB
// takes 100 of them and ends slightly above the target.
void makeCsv(const QString& path, qint64 bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("id,name,value,note\r\n");
    QByteArray chunk;
    qint64 written = 0;
    for (qint64 i = 1; written < bytes; ++i) {
        chunk += QByteArray::number(i) + ",name " + QByteArray::number(i) + "," + QByteArray::number(i * 0.25) + ",\"a, quoted\r\nnote\"\r\n";
        if (chunk.size() > (1 << 20)) {
            written += f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
}

void csvFigures(const QTemporaryDir& dir) {
    const QString src = dir.filePath(QStringLiteral("big.csv"));
    makeCsv(src, qint64(100) << 20);
    const QString dst = dir.filePath(QStringLiteral("out.csv"));
    struct Case { const char* what; bool add; CsvColumnEnd end; } cases[] = {
        {"front column add", true, CsvColumnEnd::Front},
        {"rear column add", true, CsvColumnEnd::Rear},
    };
    for (const Case& c : cases) {
        // Resident memory is compared before and after the work, so the figure is the growth that
        // remains at the end, not a peak in between.
        const long before = db_bench::rssKb();
        QElapsedTimer t;
        t.start();
        QFile in(src);
        in.open(QIODevice::ReadOnly);
        QSaveFile out(dst);
        out.open(QIODevice::WriteOnly);
        const CsvColumnResult r = addCsvColumn(in, out, QStringLiteral("added"), c.end);
        // QSaveFile writes to a temporary file and gives it the final name at commit. The delete
        // below opens out.csv by that name, so it depends on this step, and the measured time
        // includes it.
        out.commit();
        const double s = t.elapsed() / 1000.0;
        std::printf("CSV %-18s 100 MB: %.2f s, memory +%ld MB (status %d)\n", c.what, s, (db_bench::rssKb() - before) / 1024, int(r.status));
        // ... and the delete of the column just added.
        const long before2 = db_bench::rssKb();
        t.restart();
        QFile in2(dst);
        in2.open(QIODevice::ReadOnly);
        QSaveFile back(dir.filePath(QStringLiteral("back.csv")));
        back.open(QIODevice::WriteOnly);
        const CsvColumnResult r2 = deleteCsvColumn(in2, back, QStringLiteral("added"), c.end);
        back.commit();
        std::printf("CSV %-18s 100 MB: %.2f s, memory +%ld MB (status %d)\n",
                    c.end == CsvColumnEnd::Front ? "front column delete" : "rear column delete", t.elapsed() / 1000.0,
                    (db_bench::rssKb() - before2) / 1024, int(r2.status));
    }
    QElapsedTimer t;
    t.start();
    QProcess awk;
    awk.setStandardOutputFile(dir.filePath(QStringLiteral("awk.csv")));
    // The script goes to awk as one argument without a shell, so it needs no further quoting. It
    // puts a comma before every physical line, which means two commas for each two-line record: a
    // measure of raw throughput, not an equal result.
    awk.start(QStringLiteral("awk"), {QStringLiteral("{print \",\" $0}"), src});
    // start() does not wait for the process; -1 lifts the default time limit so a slow run is
    // still timed to its end.
    awk.waitForFinished(-1);
    std::printf("awk front column (no quotes followed): %.2f s\n", t.elapsed() / 1000.0);
}

void tableCopyFigures(const QTemporaryDir& dir) {
    const QString src = dir.filePath(QStringLiteral("src.sqlite"));
    db_bench::makeSqliteTable(src, kRows);
    // The reference: SQLite's C API, one connection, ATTACH and CREATE TABLE AS.
    const QString ref = dir.filePath(QStringLiteral("ref.sqlite"));
    {
        sqlite3* h = nullptr;
        sqlite3_open(QFile::encodeName(ref).constData(), &h);
        sqlite3_exec(h, "CREATE TABLE keep (k INTEGER)", nullptr, nullptr, nullptr);
        QElapsedTimer t;
        t.start();
        // One exec runs all three statements, so attaching and detaching are in the time. CREATE
        // TABLE AS copies columns and rows but not the primary key.
        const QByteArray sql = "ATTACH '" + QFile::encodeName(src) + "' AS src; CREATE TABLE copied AS SELECT * FROM src.t; DETACH src;";
        sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
        std::printf("sqlite3 ATTACH + CREATE TABLE AS, 1 M rows: %.2f s\n", t.elapsed() / 1000.0);
        sqlite3_close(h);
    }
    const QString dest = dir.filePath(QStringLiteral("dest.sqlite"));
    {
        sqlite3* h = nullptr;
        sqlite3_open(QFile::encodeName(dest).constData(), &h);
        // SQLite writes no database content until the first change, so this small table makes
        // dest.sqlite a real database before the copy, in the same starting state as ref.sqlite.
        sqlite3_exec(h, "CREATE TABLE keep (k INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    FakeServices fakes;
    Workbench wb(fakes.services());
    QElapsedTimer t;
    t.start();
    // The command is one comma-separated text: destination file, new table, source file, source
    // table.
    MDBTblCpy(wb, dest + QStringLiteral(", copied, ") + src + QStringLiteral(", t"));
    std::printf("MDB Copy (MDBTblCpy), 1 M rows:           %.2f s  (%s)\n", t.elapsed() / 1000.0,
                qPrintable(dtbsOf(wb).LMssg2.text()));
}
// 10,000 cells (5,000 rows of two columns) pasted into the grid over the 1 M-row table, and
// the same cells written by one UPDATE ... FROM (VALUES ...) through SQLite's C API.
void pasteFigures(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("src.sqlite"));
    FakeServices fakes;
    Workbench wb(fakes.services());
    wb.settings.cur.DtBDr = dir.path() + u'/';
    deriveFolders(wb);
    DBSetTr(wb, wb.settings.cur.DBSet);
    FDtBs& d = dtbsOf(wb);
    d.GrdCpyCnfrm = 0;
    openDataFile(wb, path);
    d.CmbTblVw.setText(QStringLiteral("t"));
    CmbTblVwRtrn(wb);
    d.CmbFldVw.setText(QStringLiteral("*"));
    FldVwEntr(wb);
    QString text;
    for (int r = 0; r < 5000; ++r)
        text += QStringLiteral("p%1\tq%1\r\n").arg(r);
    fakes.clipboard.setText(text);
    // Rows 400001 to 405000 in columns 2 to 3 are 5,000 x 2 = 10,000 cells, the same shape as the
    // tab-separated clipboard text. Selection and opening stay outside the timer.
    d.DBGrd.select(400001, 2, 405000, 3);
    QElapsedTimer t;
    t.start();
    CpyClpBrdGrdRcrd(wb);
    std::printf("paste 10,000 cells into 1 M rows (SQLite): %.2f s  (%s)\n", t.elapsed() / 1000.0, qPrintable(d.LMssg2.text()));
    DBCnctOFF(wb);
    sqlite3* h = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &h);
    QByteArray sql = "UPDATE t SET a = v.a, b = v.b FROM (VALUES ";
    for (int r = 0; r < 5000; ++r)
        sql += (r ? "," : "") + QByteArray("(") + QByteArray::number(400001 + r) + ",'r" + QByteArray::number(r) + "','s" + QByteArray::number(r) + "')";
    sql += ") AS v(id, a, b) WHERE t.id = v.id";
    t.restart();
    sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
    std::printf("sqlite3 one UPDATE ... FROM (VALUES ...) of the same cells: %.2f s\n", t.elapsed() / 1000.0);
    sqlite3_close(h);
}
}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QGuiApplication is constructed, so this has to be set
    // first; offscreen lets the bench run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    tableCopyFigures(dir);
    pasteFigures(dir);
    csvFigures(dir);
    return 0;
}
