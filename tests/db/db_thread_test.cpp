// Requests on the database thread: the caller's events run while a long statement waits, Esc
// stops it, a nested request is refused, and a provider silent after the cancel is abandoned.
#include "db/connection.h"
#include "db/db_thread.h"
#include "db/record_set.h"
#include "db/record_writer.h"
#include "db_fixture.h"
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>

namespace {
// Never ends by itself: only a cancel stops it.
const QString kEndless = QStringLiteral(
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");

struct Sqlite {
    QTemporaryDir dir;
    std::unique_ptr<DbConnection> c;
    Sqlite() {
        const QString path = makeFixture(dir, QStringLiteral("t.sqlite"), fixtureSchema());
        QString error;
        c = DbConnection::openSqlite(path, error);
        EXPECT_TRUE(c) << error.toStdString();
    }
};
}  // namespace

TEST(DbThread, EscStopsALongStatementWhileTheEventsRun) {
    Sqlite db;
    ASSERT_TRUE(db.c);
    int events = 0;
    QString nestedError;
    bool nestedRan = true;
    QElapsedTimer sinceCancel;
    db.c->setWaitEvents([&] {
        ++events;
        if (events == 1) {
            // A request asked for from the events is refused, never nested.
            QSqlQuery inner = db.c->newQuery();
            nestedRan = db.c->exec(inner, QStringLiteral("SELECT 1"), {}, nestedError);
        }
        if (events == 5) {
            db.c->cancel();
            sinceCancel.start();
        }
    });
    QSqlQuery q = db.c->newQuery();
    QString error;
    EXPECT_FALSE(db.c->exec(q, kEndless, {}, error));
    ASSERT_TRUE(sinceCancel.isValid());
    EXPECT_LT(sinceCancel.elapsed(), 500);
    EXPECT_TRUE(db.c->lastRequestCancelled());
    EXPECT_TRUE(error.contains(QStringLiteral("interrupt"))) << error.toStdString();
    EXPECT_GE(events, 5);
    EXPECT_FALSE(nestedRan);
    EXPECT_EQ(nestedError, DbBackend::busyText());

    // The connection goes on serving requests after the cancel.
    EXPECT_TRUE(db.c->exec(q, QStringLiteral("SELECT count(*) FROM t1"), {}, error)) << error.toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_FALSE(db.c->lastRequestCancelled());
}

TEST(DbThread, EscStopsNRowAddAndNothingIsAdded) {
    Sqlite db;
    ASSERT_TRUE(db.c);
    int events = 0;
    db.c->setWaitEvents([&] {
        if (++events == 3)
            db.c->cancel();
    });
    DbIdentity id;
    QString error;
    ASSERT_TRUE(db.c->identity(QStringLiteral("t1"), id, error));
    RecordWriter w(*db.c, QStringLiteral("t1"), id);
    // Two billion rows in one INSERT ... SELECT over a generated series.
    EXPECT_FALSE(w.insertSeries(QStringLiteral("name"), 1, 2000000000, true, error));
    EXPECT_TRUE(error.contains(QStringLiteral("interrupt"))) << error.toStdString();
    qint64 n = -1;
    ASSERT_TRUE(db.c->count(QStringLiteral("t1"), QString(), n, error)) << error.toStdString();
    EXPECT_EQ(n, 3);
}

TEST(DbThread, ACancelWithNoRequestInFlightChangesNothing) {
    Sqlite db;
    ASSERT_TRUE(db.c);
    db.c->cancel();
    RecordSet rs;
    QString error;
    ASSERT_TRUE(rs.open(*db.c, QStringLiteral("t1"), QString(), error)) << error.toStdString();
    EXPECT_EQ(rs.size(), 3);
    EXPECT_EQ(rs.value(1, 1).toString(), u"two");
    EXPECT_FALSE(db.c->lastRequestCancelled());
}

TEST(DbThread, TransactionsAndReadsGoThroughTheThread) {
    Sqlite db;
    ASSERT_TRUE(db.c);
    QSqlDatabase qdb = db.c->database();
    ASSERT_TRUE(qdb.transaction());
    runAll(*db.c, {QStringLiteral("INSERT INTO t1 VALUES (4, 'four', 4.0)")});
    ASSERT_TRUE(qdb.rollback());
    ASSERT_TRUE(qdb.transaction());
    runAll(*db.c, {QStringLiteral("INSERT INTO t1 VALUES (5, 'five', 5.0)")});
    ASSERT_TRUE(qdb.commit());
    // More rows than one fetch brings, read forward-only and by a scrollable query.
    runAll(*db.c, {QStringLiteral("CREATE TABLE n AS WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s "
                                  "WHERE i < 1000) SELECT i FROM s")});
    QSqlQuery q = db.c->newQuery();
    QString error;
    ASSERT_TRUE(db.c->exec(q, QStringLiteral("SELECT id FROM t1 ORDER BY id"), {}, error));
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    EXPECT_EQ(ids, (QList<int>{1, 2, 3, 5}));
    ASSERT_TRUE(db.c->exec(q, QStringLiteral("SELECT i FROM n ORDER BY i"), {}, error));
    qint64 sum = 0, rows = 0;
    while (q.next()) {
        sum += q.value(0).toLongLong();
        ++rows;
    }
    EXPECT_EQ(rows, 1000);
    EXPECT_EQ(sum, 500500);
    EXPECT_FALSE(DbConnection::readFailed(q, error));
    QSqlQuery s(db.c->database());
    ASSERT_TRUE(s.exec(QStringLiteral("SELECT i FROM n ORDER BY i")));
    ASSERT_TRUE(s.seek(499));
    EXPECT_EQ(s.value(0).toInt(), 500);
    ASSERT_TRUE(s.last());
    EXPECT_EQ(s.value(0).toInt(), 1000);
    EXPECT_EQ(qdb.driverName().isEmpty() ? db.c->driverName() : qdb.driverName(), u"QSQLITE");
}

TEST(DbThread, AProviderSilentAfterTheCancelIsAbandoned) {
    auto backend = std::make_unique<DbBackend>();
    backend->setWaitEvents([&] { backend->cancel(); });
    auto returned = std::make_shared<std::atomic<bool>>(false);
    QElapsedTimer t;
    t.start();
    QString error;
    // A provider that takes no notice of the cancel.
    EXPECT_FALSE(backend->call([returned] {
        std::this_thread::sleep_for(std::chrono::milliseconds(DbBackend::kAbandonMs + 700));
        *returned = true;
    }, error));
    EXPECT_GE(t.elapsed(), DbBackend::kAbandonMs);
    EXPECT_LT(t.elapsed(), DbBackend::kAbandonMs + 500);
    EXPECT_EQ(error, DbBackend::noResponseText());
    EXPECT_TRUE(backend->abandoned());
    EXPECT_FALSE(*returned);
    // Every later request fails at once, and letting go of the backend does not wait.
    t.restart();
    EXPECT_FALSE(backend->call([] {}, error));
    EXPECT_EQ(error, DbBackend::noResponseText());
    backend.reset();
    EXPECT_LT(t.elapsed(), 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    EXPECT_TRUE(*returned);   // the provider came back on its own thread and ended it
}
