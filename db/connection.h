// The provider layer: one connection per data file, serving records, fields, schema and
// commands. A DbConnection wraps one QSqlDatabase (QSQLITE for SQLite files and imported file
// tables, QODBC for ODBC sources) and knows its SQL dialect, so every statement the program
// writes quotes names through quoteIdent and binds its values. Later parts of the window
// (editing, search, SQL) run their statements through exec() on the same connection.
#pragma once
#include "db/sql_names.h"
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QSqlQuery;
class DbBackend;
class ThreadDriver;
struct sqlite3;

struct DbTable {
    QString name;
    QString type;   // "TABLE" or "VIEW"
};

struct DbField {
    QString name;
    int type = 12;          // field type code (db/field_types.h)
    int size = -1;          // defined size; -1 unknown
};

// One constraint of a table with its columns in key order.
struct DbConstraint {
    QString type;           // "PRIMARY KEY", "FOREIGN KEY", "UNIQUE", "CHECK"
    QString name;           // "NoName" when the source gives none
    QStringList columns;
};

// How the rows of a table are told apart and ordered.
struct DbIdentity {
    enum class Kind { RowId, PrimaryKey, Ctid, None } kind = Kind::None;
    QStringList columns;    // the identity columns ("rowid", the key columns, "ctid")
    bool readOnly() const { return kind == Kind::None; }
};

class DbConnection {
public:
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // An existing SQLite file, opened read-write without ever creating it; foreign keys on,
    // trusted schema off, defensive mode on. Null with `error` set on failure.
    static std::unique_ptr<DbConnection> openSqlite(const QString& path, QString& error);
    // Creates a new, empty SQLite file; an existing path is refused and left as it is.
    static std::unique_ptr<DbConnection> createSqlite(const QString& path, QString& error);
    // An ODBC source from a checked connection string (db/odbc_dsn.h).
    static std::unique_ptr<DbConnection> openOdbc(const QString& connectionString, QString& error);

    SqlDialect dialect() const { return dialect_; }
    QSqlDatabase database() const;
    // The source's identifier quote character ('"' for SQLite and PostgreSQL).
    QChar identQuote() const { return quote_; }
    // A name quoted for this source; null when it cannot be (see quoteIdent).
    QString quote(const QString& name) const { return quoteIdent(name, quote_); }

    // Tables and views, sorted by name.
    bool tables(std::vector<DbTable>& out, QString& error);
    // The fields of a table in their order, with type codes and sizes.
    bool fields(const QString& table, std::vector<DbField>& out, QString& error);
    // COUNT(*) of a table; with `notNullField` only the rows where that field is not NULL.
    bool count(const QString& table, const QString& notNullField, qint64& out, QString& error);
    // Key constraints of a table (primary, foreign, unique, check); sources that cannot say
    // give none.
    bool constraints(const QString& table, std::vector<DbConstraint>& out, QString& error);
    bool identity(const QString& table, DbIdentity& out, QString& error);
    // The fields a reader of file tables found (their types are the reader's, not the ones
    // declared in the SQLite file it wrote); fields() gives them for that table.
    void setFieldTypes(const QString& table, std::vector<DbField> fields) { fieldTypes_[table] = std::move(fields); }

    // Prepares `sql` (one statement; refused otherwise), binds `values` in order and runs it.
    // `query` keeps the result. False with `error` set on failure.
    bool exec(QSqlQuery& query, const QString& sql, const QVariantList& values, QString& error);
    QSqlQuery newQuery() const;
    // After a read of `query` to its end: true (with `error`) when the read ended by a failure
    // (a lost server, a cancel) rather than after its last row.
    static bool readFailed(const QSqlQuery& query, QString& error);
    // The SQLite handle under a QSQLITE connection (null for ODBC sources), for the few things
    // Qt's driver does not offer. Only a job on the database thread (backend().call) may use it.
    sqlite3* sqliteHandle() const;
    // The first `columns` values of the query's current row.
    static QVariantList rowValues(const QSqlQuery& query, int columns);
    // The last text the driver gave for a failure of the connection itself.
    QString lastError() const;
    // The Qt driver plug-in behind the connection ("QSQLITE", "QODBC").
    QString driverName() const;

    // Requests run on the connection's own database thread (db/db_thread.h) while the caller
    // waits. A wait longer than a moment serves `events` (the window's), so a key can call
    // cancel(): the request in flight is asked to stop; a provider still silent two seconds
    // later is abandoned, and every later request fails with "DataBase  No Response".
    void setWaitEvents(std::function<void()> events);
    void cancel();
    bool busy() const;                    // a request is in flight
    bool lastRequestCancelled() const;    // the last request was asked to stop
    bool abandoned() const;
    DbBackend& backend() const { return *backend_; }
    // Runs `job` on the database thread, where every request it makes runs at once (a bulk
    // import of many small statements), while the caller waits as for one request. Esc stops
    // the statement running then; the job is never abandoned.
    bool runOnThread(const std::function<void()>& job, QString& error);

private:
    DbConnection(QString name, SqlDialect dialect);
    QString name_;
    SqlDialect dialect_;
    QChar quote_ = QChar(u'"');
    QString dbmsName_;
    std::map<QString, std::vector<DbField>> fieldTypes_;
    std::shared_ptr<DbBackend> backend_;
    QSqlDatabase db_;
    ThreadDriver* driver_ = nullptr;   // owned by the QSqlDatabase of `name_`
};

// The driver plug-ins this build needs ("QSQLITE", "QODBC"); names a missing one.
QString missingDriverText(const QString& driver);
