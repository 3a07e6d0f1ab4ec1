// A statement typed in the search combo's SQL mode: whether it is a query or a command, and a
// query run read-only, its rows streamed into a scratch table (or read into memory).
#pragma once
#include "db/connection.h"
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

// The leading keyword after blanks, comments and "(" decides: SELECT, WITH, VALUES, TABLE and
// EXPLAIN are queries, except a SELECT ... INTO outside parentheses; everything else is a
// command.
bool isSqlQuery(const QString& sql);

// Runs a query so that it cannot change data (SQLite: query_only and a read-only statement;
// PostgreSQL: a read-only transaction) and reads all its rows. False with `error` set.
bool runReadOnlyQuery(DbConnection& conn, const QString& sql, std::vector<DbField>& fields,
                      std::vector<QVariantList>& rows, QString& error);

// Takes the rows of a query one by one; an empty row marks the end. False (with the error)
// stops the read.
using RowSink = std::function<bool(QVariantList row, QString& error)>;
bool runReadOnlyQuery(DbConnection& conn, const QString& sql, std::vector<DbField>& fields, const RowSink& rows,
                      QString& error);

// Runs a query read-only and streams its rows into the new table `table` of `scratch` (columns
// c0, c1, ...; row n has rowid n), in one transaction there, so a result of any size costs
// a batch of rows in memory. `stopped` is asked between batches; when it says so the read ends
// with streamStoppedText(). `count` is the number of rows written.
bool streamReadOnlyQuery(DbConnection& conn, const QString& sql, DbConnection& scratch, const QString& table,
                         const std::function<bool()>& stopped, std::vector<DbField>& fields, qint64& count,
                         QString& error);
inline QString streamStoppedText() { return QStringLiteral("SQL  Stop  ( Esc )"); }
constexpr size_t kStreamParams = 500;   // bound values per INSERT into the scratch table
