// One statement prepared through SQLite's C API and run again for many rows. The write layer
// uses it for its per-record updates, and the column tools' reader for its pieces: Qt's driver
// rewrites "?" into named parameters and looks each one up by name, which costs more than
// linearly in the parameters of a statement, and it turns every value into a QVariant.
#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement {
public:
    // Prepares `sql` (one statement) on `db`; ok() tells whether that worked, error() why not.
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    bool ok() const { return stmt_ != nullptr; }

    // True when `v` is bound here exactly as Qt's SQLite driver binds it: NULL (also a null
    // text or byte array), text, bytes as a BLOB, int, unsigned int, 64-bit integers, doubles.
    static bool bindsLikeQt(const QVariant& v);
    // Binds `v` (bindsLikeQt) to ?i (1-based) until the next step(); texts and bytes are not
    // copied, so `v` must live until then. False with error() set.
    bool bind(int i, const QVariant& v);
    // Runs the statement to its end with the values bound, then clears them for the next row.
    // False with error() set, in the words Qt's driver uses.
    bool step();
    // For a query: steps to its next row (true), or to its end (false; error() set when it
    // failed), after which it is ready to be bound and run again. Columns are read from raw().
    bool next();
    sqlite3_stmt* raw() const { return stmt_; }
    const QString& error() const { return error_; }

private:
    bool fail(const char* what);
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString error_;
};
