// Structure changes of the database window per dialect: columns added and dropped, tables and
// views dropped, tables created, keys set and released. Names are quoted with quoteIdent; the
// user's own SQL (a data type, a table definition) must be one statement. SQLite has no ADD or
// DROP CONSTRAINT, so its key changes rebuild the table: foreign keys off, one transaction
// (new table, copy, drop, rename, indexes and triggers), foreign_key_check before the commit.
#pragma once
#include "db/connection.h"
#include <QString>

namespace ddl {

bool addColumn(DbConnection& c, const QString& table, const QString& column, const QString& dataType, QString& error);
// With `deleteRows` every row goes first (the table's only column); both in one transaction,
// so a refused DROP brings the rows back.
bool dropColumn(DbConnection& c, const QString& table, const QString& column, bool deleteRows, QString& error);
// The rows, then the table, in one transaction: a table other rows refer to keeps its rows.
bool dropTable(DbConnection& c, const QString& table, bool deleteRows, QString& error);
bool dropView(DbConnection& c, const QString& view, QString& error);
// "CREATE TABLE " + the user's definition.
bool createTable(DbConnection& c, const QString& definition, QString& error);
bool addPrimaryKey(DbConnection& c, const QString& table, const QString& key, const QString& column, QString& error);
bool addForeignKey(DbConnection& c, const QString& table, const QString& key, const QString& column,
                   const QString& outerTable, const QString& outerColumn, QString& error);
bool dropConstraint(DbConnection& c, const QString& table, const QString& name, QString& error);

// SQLite's CREATE TABLE texts as the rebuild changes them (exposed for tests). The table name
// replaced by `newName` (quoted); a clause appended after the last column or constraint; the
// constraint named `name` taken out (a table constraint with its comma, a column constraint up
// to the next one). Null when the text cannot be read or the constraint is not there.
QString sqliteRenamed(const QString& createSql, const QString& newName);
QString sqliteWithClause(const QString& createSql, const QString& clause);
QString sqliteWithoutConstraint(const QString& createSql, const QString& name);

// A data type the user typed for ColumnAdd: one statement, and no comma outside brackets and
// quotes (PostgreSQL would take "INTEGER, DROP COLUMN y" as a second action). The detail of a
// refusal, or empty.
QString dataTypeRefusal(const QString& dataType, SqlDialect dialect);

}  // namespace ddl
