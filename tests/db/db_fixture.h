// A SQLite fixture file for the database window tests and helpers to run statements on it.
#pragma once
#include "db/connection.h"
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Runs each statement on `c` (one per call); fails the test on an error.
inline void runAll(DbConnection& c, const QStringList& statements, const QList<QVariantList>& values = {}) {
    for (qsizetype i = 0; i < statements.size(); ++i) {
        QSqlQuery q = c.newQuery();
        QString error;
        ASSERT_TRUE(c.exec(q, statements[i], values.value(i), error)) << statements[i].toStdString() << ": " << error.toStdString();
    }
}

// t1 (3 rows); t2 with a named composite primary key (a, b) and a foreign key to t1; view v1.
inline QStringList fixtureSchema() {
    return {
        QStringLiteral("CREATE TABLE t1 (id INTEGER PRIMARY KEY, name VARCHAR(20), v REAL)"),
        QStringLiteral("INSERT INTO t1 VALUES (1, 'one', 1.5), (2, 'two', NULL), (3, NULL, 3.25)"),
        QStringLiteral("CREATE TABLE t2 (a INTEGER, b TEXT, t1id INTEGER, CONSTRAINT pk_t2 PRIMARY KEY (a, b), "
                       "CONSTRAINT fk_t2 FOREIGN KEY (t1id) REFERENCES t1 (id))"),
        QStringLiteral("INSERT INTO t2 VALUES (1, 'x', 1), (1, 'y', 2), (2, 'x', 3)"),
        QStringLiteral("CREATE VIEW v1 AS SELECT id, name FROM t1 WHERE id < 3"),
    };
}

inline QString makeFixture(const QTemporaryDir& dir, const QString& name, const QStringList& statements) {
    const QString path = dir.filePath(name);
    QString error;
    auto c = DbConnection::createSqlite(path, error);
    EXPECT_TRUE(c) << error.toStdString();
    if (c)
        runAll(*c, statements);
    return path;
}
