// A statement typed in the search combo's SQL mode: whether it is a query or a command, and a
// query run read-only with its rows read into memory.
#pragma once
#include "db/connection.h"
#include <QString>
#include <QVariantList>
#include <vector>

// The leading keyword after blanks, comments and "(" decides: SELECT, WITH, VALUES, TABLE and
// EXPLAIN are queries, except a SELECT ... INTO outside parentheses; everything else is a
// command.
bool isSqlQuery(const QString& sql);

// Runs a query so that it cannot change data (SQLite: query_only and a read-only statement;
// PostgreSQL: a read-only transaction) and reads all its rows. False with `error` set.
bool runReadOnlyQuery(DbConnection& conn, const QString& sql, std::vector<DbField>& fields,
                      std::vector<QVariantList>& rows, QString& error);
