// Reading a column by identity in pieces: json_each joined to the table through SQLite's C
// API, unnest WITH ORDINALITY on PostgreSQL, the record set's pages elsewhere.
#include "db/column_reader.h"
#include "db/db_thread.h"
#include "db/grid_model.h"
#include "db/key_arrays.h"
#include "db/sqlite_statement.h"
#include <QSqlQuery>
#include <memory>
#include <sqlite3.h>

ColumnReader::ColumnReader(DbConnection& conn, RecordSet& rs, int field) : conn_(conn), rs_(rs), field_(field) {
    const DbIdentity& id = rs.identity();
    // One identity column on SQLite or PostgreSQL; other sources read through the pages.
    const bool byKeys = rs.isOpen() && !rs.fromRows() && !id.readOnly() && id.columns.size() == 1 && field >= 0
        && field < int(rs.fields().size());
    if (byKeys && conn.dialect() == SqlDialect::SQLite && conn.sqliteHandle())
        way_ = Way::Sqlite;
    else if (byKeys && conn.dialect() == SqlDialect::PostgreSQL)
        way_ = Way::Postgres;
}

// The identities of the positions as one array: JSON for SQLite, a literal for PostgreSQL.
QString ColumnReader::keyArray(qint64 first, qint64 count) const {
    const bool pg = way_ == Way::Postgres;
    QString array = pg ? QStringLiteral("{") : QStringLiteral("[");
    std::vector<QVariant> others;   // SQLite keys that are no integers go through JSON's own writer
    for (qint64 i = 0; i < count; ++i) {
        const QVariant key = rs_.rowIdentity(first + i).value(0);
        if (pg) {
            appendPgElement(array, key);
        } else if (others.empty() && key.typeId() == QMetaType::LongLong) {
            if (i)
                array += u',';
            array += QString::number(key.toLongLong());
        } else {
            if (others.empty())
                for (qint64 j = 0; j < i; ++j)
                    others.push_back(rs_.rowIdentity(first + j).value(0));
            others.push_back(key);
        }
    }
    if (!others.empty())
        return jsonArrayText(others);
    return array + (pg ? u'}' : u']');
}

bool ColumnReader::read(qint64 first, qint64 count, std::vector<QString>& out, QString& error) {
    out.clear();
    count = std::max<qint64>(0, count);
    if (way_ == Way::Sqlite)
        return readSqlite(first, count, out, error);
    if (way_ == Way::Postgres)
        return readPostgres(first, count, out, error);
    out.reserve(size_t(count));
    for (qint64 r = first; r < first + count; ++r) {
        QString e;
        const QVariant v = rs_.value(r, field_, &e);
        if (!v.isValid() && !e.isEmpty()) {
            error = e;
            return false;
        }
        out.push_back(valueText(v));
    }
    return true;
}

namespace {
// Keys that rise from position to position as integers: the piece can be read as a range.
bool risingIntegers(const RecordSet& rs, qint64 first, qint64 count, qint64& low, qint64& high) {
    qint64 previous = 0;
    for (qint64 i = 0; i < count; ++i) {
        const QVariant key = rs.rowIdentity(first + i).value(0);
        if (key.typeId() != QMetaType::LongLong || (i > 0 && key.toLongLong() <= previous))
            return false;
        previous = key.toLongLong();
        if (i == 0)
            low = previous;
    }
    high = previous;
    return count > 0;
}

// The text valueText gives for column `c` of the row, as Qt's driver would have read it.
QString sqliteText(sqlite3_stmt* s, int c) {
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(s, c));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(s, c), 'g', 15);
    case SQLITE_BLOB:
        return QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c));
    default:
        return QString(static_cast<const QChar*>(sqlite3_column_text16(s, c)), qsizetype(sqlite3_column_bytes16(s, c) / sizeof(QChar)));
    }
}
}  // namespace

bool ColumnReader::readSqlite(qint64 first, qint64 count, std::vector<QString>& out, QString& error) {
    // Each row with its key (or its place in the array), whether its value is over the limit
    // (?1), and the value only when it is not.
    const QString table = conn_.quote(rs_.table());
    const QString col = table + u'.' + conn_.quote(rs_.fields()[size_t(field_)].name);
    const QString id = table + u'.' + rs_.identitySql();
    const QString tooLong = QStringLiteral("length(CAST(") + col + QStringLiteral(" AS BLOB)) > ?1");
    const QString values = tooLong + QStringLiteral(", CASE WHEN ") + tooLong + QStringLiteral(" THEN NULL ELSE ") + col
        + QStringLiteral(" END FROM ");
    const QString byArray = QStringLiteral("SELECT _tovexe_k.key, ") + values + QStringLiteral("json_each(?2) AS _tovexe_k JOIN ")
        + table + QStringLiteral(" ON ") + id + QStringLiteral(" = _tovexe_k.value");
    const QString byRange = QStringLiteral("SELECT ") + id + QStringLiteral(", ") + values + table + QStringLiteral(" WHERE ") + id
        + QStringLiteral(" BETWEEN ?2 AND ?3 ORDER BY ") + id;
    // A piece is one job on the database thread; the job owns its keys and its texts.
    struct Job {
        QString sql, keys, error;
        bool range = false;
        std::vector<qint64> expected;   // by range: the keys of the piece in order
        qint64 limit = 0, n = 0;
        std::vector<QString> texts;
        bool ok = false;
    };
    sqlite3* handle = conn_.sqliteHandle();
    out.clear();
    out.reserve(size_t(count));
    for (qint64 at = 0; at < count; at += kRowsPerRead) {
        auto job = std::make_shared<Job>();
        job->n = std::min(kRowsPerRead, count - at);
        job->limit = rs_.maxValueBytes();
        qint64 low = 0, high = 0;
        job->range = risingIntegers(rs_, first + at, job->n, low, high);
        if (job->range) {
            job->sql = byRange;
            for (qint64 i = 0; i < job->n; ++i)
                job->expected.push_back(rs_.rowIdentity(first + at + i).value(0).toLongLong());
        } else {
            job->sql = byArray;
            job->keys = keyArray(first + at, job->n);
        }
        const bool ran = conn_.backend().call([job, handle] {
            SqliteStatement st(handle, job->sql);
            const bool bound = st.bind(1, QVariant(job->limit))
                && (job->range ? st.bind(2, QVariant(job->expected.front())) && st.bind(3, QVariant(job->expected.back()))
                               : st.bind(2, QVariant(job->keys)));
            if (!bound) {
                job->error = st.error();
                return;
            }
            // By range the rows come in key order, among them rows added since the keys were
            // read, which are passed over; by array each row names its place.
            job->texts.assign(size_t(job->n), QString());
            std::vector<bool> found(job->range ? 0 : size_t(job->n), false);
            qint64 seen = 0;
            sqlite3_stmt* s = st.raw();
            while (st.next()) {
                qint64 i = 0;
                if (job->range) {
                    const qint64 key = sqlite3_column_int64(s, 0);
                    if (seen >= job->n || key != job->expected[size_t(seen)]) {
                        if (seen < job->n && key > job->expected[size_t(seen)])
                            break;   // the expected row is gone
                        continue;
                    }
                    i = seen;
                } else {
                    i = sqlite3_column_int64(s, 0);
                    if (i < 0 || i >= job->n || found[size_t(i)])
                        continue;
                    found[size_t(i)] = true;
                }
                if (sqlite3_column_int(s, 1) != 0) {
                    job->error = RecordSet::tooLargeText();
                    return;
                }
                job->texts[size_t(i)] = sqliteText(s, 2);
                ++seen;
            }
            if (!st.error().isEmpty()) {
                job->error = st.error();
                return;
            }
            if (seen < job->n) {
                job->error = QStringLiteral("None Record");   // a row went away since the keys were read
                return;
            }
            job->ok = true;
        }, error);
        if (!ran)
            return false;
        if (!job->ok) {
            error = job->error;
            return false;
        }
        for (QString& t : job->texts)
            out.push_back(std::move(t));
    }
    return true;
}

bool ColumnReader::readPostgres(qint64 first, qint64 count, std::vector<QString>& out, QString& error) {
    if (pgType_.isEmpty()) {
        if (rs_.identity().kind == DbIdentity::Kind::Ctid) {
            pgType_ = QStringLiteral("tid");
        } else {
            QSqlQuery q = conn_.newQuery();
            if (!conn_.exec(q, QStringLiteral("SELECT format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                                              "WHERE a.attrelid = CAST(CAST(? AS text) AS regclass) AND a.attname = ? "
                                              "AND NOT a.attisdropped"),
                            {conn_.quote(rs_.table()), rs_.identity().columns.front()}, error))
                return false;
            pgType_ = q.next() ? q.value(0).toString() : QStringLiteral("text");
        }
    }
    const QString table = conn_.quote(rs_.table());
    const QString ids = table + u'.' + rs_.identitySql();
    const QString array = QStringLiteral("CAST(? AS ") + pgType_ + QStringLiteral("[])");
    // The value limit is checked on the table's own columns, as for a page.
    const QString fitFrom = QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + ids + QStringLiteral(" = ANY(") + array + u')';
    const QString sql = QStringLiteral("SELECT _tovexe_k.n - 1, ") + table + u'.' + conn_.quote(rs_.fields()[size_t(field_)].name)
        + QStringLiteral(" FROM unnest(") + array + QStringLiteral(") WITH ORDINALITY AS _tovexe_k(id, n) JOIN ") + table
        + QStringLiteral(" ON ") + ids + QStringLiteral(" = _tovexe_k.id");
    out.assign(size_t(count), QString());
    QSqlQuery q = conn_.newQuery();
    for (qint64 at = 0; at < count; at += kRowsPerRead) {
        const qint64 n = std::min(kRowsPerRead, count - at);
        const QVariantList param{keyArray(first + at, n)};
        if (!rs_.valuesFit(fitFrom, param, error) || !conn_.exec(q, sql, param, error))
            return false;
        std::vector<bool> found(size_t(n), false);
        qint64 seen = 0;
        while (q.next()) {
            const qint64 i = q.value(0).toLongLong();
            if (i < 0 || i >= n || found[size_t(i)])
                continue;
            found[size_t(i)] = true;
            out[size_t(at + i)] = valueText(q.value(1));
            ++seen;
        }
        q.finish();
        if (seen < n) {
            error = QStringLiteral("None Record");   // a row went away since the keys were read
            return false;
        }
    }
    return true;
}
