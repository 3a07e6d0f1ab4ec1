// The scratch tables the file readers fill, the code-page helpers and the choice of reader.
#include "db/file_tables.h"
#include "db/fdtbs.h"
#include "db/field_types.h"
#include "db/file_readers.h"
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
// Fills a scratch SQLite database from a data file and converts text between Unicode and code
// pages. importFileTables opens one transaction, hands the file to the reader for its type and
// commits only if that reader succeeds, so a failure leaves no tables behind. A ScratchTable must
// first be created, which prepares its INSERT statements, and then takes its rows one by one
// through add. Failures come back as a text or a flag, not as exceptions.
const char* declaredType(int code) {
    switch (code) {
    case fieldtype::SmallInt: case fieldtype::Integer: case fieldtype::Boolean: case fieldtype::TinyInt:
    case fieldtype::UnsignedTinyInt: case fieldtype::BigInt:
        return " INTEGER";
    case fieldtype::Single: case fieldtype::Double: case fieldtype::Currency:
        return " REAL";
    case fieldtype::Binary: case fieldtype::VarBinary: case fieldtype::LongVarBinary:
        return " BLOB";
    default:
        // Dates, exact numerics beyond 64 bits and texts keep their digits as text.
        return " TEXT";
    }
}
}  // namespace

// Keeps a pointer to target without owning it, so the connection must outlive this object. add
// depends on the statements built at the end, and may be called only after a create that returned
// true.
bool ScratchTable::create(DbConnection& target, const QString& table, const std::vector<DbField>& fields, QString& error) {
    target_ = &target;
    rows_ = 0;
    QStringList defs, names, marks;
    for (const DbField& f : fields) {
        const QString name = target.quote(f.name);
        // A null result from quote marks a name that cannot be used in SQL; the table is refused
        // before anything is created.
        if (name.isNull()) {
            error = QStringLiteral("Field Name  Incorrect Character");
            return false;
        }
        defs << name + QLatin1String(declaredType(f.type));
        names << name;
        marks << QStringLiteral("?");
    }
    const QString quoted = target.quote(table);
    if (quoted.isNull() || defs.isEmpty()) {
        error = defs.isEmpty() ? QStringLiteral("None Field") : QStringLiteral("Table Name  Incorrect Character");
        return false;
    }
    QSqlQuery q = target.newQuery();
    if (!target.exec(q, QStringLiteral("CREATE TABLE ") + quoted + u'(' + defs.join(QStringLiteral(", ")) + u')', {}, error))
        return false;
    // Both statements take the values in the order of fields. For fields A and B the first ends in
    // VALUES (?, ?), the second in (rowid, A, B) VALUES (?, ?, ?): SQLite fills the rowid from an
    // INSERT only when it is named.
    insertSql_ = QStringLiteral("INSERT INTO ") + quoted + QStringLiteral(" VALUES (") + marks.join(QStringLiteral(", ")) + u')';
    insertWithIdSql_ = QStringLiteral("INSERT INTO ") + quoted + QStringLiteral(" (rowid, ")
        + names.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (?, ") + marks.join(QStringLiteral(", ")) + u')';
    return true;
}

// row needs one value per field, in the order given to create.
bool ScratchTable::add(const QVariantList& row, QString& error, qint64 rowId) {
    QSqlQuery q = target_->newQuery();
    QVariantList values;
    // The rowid is bound first, matching the first mark of insertWithIdSql_. With 0 or less,
    // SQLite picks the number itself.
    if (rowId > 0)
        values << rowId;
    values += row;
    if (!target_->exec(q, rowId > 0 ? insertWithIdSql_ : insertSql_, values, error))
        return false;
    ++rows_;
    return true;
}

// An unknown codec gives a null string. Bytes that do not decode still return the text obtained,
// so a caller that cares must pass ok and test it.
QString decodeCodePage(const QByteArray& bytes, const char* codec, bool* ok) {
    QStringDecoder dec(codec);
    if (!dec.isValid()) {
        if (ok)
            *ok = false;
        return QString();
    }
    const QString text = dec.decode(bytes);
    if (ok)
        *ok = !dec.hasError();
    return text;
}

QByteArray encodeCodePage(const QString& text, const char* codec, bool* ok) {
    // Stateless treats the text as complete: half a surrogate pair at its end is an error instead
    // of being held back for a next call.
    QStringEncoder enc(codec, QStringEncoder::Flag::Stateless);
    if (!enc.isValid()) {
        if (ok)
            *ok = false;
        return QByteArray();
    }
    const QByteArray bytes = enc.encode(text);
    bool fine = !enc.hasError();
    // Some encoders put a substitute in silently: the text must come back unchanged.
    if (fine && decodeCodePage(bytes, codec) != text)
        fine = false;
    // The bytes are returned even when they do not stand for the text, so ok has to be tested
    // before they are stored.
    if (ok)
        *ok = fine;
    return bytes;
}

FileImport importFileTables(const QString& path, int dbType, DbConnection& target, const QString& onlyTable) {
    FileImport out;
    QSqlDatabase db = target.database();
    if (!db.transaction()) {
        out.reason = target.lastError();
        return out;
    }
    bool read = false;
    switch (dbType) {
    case dbtype::Xls: read = readXls(path, target, out); break;
    case dbtype::Db: read = readParadox(path, target, out); break;
    case dbtype::DBase: read = readDbf(path, false, target, out); break;
    case dbtype::FoxPro: read = readDbf(path, true, target, out); break;
    case dbtype::Mdb: read = readMdb(path, target, out, onlyTable); break;
    default: out.reason = QStringLiteral("File Table  Reader  None"); break;
    }
    // Reached with read true only when the commit itself failed; the reason then comes from the
    // connection, whereas a failed reader has filled in out itself. The table list is emptied
    // because the rollback takes those tables away.
    if (!read || !db.commit()) {
        if (read)
            out.reason = target.lastError();
        db.rollback();
        out.tables.clear();
        return out;
    }
    out.ok = true;
    return out;
}

QString siblingFile(const QString& path, const QString& suffix) {

    const QFileInfo fi(path);
    const QDir dir = fi.absoluteDir();
    // completeBaseName cuts at the last dot only: "a.b.dbf" with suffix "dbt" looks for "a.b.dbt".
    const QString wanted = fi.completeBaseName() + u'.' + suffix;
    // The folder is listed and compared name by name because a direct lookup would miss "T.DBT"
    // for "t.dbf" on a case-sensitive file system.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}
