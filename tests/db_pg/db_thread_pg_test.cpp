// The database thread on PostgreSQL: Esc stops a long statement, a server that stops answering
// is abandoned, a server killed in the middle of a million-row read is reported within seconds
// and the window opens the source again after a restart; 1 MB of SQL goes through.
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "db/db_thread.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db_window_fixture.h"
#include "pg_fixture.h"
#include "support/test_bench.h"
#include <QElapsedTimer>
#include <QSqlQuery>
#include <csignal>
#include <thread>

namespace {
qint64 backendPid(DbConnection& c) {
    QSqlQuery q = c.newQuery();
    QString error;
    if (!c.exec(q, QStringLiteral("SELECT pg_backend_pid()"), {}, error) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

bool runScript(const QStringList& args, QString* out = nullptr) {
    QProcess p;
    p.start(QStringLiteral("bash"), QStringList{script()} + args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return true;
}

// A cluster of this test alone, since it is stopped and started again under the test.
struct OwnCluster {
    QString dir, socket;
    OwnCluster() {
        QString out;
        if (!runScript({QStringLiteral("start")}, &out))
            return;
        for (const QString& line : out.split(u'\n')) {
            if (line.startsWith(QStringLiteral("TOVEXE_PG_DIR=")))
                dir = line.section(u'=', 1);
            else if (line.startsWith(QStringLiteral("TOVEXE_PG_SOCKET=")))
                socket = line.section(u'=', 1);
        }
    }
    ~OwnCluster() {
        if (!dir.isEmpty())
            runScript({QStringLiteral("stop"), dir});
    }
};
}  // namespace

TEST(DbThreadPg, EscStopsALongStatement) {
    NEED_CLUSTER();
    PrivateDatabase db;
    auto c = db.open();
    ASSERT_TRUE(c);
    int events = 0;
    QElapsedTimer sinceCancel;
    c->setWaitEvents([&] {
        if (++events == 5) {
            c->cancel();
            sinceCancel.start();
        }
    });
    QSqlQuery q = c->newQuery();
    QString error;
    EXPECT_FALSE(c->exec(q, QStringLiteral("SELECT pg_sleep(30)"), {}, error));
    ASSERT_TRUE(sinceCancel.isValid());
    EXPECT_LT(sinceCancel.elapsed(), 500);
    EXPECT_TRUE(c->lastRequestCancelled());
    EXPECT_TRUE(error.contains(QStringLiteral("cancel"), Qt::CaseInsensitive)) << error.toStdString();
    EXPECT_FALSE(c->abandoned());
    ASSERT_TRUE(c->exec(q, QStringLiteral("SELECT 7"), {}, error)) << error.toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
}

TEST(DbThreadPg, AServerThatStopsAnsweringIsAbandoned) {
    NEED_CLUSTER();
    PrivateDatabase db;
    auto c = db.open();
    ASSERT_TRUE(c);
    const qint64 pid = backendPid(*c);
    ASSERT_GT(pid, 0);
    int events = 0;
    c->setWaitEvents([&] {
        ++events;
        if (events == 2)
            ::kill(pid_t(pid), SIGSTOP);   // the server process takes no notice of anything now
        if (events == 4)
            c->cancel();
    });
    QSqlQuery q = c->newQuery();
    QString error;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(c->exec(q, QStringLiteral("SELECT pg_sleep(20)"), {}, error));
    const qint64 took = t.elapsed();
    ::kill(pid_t(pid), SIGCONT);
    EXPECT_EQ(error, DbBackend::noResponseText());
    EXPECT_TRUE(c->abandoned());
    EXPECT_GE(took, DbBackend::kAbandonMs);
    EXPECT_LT(took, DbBackend::kAbandonMs + 1000);
    EXPECT_FALSE(c->exec(q, QStringLiteral("SELECT 1"), {}, error));
    EXPECT_EQ(error, DbBackend::noResponseText());
    t.restart();
    c.reset();   // closes without waiting for the abandoned thread
    EXPECT_LT(t.elapsed(), 500);
    // A new connection works.
    auto again = db.open();
    ASSERT_TRUE(again);
    EXPECT_GT(backendPid(*again), 0);
}

TEST(DbThreadPg, AMegabyteOfSqlRuns) {
    NEED_CLUSTER();
    PrivateDatabase db;
    auto c = db.open();
    ASSERT_TRUE(c);
    // One statement of a megabyte: a long IN list of bound-free literals.
    QString sql = QStringLiteral("SELECT count(*) FROM generate_series(1, 200000) AS s(n) WHERE n IN (");
    QStringList values;
    for (int i = 1; i <= 150000; ++i)
        values << QString::number(i * 2);
    sql += values.join(u',') + QStringLiteral(")");
    while (sql.size() < (1 << 20))
        sql += u' ';
    QSqlQuery q = c->newQuery();
    QString error;
    ASSERT_TRUE(c->exec(q, sql, {}, error)) << error.left(300).toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 100000);
}

TEST(DbThreadPg, AServerKilledDuringAMillionRowReadIsReportedAndEnterReconnects) {
    NEED_CLUSTER();
    OwnCluster own;
    if (own.dir.isEmpty())
        GTEST_SKIP() << "a cluster of its own did not start";
    QTemporaryDir dir;
    const QString dsn = writeDsn(dir, QStringLiteral("own.dsn"),
                                 "DRIVER=PostgreSQL Unicode\r\nServername=" + own.socket.toUtf8()
                                     + "\r\nPort=5432\r\nDatabase=tovexe\r\nUsername=tovexe\r\nUseDeclareFetch=1\r\nBoolsAsChar=0\r\n");
    {
        auto c = openDsn(dsn);
        ASSERT_TRUE(c);
        runAll(*c, {QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, a TEXT, b TEXT, r REAL)"),
                    QStringLiteral("INSERT INTO big SELECT n, 'a' || n, 'b' || n, n * 0.5 FROM generate_series(1, 1000000) AS s(n)"),
                    // On disk before the crash: the cluster commits without waiting for its log.
                    QStringLiteral("CHECKPOINT")});
    }
    TestBench bench;
    Workbench& wb = bench.wb();
    ASSERT_TRUE(useDataFolder(wb, dir.path()));
    FDtBs& d = dtbsOf(wb);
    openDataFile(wb, dsn);
    ASSERT_EQ(d.DtBsFlOpnSw, 3) << d.LMssg2.text().toStdString();
    d.CmbTblVw.setText(QStringLiteral("big"));
    CmbTblVwRtrn(wb);
    ASSERT_GE(d.DtBsFlOpnSw, 3) << d.LMssg2.text().toStdString();
    d.CmbFldVw.setText(QStringLiteral("*"));

    // The read of the million keys; the server goes down in the middle of it.
    // Known outside fault: psqlODBC 13.02 can crash this process (SIGSEGV in SQLFetchScroll, on
    // the database thread, nothing else using the driver) when the server dies while a cursor's
    // FETCH reply is being read: its query sender hands the result reader a null connection and
    // the reader's failure path uses it. A few runs in a hundred under load; not this program's.
    QElapsedTimer crashed;
    std::thread crash([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        runScript({QStringLiteral("crash"), own.dir});
        crashed.start();
    });
    QElapsedTimer t;
    t.start();
    FldVwEntr(wb);
    const qint64 took = t.elapsed();
    crash.join();
    ASSERT_TRUE(crashed.isValid());
    // Either the read ended after the crash, or it was done first (a fast machine): the next read fails.
    if (d.ErrFlg == 0) {
        d.CmbFldVw.setText(QStringLiteral("*"));
        t.restart();
        FldVwEntr(wb);
    }
    EXPECT_LT(took, 300 + 5000);
    EXPECT_EQ(d.ErrFlg, 1);
    EXPECT_FALSE(d.LMssg2.text().isEmpty());
    EXPECT_EQ(d.DtBsFlOpnSw, 1);
    EXPECT_FALSE(d.DBCnnctn);

    // Enter after the restart opens the source again.
    ASSERT_TRUE(runScript({QStringLiteral("restart"), own.dir}));
    d.ErrFlg = 0;
    d.CmbTblVw.setText(QStringLiteral("big"));
    CmbTblVwRtrn(wb);
    EXPECT_GE(d.DtBsFlOpnSw, 3) << d.LMssg2.text().toStdString();
    EXPECT_EQ(d.ErrFlg, 0) << d.LMssg2.text().toStdString();
}
