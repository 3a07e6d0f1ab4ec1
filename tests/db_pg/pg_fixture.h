// The private PostgreSQL cluster of the integration tests and a database of its own per test:
// the cluster TOVEXE_PG_SOCKET names, else one started with scripts/pg-cluster for this test
// program and removed again; without server binaries NEED_CLUSTER() skips the test.
#pragma once
#include "db/connection.h"
#include "db/odbc_dsn.h"
#include "db_fixture.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Where the tests find their server. An empty skipReason means they may run; owned is set only
// after this program has started the cluster itself, and only then is it stopped at the end. The
// port keeps its default when the script prints none.
struct Cluster {
    QString dir, socket, port = QStringLiteral("5432");
    QString skipReason;
    bool owned = false;
};

// The static of an inline function is one object for the whole program, so the environment and the
// tests in other source files see the same cluster. It is built on first use.
inline Cluster& cluster() {
    static Cluster c;
    return c;
}

inline QString script() { return QStringLiteral(TOVEXE_SOURCE_DIR "/scripts/pg-cluster"); }

// googletest calls SetUp once before the first test and TearDown after the last. A cluster that
// does not start is no failure here: the reason is stored and NEED_CLUSTER() turns it into skips.
class ClusterEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Cluster& c = cluster();
        c.socket = qEnvironmentVariable("TOVEXE_PG_SOCKET");
        // A cluster named from outside is only used: owned stays false, so TearDown leaves it
        // running.
        if (!c.socket.isEmpty()) {
            c.port = qEnvironmentVariable("TOVEXE_PG_PORT", QStringLiteral("5432"));
            return;
        }
        QProcess p;
        p.start(QStringLiteral("bash"), {script(), QStringLiteral("start")});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            // Exit code 3 is taken to mean that there are no server binaries. For other failures
            // the script's error output goes into the skip message.
            c.skipReason = p.exitCode() == 3 ? QStringLiteral("no PostgreSQL server binaries on this machine")
                                             : QStringLiteral("the private cluster did not start: ") + QString::fromLocal8Bit(p.readAllStandardError());
            return;
        }
        // The script prints NAME=value lines. section(u'=', 1) takes everything after the first
        // '=', so a path a=b stays whole.
        for (const QString& line : QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n')) {
            if (line.startsWith(QStringLiteral("TOVEXE_PG_DIR=")))
                c.dir = line.section(u'=', 1);
            else if (line.startsWith(QStringLiteral("TOVEXE_PG_SOCKET=")))
                c.socket = line.section(u'=', 1);
            else if (line.startsWith(QStringLiteral("TOVEXE_PG_PORT=")))
                c.port = line.section(u'=', 1);
        }
        c.owned = true;
    }
    void TearDown() override {
        Cluster& c = cluster();
        if (c.owned && !c.dir.isEmpty()) {
            QProcess p;
            p.start(QStringLiteral("bash"), {script(), QStringLiteral("stop"), c.dir});
            // Needed because the destructor of QProcess kills a process that is still running,
            // which would cut the stop short.
            p.waitForFinished(60000);
        }
    }
};
// Registers the environment during static initialization, ahead of the test run. As an inline
// variable it is initialized once, however many source files include this header; googletest owns
// and deletes the object.
inline const auto* const kPgClusterEnvironment = ::testing::AddGlobalTestEnvironment(new ClusterEnvironment);

// A macro because GTEST_SKIP() returns from the function it stands in, which must be the test
// itself. It has to come before a PrivateDatabase, whose constructor already connects to the
// cluster.
#define NEED_CLUSTER()                                                     \
    do {                                                                   \
        if (!cluster().skipReason.isEmpty())                               \
            GTEST_SKIP() << cluster().skipReason.toStdString();            \
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))     \
            GTEST_SKIP() << "no QODBC driver plug-in";                      \
    } while (0)

// Writes the [ODBC] section that openDsn() reads back. A file of the same name is overwritten, and
// f is closed on return, so the file is complete when the caller gets its path.
inline QString writeDsn(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[ODBC]\r\n" + body);
    return path;
}

inline QString pgDsn(const QTemporaryDir& dir, const QString& database) {
    const Cluster& c = cluster();
    // UseDeclareFetch=1 makes psqlODBC read a SELECT through a cursor in portions instead of
    // taking the whole result at once.
    return writeDsn(dir, database + QStringLiteral(".dsn"),
                    "DRIVER=PostgreSQL Unicode\r\nServername=" + c.socket.toUtf8() + "\r\nPort=" + c.port.toUtf8()
                        + "\r\nDatabase=" + database.toUtf8() + "\r\nUsername=tovexe\r\nUseDeclareFetch=1\r\nBoolsAsChar=0\r\n");
}

// Returns null when the connection fails, with the failure already recorded by EXPECT, so callers
// must test the pointer before using it.
inline std::unique_ptr<DbConnection> openDsn(const QString& dsnPath) {
    QFile f(dsnPath);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString cs, error;
    EXPECT_TRUE(buildOdbcString(readIniSection(f.readAll(), QStringLiteral("ODBC")), cs));
    auto c = DbConnection::openOdbc(cs, error);
    EXPECT_TRUE(c) << error.toStdString();
    return c;
}

// A database of its own for each test, so that tests can share one cluster and run at once;
// dropped again at the end.
class PrivateDatabase {
public:
    PrivateDatabase() {
        static int next = 0;
        // In process 4711 the second database is t4711_2: the process id keeps test programs
        // running at once apart, the counter the tests within one.
        name = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++next);
        auto admin = openDsn(pgDsn(dir, QStringLiteral("tovexe")));
        if (admin)
            runAll(*admin, {QStringLiteral("CREATE DATABASE ") + quoteIdent(name)});
        dsn = pgDsn(dir, name);
    }
    ~PrivateDatabase() {
        auto admin = openDsn(pgDsn(dir, QStringLiteral("tovexe")));
        // PostgreSQL refuses to drop a database with open sessions; FORCE ends those first. A
        // session cannot drop its own database either, hence the connection to tovexe.
        if (admin)
            runAll(*admin, {QStringLiteral("DROP DATABASE ") + quoteIdent(name) + QStringLiteral(" WITH (FORCE)")});
    }
    // Opens a new connection at each call, so a test can write through one and check through
    // another. Declare the connection after the PrivateDatabase, so that it is closed before the
    // drop.
    std::unique_ptr<DbConnection> open() { return openDsn(dsn); }
    QTemporaryDir dir;
    QString name, dsn;
};

