// Pasting into the grid on PostgreSQL through psqlODBC: the cells of a paste are written in one
// transaction and read back through a second connection; a refused value leaves every record
// as it was; after a grid sort the records shown are the ones changed.
#include "db/grid_paste.h"
#include "../db/db_window_fixture.h"
#include "pg_fixture.h"
#include <QProcess>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
QStringList column(DbConnection& c, const QString& sql) {
    QSqlQuery q = c.newQuery();
    QString error;
    EXPECT_TRUE(c.exec(q, sql, {}, error)) << error.toStdString();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

struct PgPaste {
    PrivateDatabase db;
    DbWindowBench w{{QStringLiteral("CREATE TABLE unused (k INTEGER)")}};
    std::unique_ptr<DbConnection> check;
    void open() {
        openDataFile(w.wb(), db.dsn);
        w.show(QStringLiteral("p"));
    }
    bool setUp() {
        auto pg = db.open();
        if (!pg)
            return false;
        runAll(*pg, {QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY, n INTEGER, m BIGINT, s VARCHAR(40))"),
                     QStringLiteral("INSERT INTO p SELECT g, g * 10, g * 100, 'v' || g FROM generate_series(1, 4) g")});
        w.d().GrdCpyCnfrm = 0;
        open();
        check = db.open();
        return w.d().DBRcrdSet.isOpen();
    }
    QStringList rows() {
        return column(*check, QStringLiteral("SELECT id || '|' || n || '|' || m || '|' || s FROM p ORDER BY id"));
    }
};
}  // namespace

TEST(DbGridPastePg, WrittenInOneTransactionAndReadBack) {
    NEED_CLUSTER();
    PgPaste t;
    ASSERT_TRUE(t.setUp()) << t.w.d().LMssg2.text().toStdString();
    t.w.select(1, 2, 2, 4);
    t.w.fakes().clipboard.setText(QStringLiteral("7\t9007199254740993\t'); DROP TABLE p; --\r\n8\t-1\tx"));
    CpyClpBrdGrdRcrd(t.w.wb());
    EXPECT_EQ(t.w.d().LMssg2.text(), QStringLiteral("Diagram   Copy from Clipboard  ( & FileRecord )"));
    EXPECT_EQ(t.rows(), (QStringList{"1|7|9007199254740993|'); DROP TABLE p; --", "2|8|-1|x", "3|30|300|v3", "4|40|400|v4"}));

    // "5\tabc" into the two integer columns: an error, and neither record changes.
    const QStringList before = t.rows();
    t.w.select(3, 2, 4, 3);
    t.w.fakes().clipboard.setText(QStringLiteral("5\tabc"));
    t.w.d().ErrFlg = 0;
    CpyClpBrdGrdRcrd(t.w.wb());
    EXPECT_EQ(t.w.d().ErrFlg, 1);
    EXPECT_EQ(t.rows(), before);
}

TEST(DbGridPastePg, ASortedGridChangesTheRecordsShown) {
    NEED_CLUSTER();
    PgPaste t;
    ASSERT_TRUE(t.setUp()) << t.w.d().LMssg2.text().toStdString();
    ASSERT_TRUE(t.w.d().DBGrd.setViewOrder({3, 2, 1, 0}));   // descending by id
    t.w.select(1, 2, 2, 2);
    t.w.fakes().clipboard.setText(QStringLiteral("41\r\n31"));
    CpyClpBrdGrdRcrd(t.w.wb());
    EXPECT_EQ(t.rows(), (QStringList{"1|10|100|v1", "2|20|200|v2", "3|31|300|v3", "4|41|400|v4"}));
}

// The server lost while a paste of 10,000 cells waits for its commit: after a restart no cell
// is written. The test runs its own cluster, since it stops it.
TEST(DbGridPastePg, ALostServerLeavesNoCellWritten) {
    NEED_CLUSTER();
    QProcess start;
    start.start(QStringLiteral("bash"), {script(), QStringLiteral("start")});
    ASSERT_TRUE(start.waitForFinished(60000) && start.exitCode() == 0) << start.readAllStandardError().toStdString();
    QString dir, socket;
    for (const QString& line : QString::fromLocal8Bit(start.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("TOVEXE_PG_DIR=")))
            dir = line.section(u'=', 1);
        else if (line.startsWith(QStringLiteral("TOVEXE_PG_SOCKET=")))
            socket = line.section(u'=', 1);
    }
    auto cluster = [&](const char* what) {
        QProcess p;
        p.start(QStringLiteral("bash"), {script(), QString::fromLatin1(what), dir});
        return p.waitForFinished(60000) && p.exitCode() == 0;
    };
    QTemporaryDir dsnDir;
    const QString dsn = writeDsn(dsnDir, QStringLiteral("own.dsn"),
                                 "DRIVER=PostgreSQL Unicode\r\nServername=" + socket.toUtf8()
                                     + "\r\nPort=5432\r\nDatabase=tovexe\r\nUsername=tovexe\r\nUseDeclareFetch=1\r\n");
    {
        auto pg = openDsn(dsn);
        ASSERT_TRUE(pg);
        runAll(*pg, {QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY, a VARCHAR(20), b VARCHAR(20))"),
                     QStringLiteral("INSERT INTO p SELECT g, 'a', 'b' FROM generate_series(1, 5000) g"),
                     // On disk before the crash: the cluster commits without waiting for its log.
                     QStringLiteral("CHECKPOINT")});
    }
    DbWindowBench w{{QStringLiteral("CREATE TABLE unused (k INTEGER)")}};
    w.d().GrdCpyCnfrm = 0;
    openDataFile(w.wb(), dsn);
    w.show(QStringLiteral("p"));
    ASSERT_TRUE(w.d().DBRcrdSet.isOpen());
    QString text;
    for (int r = 0; r < 5000; ++r)
        text += QStringLiteral("x%1\ty%1\r\n").arg(r);
    w.fakes().clipboard.setText(text);
    w.select(1, 2, 5000, 3);
    bool crashed = false;
    w.fakes().yield.onYield = [&] {
        if (!crashed)
            crashed = cluster("crash");
    };
    CpyClpBrdGrdRcrd(w.wb());
    w.fakes().yield.onYield = nullptr;
    EXPECT_TRUE(crashed);
    EXPECT_EQ(w.d().ErrFlg, 1);
    ASSERT_TRUE(cluster("restart"));
    {
        auto pg = openDsn(dsn);
        ASSERT_TRUE(pg);
        EXPECT_EQ(column(*pg, QStringLiteral("SELECT count(*) FROM p WHERE a = 'a' AND b = 'b'")), QStringList{"5000"});
    }
    EXPECT_TRUE(cluster("stop"));
}
