// A prepared SQLite statement run once per row, bound the way Qt's SQLite driver binds values.
#include "db/sqlite_statement.h"
#include <QByteArray>
#include <sqlite3.h>

// Keeps one prepared statement and runs it again and again through SQLite's C API. The constructor
// prepares it; after that a caller binds the values and calls step() for a command, or next()
// until it is false for a query. Both reset the statement and clear its bindings at the end, so
// each run must bind its values anew. When preparing fails, stmt_ stays null, and bind, step and
// next answer false while error() keeps the reason.
SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql) : db_(db) {
    if (!db_) {
        error_ = QStringLiteral("Driver not loaded");
        return;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK) {
        // The message is read first, because sqlite3_errmsg tells only of the latest call on the
        // connection.
        fail("Unable to execute statement");
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

bool SqliteStatement::bindsLikeQt(const QVariant& v) {
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool SqliteStatement::fail(const char* what) {
    error_ = QString::fromLatin1(what);
    const char* message = db_ ? sqlite3_errmsg(db_) : nullptr;
    if (message && *message)
        error_ += QStringLiteral("  ") + QString::fromUtf8(message);
    return false;
}

bool SqliteStatement::bind(int i, const QVariant& v) {
    if (!stmt_)
        return false;
    int rc = SQLITE_OK;
    // In Qt 6 a QVariant holding a null QString or QByteArray is not null itself, so the contained
    // value is asked too. An empty text that is not null is still bound as text.
    const bool null = v.isNull() || (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->isNull())
        || (v.typeId() == QMetaType::QByteArray && static_cast<const QByteArray*>(v.constData())->isNull());
    if (null) {
        rc = sqlite3_bind_null(stmt_, i);
    } else {
        switch (v.typeId()) {
        case QMetaType::QString: {
            const QString* s = static_cast<const QString*>(v.constData());
            // The length is in bytes, two for each UTF-16 unit: "abc" gives 6. SQLITE_STATIC makes
            // SQLite keep the pointer itself, so the caller's value must outlive the run.
            rc = sqlite3_bind_text16(stmt_, i, s->unicode(), int(s->size() * sizeof(QChar)), SQLITE_STATIC);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray* b = static_cast<const QByteArray*>(v.constData());
            rc = sqlite3_bind_blob(stmt_, i, b->constData(), int(b->size()), SQLITE_STATIC);
            break;
        }
        case QMetaType::Int:
            rc = sqlite3_bind_int(stmt_, i, v.toInt());
            break;
        // An unsigned int goes in as 64 bits, since 3000000000 would not fit a signed 32-bit int.
        case QMetaType::UInt:
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(stmt_, i, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt_, i, v.toDouble());
            break;
        default:
            error_ = QStringLiteral("Unable to bind parameters");
            return false;
        }
    }
    return rc == SQLITE_OK || fail("Unable to bind parameters");
}

bool SqliteStatement::step() {
    if (!stmt_)
        return false;
    const int rc = sqlite3_step(stmt_);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok)
        fail("Unable to fetch row");
    // A reset alone keeps the bindings; clearing them drops the pointers into the caller's values.
    // This happens after a failure too, so the next row can be bound.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return ok;
}

bool SqliteStatement::next() {
    if (!stmt_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    // Emptied here so that false with an empty error() means the end of the rows. While next()
    // gives true the bindings stay in use, so bound values must live until it gives false.
    error_.clear();
    if (rc != SQLITE_DONE)
        fail("Unable to fetch row");
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return false;
}
