// The provider layer: opening SQLite files and ODBC sources, and the schema reads.
#include "db/connection.h"
#include "db/field_types.h"
#include "db/thread_driver.h"
#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <algorithm>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace {
QString uniqueName() {
    static QAtomicInteger<quint64> next = 0;   // only makes connection names unique
    // fetchAndAddRelaxed returns the value before the addition, so the first connection is
    // tovexe_db_0, the next tovexe_db_1. The number is not reused after a connection closes.
    return QStringLiteral("tovexe_db_%1").arg(quint64(next.fetchAndAddRelaxed(1)));
}

// Joins the driver's text and the database's text with two spaces, leaving out whichever is empty.
// Only when both are empty does Qt's combined text() stand in.
QString errorText(const QSqlError& e) {
    QString t = e.driverText();
    if (!e.databaseText().isEmpty())
        t += (t.isEmpty() ? QString() : QStringLiteral("  ")) + e.databaseText();
    return t.isEmpty() ? e.text() : t;
}

bool hasSqliteHeader(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The length 16 is given explicitly because the header ends in a zero byte, which a plain C
    // string would drop. A file shorter than 16 bytes, an empty one too, reads fewer bytes and so
    // compares unequal.
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}
}  // namespace

// An empty result means that the driver is available. The open functions store the result straight
// in `error` and go on only when it is empty.
QString missingDriverText(const QString& driver) {
    if (QSqlDatabase::isDriverAvailable(driver))
        return QString();
    return QStringLiteral("Qt SQL Driver  ") + driver + QStringLiteral("  None");
}

DbConnection::DbConnection(QString name, SqlDialect dialect)
    : name_(std::move(name)), dialect_(dialect), backend_(std::make_shared<DbBackend>()) {
    // The driver gets the same backend that this object keeps, so cancel(), busy() and
    // runOnThread() act on the backend that the driver was given.
    driver_ = new ThreadDriver(backend_);
    // The database owns the driver. Kept here too, so that jobs on the database thread reach
    // it as well (a lookup by name answers only on the thread that made it).
    db_ = QSqlDatabase::addDatabase(driver_, name_);
}

// The order matters: the connection is closed, then this object's own QSqlDatabase is dropped, and
// only then is the name removed, because Qt warns and leaves queries unusable when a name is
// removed while copies are in use. Queries from newQuery() must be gone before this runs, and
// driver_ must not be used after it.
DbConnection::~DbConnection() {
    if (db_.isOpen())
        db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase DbConnection::database() const { return db_; }
QSqlQuery DbConnection::newQuery() const { return QSqlQuery(database()); }
QString DbConnection::lastError() const { return errorText(database().lastError()); }
QString DbConnection::driverName() const { return driver_->realDriverName(); }

// Returns null unless the driver's handle is really a sqlite3*. The dialect alone does not tell
// this: openOdbc also sets SqlDialect::SQLite for a SQLite source behind ODBC, so callers check
// the pointer as well, as ColumnReader does.
sqlite3* DbConnection::sqliteHandle() const {
    const QSqlDatabase db = database();
    const QVariant h = db.isValid() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so constData() is the address of a sqlite3* and is
    // read through once more. The type name test above is what makes this cast valid.
    return *static_cast<sqlite3* const*>(h.constData());
}
void DbConnection::cancel() { backend_->cancel(); }
bool DbConnection::busy() const { return backend_->busy(); }
bool DbConnection::lastRequestCancelled() const { return backend_->lastCancelled(); }
bool DbConnection::abandoned() const { return backend_->abandoned(); }
bool DbConnection::runOnThread(const std::function<void()>& job, QString& error) {
    return backend_->call(job, error, false);
}

void DbConnection::setWaitEvents(std::function<void()> events) { backend_->setWaitEvents(std::move(events)); }

namespace {
// Runs on the database thread, on the connection just opened.
bool configureSqlite(const QString& connection, QString& error) {
    // The `false` looks the connection up without opening it; it is already open when this runs.
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    const QVariant h = db.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) {
        sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
        if (handle)
            sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    }
    QSqlQuery q(db);
    for (const char* pragma : {"PRAGMA foreign_keys = ON", "PRAGMA trusted_schema = OFF"}) {
        if (!q.exec(QString::fromLatin1(pragma))) {
            error = errorText(q.lastError());
            return false;
        }
    }
    // Reading the schema tells a false SQLite file from a real one at once.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"))) {
        error = errorText(q.lastError());
        return false;
    }
    return true;
}

struct OdbcInfo {
    QString dbmsName;
    // This default stays when the driver does not answer the question about its quote character.
    QChar quote = QChar(u'"');
};

// Runs on the database thread: the source's name and identifier quote through its handle.
void readOdbcInfo(const QString& connection, OdbcInfo& out) {
    const QVariant h = QSqlDatabase::database(connection, false).driver()->handle();
    // The driver hands out its connection handle (SQLHANDLE, a void*).
    if (!h.isValid() || (qstrcmp(h.typeName(), "SQLHANDLE") != 0 && qstrcmp(h.typeName(), "void*") != 0))
        return;
    SQLHDBC hdbc = *static_cast<const SQLHANDLE*>(h.constData());
    SQLCHAR buf[256] = {};
    SQLSMALLINT len = 0;
    if (SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, buf, sizeof buf, &len)))
        out.dbmsName = QString::fromUtf8(reinterpret_cast<const char*>(buf));
    // ODBC reports a blank when a source has no identifier quoting; an empty answer is turned into
    // the same blank. Only the first character of the answer is used.
    if (SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_IDENTIFIER_QUOTE_CHAR, buf, sizeof buf, &len)))
        out.quote = buf[0] ? QChar(buf[0]) : QChar(u' ');
}
}  // namespace

std::unique_ptr<DbConnection> DbConnection::openSqlite(const QString& path, QString& error) {
    error = missingDriverText(QStringLiteral("QSQLITE"));
    if (!error.isEmpty())
        return nullptr;
    const QFileInfo fi(path);
    // A relative path is refused like a missing one, since it would depend on the process's
    // current folder.
    if (!fi.isAbsolute() || !fi.exists() || !fi.isFile()) {
        error = path + QStringLiteral("  None File");
        return nullptr;
    }
    // Tested before a connection is made. An empty file is refused here too, although SQLite
    // itself would open it as an empty database.
    if (!hasSqliteHeader(path)) {
        error = QStringLiteral("Non Process File");
        return nullptr;
    }
    std::unique_ptr<DbConnection> c(new DbConnection(uniqueName(), SqlDialect::SQLite));
    // mode=rw opens an existing file only: a file that vanished is never created again.
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
    // QSQLITE_OPEN_URI is needed for SQLite to read "?mode=rw" as an option and not as part of the
    // file name; the full encoding above keeps a "?" or "#" in the path from ending it early. A
    // locked database is waited for up to 2000 ms. When openReal fails, `c` goes out of scope and
    // its destructor removes the connection name.
    if (!c->driver_->openReal(QStringLiteral("QSQLITE"), uri, QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"),
                              configureSqlite, error))
        return nullptr;
    return c;
}

std::unique_ptr<DbConnection> DbConnection::createSqlite(const QString& path, QString& error) {
    error = missingDriverText(QStringLiteral("QSQLITE"));
    if (!error.isEmpty())
        return nullptr;
    {
        QFile f(path);
        // NewOnly makes creation and the test for an existing file one step, so a file already
        // there is neither opened nor emptied.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            error = f.exists() ? QStringLiteral("File already exists") : f.errorString();
            return nullptr;
        }
        // The header page, so that the new file is a database from its first byte.
        sqlite3* h = nullptr;
        f.close();
        const QByteArray native = QFile::encodeName(path);
        // No SQLITE_OPEN_CREATE: the file was made just above, and SQLite is to fill that one
        // only.
        int rc = sqlite3_open_v2(native.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        // Something must be written here: a file left at 0 bytes would fail hasSqliteHeader in
        // openSqlite below and be refused as "Non Process File".
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(h, "PRAGMA user_version = 0; VACUUM;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // The message belongs to the handle, so it is copied before sqlite3_close. A failed
            // open can still hand back a handle that needs closing, and closing null does nothing.
            error = QString::fromUtf8(h ? sqlite3_errmsg(h) : "SQLite");
            sqlite3_close(h);
            QFile::remove(path);   // the empty file this call made
            return nullptr;
        }
        sqlite3_close(h);
    }
    // The new file goes through the ordinary open, so it gets the same checks and connection
    // settings as an existing one.
    return openSqlite(path, error);
}

std::unique_ptr<DbConnection> DbConnection::openOdbc(const QString& connectionString, QString& error) {
    error = missingDriverText(QStringLiteral("QODBC"));
    if (!error.isEmpty())
        return nullptr;
    std::unique_ptr<DbConnection> c(new DbConnection(uniqueName(), SqlDialect::Odbc));
    // Shared with the configure job, which runs on the database thread, so the struct lives as
    // long as either side still holds it.
    auto info = std::make_shared<OdbcInfo>();
    const auto configure = [info](const QString& connection, QString&) {
        readOdbcInfo(connection, *info);
        // A source that does not tell its name or quote is still accepted: the name stays empty,
        // the quote stays '"' and the dialect stays Odbc.
        return true;
    };
    // Both timeouts are in seconds.
    if (!c->driver_->openReal(QStringLiteral("QODBC"), connectionString,
                              QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5;SQL_ATTR_CONNECTION_TIMEOUT=5"), configure, error))
        return nullptr;
    c->dbmsName_ = info->dbmsName;
    c->quote_ = info->quote;
    // The dialect starts as Odbc and is narrowed by the name that the source reports, in any
    // letter case. It decides which catalogue queries tables(), fields(), constraints() and
    // identity() use.
    if (c->dbmsName_.contains(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive))
        c->dialect_ = SqlDialect::PostgreSQL;
    else if (c->dbmsName_.contains(QStringLiteral("SQLite"), Qt::CaseInsensitive))
        c->dialect_ = SqlDialect::SQLite;
    return c;
}

// Prepares, binds and runs one statement. `error` is written only on failure. On success the query
// stands before its first row, so callers call next() before reading a value.
bool DbConnection::exec(QSqlQuery& q, const QString& sql, const QVariantList& values, QString& error) {
    if (!isSingleStatement(sql, dialect_)) {
        error = QStringLiteral("SQL  One Statement Only");
        return false;
    }
    // Must be set before the statement runs. Rows can then be walked with next() only, and Qt need
    // not keep the ones already passed.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        error = errorText(q.lastError());
        return false;
    }
    // Values are bound by position, so the list must follow the order of the "?" marks; a value
    // used twice is listed twice, as constraints() does with the table name.
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        error = errorText(q.lastError());
        return false;
    }
    return true;
}

// next() returns false both at the end of the rows and when a fetch fails; asking here after the
// loop tells the two apart. `error` is left alone when nothing failed.
bool DbConnection::readFailed(const QSqlQuery& q, QString& error) {
    if (!q.lastError().isValid())
        return false;
    error = errorText(q.lastError());
    return true;
}

// The query must stand on a row. Entry i of the list is column i, with NULLs kept in place as null
// variants.
QVariantList DbConnection::rowValues(const QSqlQuery& q, int columns) {
    QVariantList row;
    row.reserve(columns);
    for (int i = 0; i < columns; ++i)
        row << q.value(i);
    return row;
}

bool DbConnection::tables(std::vector<DbTable>& out, QString& error) {
    out.clear();
    QSqlQuery q = newQuery();
    if (dialect_ == SqlDialect::SQLite) {
        // In LIKE an underscore matches any one character, so it is escaped with "!". The internal
        // sqlite_sequence is left out, while a user's table named sqlite2data stays in the list.
        if (!exec(q, QStringLiteral("SELECT name, upper(type) FROM sqlite_schema WHERE type IN ('table', 'view') "
                                    "AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"), {}, error))
            return false;
        while (q.next())
            out.push_back({q.value(0).toString(), q.value(1).toString()});
    } else if (dialect_ == SqlDialect::PostgreSQL) {
        // Only the first existing schema of the search path is listed, the same one that
        // constraints() and identity() look in.
        if (!exec(q, QStringLiteral("SELECT table_name, table_type FROM information_schema.tables "
                                    "WHERE table_schema = current_schema()"), {}, error))
            return false;
        while (q.next()) {
            const QString type = q.value(1).toString();
            // Every type other than VIEW, such as BASE TABLE or FOREIGN, is reported as TABLE.
            out.push_back({q.value(0).toString(), type == u"VIEW" ? QStringLiteral("VIEW") : QStringLiteral("TABLE")});
        }
    } else {
        const QSqlDatabase db = database();
        for (const QString& t : db.tables(QSql::Tables))
            out.push_back({t, QStringLiteral("TABLE")});
        for (const QString& t : db.tables(QSql::Views))
            out.push_back({t, QStringLiteral("VIEW")});
    }
    // Tables and views are sorted together so that the order does not depend on the source. The
    // comparison is by character code and case-sensitive: "Zeta" comes before "alpha".
    std::sort(out.begin(), out.end(), [](const DbTable& a, const DbTable& b) { return a.name < b.name; });
    return true;
}

bool DbConnection::fields(const QString& table, std::vector<DbField>& out, QString& error) {
    out.clear();
    // An entry in fieldTypes_ under exactly this table name wins over the schema. This function
    // only reads the map and does not store its own results there.
    if (const auto it = fieldTypes_.find(table); it != fieldTypes_.end()) {
        out = it->second;
        return true;
    }
    QSqlQuery q = newQuery();
    if (dialect_ == SqlDialect::SQLite) {
        // The table name is bound as a function argument here, so unlike in the query further down
        // it needs no quoting.
        if (!exec(q, QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {table}, error))
            return false;
        while (q.next()) {
            const FieldTypeInfo t = sqliteDeclaredType(q.value(1).toString());
            out.push_back({q.value(0).toString(), t.code, t.size});
        }
        // No columns also means that the name may not exist; the query below then fails and
        // supplies the error.
        if (!out.empty())
            return true;
        // pragma_table_info names no columns of a view in some versions: read them from a query.
    }
    const QString quoted = quote(table);
    // quote() gives a null string for a name it cannot quote, and such a name must not reach the
    // SQL text.
    if (quoted.isNull()) {
        error = QStringLiteral("Table Name  Incorrect Character");
        return false;
    }
    // The condition is never true, so no rows come back, yet the result still describes its
    // columns.
    if (!exec(q, QStringLiteral("SELECT * FROM ") + quoted + QStringLiteral(" WHERE 1 = 0"), {}, error))
        return false;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        const int code = dialect_ == SqlDialect::SQLite ? fieldtype::Variant : odbcSqlTypeCode(f.typeID());
        out.push_back({f.name(), code, f.length()});
    }
    return true;
}

// With an empty `notNullField` every row is counted, otherwise only rows where that field is not
// NULL: 10 rows with 3 NULLs give 7.
bool DbConnection::count(const QString& table, const QString& notNullField, qint64& out, QString& error) {
    const QString t = quote(table);
    const QString f = notNullField.isEmpty() ? QString() : quote(notNullField);
    if (t.isNull() || (!notNullField.isEmpty() && f.isNull())) {
        error = QStringLiteral("Name  Incorrect Character");
        return false;
    }
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + t;
    if (!f.isEmpty())
        sql += QStringLiteral(" WHERE ") + f + QStringLiteral(" IS NOT NULL");
    QSqlQuery q = newQuery();
    if (!exec(q, sql, {}, error))
        return false;
    if (!q.next()) {
        error = QStringLiteral("COUNT  None");
        return false;
    }
    out = q.value(0).toLongLong();
    return true;
}

namespace {
// Names of the constraints written in a CREATE TABLE text, per kind, in text order.
QStringList namedConstraints(const QString& createSql, const QString& kind) {
    // Matches the four ways SQLite accepts a name: in double quotes with inner quotes doubled, in
    // brackets, in backticks, or as a bare word. The Unicode option below lets \w take letters
    // outside ASCII.
    static const QString name = QStringLiteral("(\"(?:[^\"]|\"\")*\"|\\[[^\\]]*\\]|`[^`]*`|[\\w$]+)");
    const QRegularExpression re(QStringLiteral("\\bCONSTRAINT\\s+") + name + QStringLiteral("\\s+") + kind,
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QStringList out;
    auto it = re.globalMatch(createSql);
    while (it.hasNext()) {
        // The delimiters are cut off and doubled quotes made single, so "a""b" in the text becomes
        // a"b.
        QString n = it.next().captured(1);
        if (n.startsWith(u'"'))
            n = n.mid(1, n.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        else if (n.startsWith(u'[') || n.startsWith(u'`'))
            n = n.mid(1, n.size() - 2);
        out << n;
    }
    return out;
}
}  // namespace

bool DbConnection::constraints(const QString& table, std::vector<DbConstraint>& out, QString& error) {
    out.clear();
    QSqlQuery q = newQuery();
    if (dialect_ == SqlDialect::SQLite) {
        if (!exec(q, QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = ? AND type = 'table'"), {table}, error))
            return false;
        // A view or an unknown name gives no row here; the text is then empty and no constraint
        // names are found.
        const QString createSql = q.next() ? q.value(0).toString() : QString();
        const QStringList pkNames = namedConstraints(createSql, QStringLiteral("PRIMARY\\s+KEY"));
        const QStringList fkNames = namedConstraints(createSql, QStringLiteral("FOREIGN\\s+KEY"));
        const QStringList ckNames = namedConstraints(createSql, QStringLiteral("CHECK"));
        // The pk column holds the 1-based place within the key, so the order is that of the key
        // and not of the table: PRIMARY KEY (b, a) gives b, then a.
        if (!exec(q, QStringLiteral("SELECT name, pk FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {table}, error))
            return false;
        DbConstraint pk{QStringLiteral("PRIMARY KEY"), pkNames.value(0, QStringLiteral("NoName")), {}};
        while (q.next())
            pk.columns << q.value(0).toString();
        if (!pk.columns.isEmpty())
            out.push_back(pk);
        // pragma_foreign_key_list numbers the keys from the last one written.
        if (!exec(q, QStringLiteral("SELECT id, \"from\" FROM pragma_foreign_key_list(?) ORDER BY id DESC, seq"), {table}, error))
            return false;
        int lastId = -1;
        int index = -1;
        while (q.next()) {
            const int id = q.value(0).toInt();
            // The rows of a key over several columns share one id, and seq keeps their order, so a
            // changed id starts a new entry. SQLite numbers the ids from 0, which makes -1 a start
            // value that differs from the first.
            if (id != lastId) {
                ++index;
                out.push_back({QStringLiteral("FOREIGN KEY"), fkNames.value(index, QStringLiteral("NoName")), {}});
                lastId = id;
            }
            out.back().columns << q.value(1).toString();
        }
        // CHECK constraints are taken from the CREATE text alone, so just the named ones are
        // listed, and without columns.
        for (const QString& n : ckNames)
            out.push_back({QStringLiteral("CHECK"), n, {}});
        return true;
    }
    if (dialect_ == SqlDialect::PostgreSQL) {
        // Keys and their columns joined on the constraint's schema and name; CHECK constraints
        // have no key columns, so they come from the catalogue with the columns they name
        // (none for a check on constants). NOT NULL is no constraint of its own here.
        if (!exec(q, QStringLiteral(
                         "SELECT ctype, cname, col FROM ("
                         "SELECT CAST(tc.constraint_type AS text) AS ctype, CAST(tc.constraint_name AS text) AS cname, "
                         "CAST(kcu.column_name AS text) AS col, CAST(kcu.ordinal_position AS bigint) AS pos "
                         "FROM information_schema.table_constraints tc "
                         "JOIN information_schema.key_column_usage kcu "
                         "ON kcu.constraint_schema = tc.constraint_schema AND kcu.constraint_name = tc.constraint_name "
                         "AND kcu.table_name = tc.table_name "
                         "WHERE tc.table_schema = current_schema() AND tc.table_name = ? "
                         "UNION ALL "
                         "SELECT 'CHECK', CAST(c.conname AS text), CAST(a.attname AS text), k.n "
                         "FROM pg_constraint c JOIN pg_class r ON r.oid = c.conrelid "
                         "JOIN pg_namespace s ON s.oid = r.relnamespace AND s.nspname = current_schema() "
                         "LEFT JOIN LATERAL unnest(c.conkey) WITH ORDINALITY AS k(attnum, n) ON true "
                         "LEFT JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = k.attnum "
                         "WHERE c.contype = 'c' AND r.relname = ?) AS keys "
                         "ORDER BY CASE ctype WHEN 'PRIMARY KEY' THEN 0 WHEN 'FOREIGN KEY' THEN 1 ELSE 2 END, cname, pos"),
                  {table, table}, error))
            return false;
        while (q.next()) {
            const QString type = q.value(0).toString();
            const QString name = q.value(1).toString().isEmpty() ? QStringLiteral("NoName") : q.value(1).toString();
            // The query sorts by kind, name and position, so the rows of one constraint are
            // adjacent and comparing with the last entry is enough: a key on (a, b) arrives as two
            // rows and becomes one entry with two columns.
            if (out.empty() || out.back().type != type || out.back().name != name)
                out.push_back({type, name, {}});
            // A check on constants arrives as one row with a NULL column, from the outer joins,
            // and keeps an empty column list.
            if (!q.value(2).isNull())
                out.back().columns << q.value(2).toString();
        }
        return true;
    }
    return true;   // other ODBC sources: no key information
}

// Finds the columns by which a row can be found again: the rowid on SQLite, else the primary key,
// else ctid on PostgreSQL. True with `out` left at its default is no failure; it means that the
// rows have no identity and are read-only.
bool DbConnection::identity(const QString& table, DbIdentity& out, QString& error) {
    out = DbIdentity{};
    if (dialect_ == SqlDialect::SQLite) {
        QSqlQuery q = newQuery();
        if (!exec(q, QStringLiteral("SELECT type, sql FROM sqlite_schema WHERE name = ?"), {table}, error))
            return false;
        if (!q.next() || q.value(0).toString() != u"table")
            return true;   // a view: read-only
        static const QRegularExpression withoutRowid(QStringLiteral("\\)\\s*WITHOUT\\s+ROWID\\s*(,|$)"),
                                                     QRegularExpression::CaseInsensitiveOption);
        if (!withoutRowid.match(q.value(1).toString()).hasMatch()) {
            // The rowid is taken even when the table declares a primary key: it is one integer, so
            // ColumnReader can read by key where the declared key has several columns.
            out.kind = DbIdentity::Kind::RowId;
            out.columns = {QStringLiteral("rowid")};
            return true;
        }
    }
    std::vector<DbConstraint> cs;
    // Reached for WITHOUT ROWID tables, which must have a primary key, and for the other dialects.
    // For a plain ODBC source the list comes back empty and the loop below finds nothing.
    if (!constraints(table, cs, error))
        return false;
    for (const DbConstraint& c : cs) {
        if (c.type == u"PRIMARY KEY" && !c.columns.isEmpty()) {
            out.kind = DbIdentity::Kind::PrimaryKey;
            out.columns = c.columns;
            return true;
        }
    }
    if (dialect_ == SqlDialect::Odbc) {
        // Another ODBC source names its key through the driver.
        const QSqlIndex pk = database().primaryIndex(table);
        if (!pk.isEmpty()) {
            out.kind = DbIdentity::Kind::PrimaryKey;
            for (int i = 0; i < pk.count(); ++i)
                out.columns << pk.fieldName(i);
            return true;
        }
    }
    if (dialect_ == SqlDialect::PostgreSQL) {
        QSqlQuery q = newQuery();
        if (!exec(q, QStringLiteral("SELECT table_type FROM information_schema.tables "
                                    "WHERE table_schema = current_schema() AND table_name = ?"), {table}, error))
            return false;
        // Only real tables get ctid; views and foreign tables stay read-only. A ctid is the row's
        // physical place and changes when the row is updated, so it must be read again after a
        // write.
        if (q.next() && q.value(0).toString() == u"BASE TABLE") {
            out.kind = DbIdentity::Kind::Ctid;
            out.columns = {QStringLiteral("ctid")};
        }
    }
    return true;
}
