// Keyed writes by record identity: batched updates, inserts, a generated series, deletes.
#include "db/record_writer.h"
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <algorithm>
#include <map>

namespace {
const QString kComma = QStringLiteral(", ");

// A text key for an identity, to find the cells of one record.
QString identityKey(const QVariantList& id) {
    QString k;
    for (const QVariant& v : id) {
        k += QString::number(v.metaType().id()) + u':' + v.toString();
        k += QChar(0x1f);
    }
    return k;
}

QString paren(const QStringList& items) { return u'(' + items.join(kComma) + u')'; }
}  // namespace

bool dbTransaction(DbConnection& conn, const std::function<bool(QString& error)>& body, QString& error) {
    QSqlDatabase db = conn.database();
    if (!db.transaction()) {
        error = conn.lastError();
        if (error.trimmed().isEmpty())
            error = QStringLiteral("Transaction  No Start");
        return false;
    }
    if (!body(error)) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        error = conn.lastError();
        if (error.trimmed().isEmpty())
            error = QStringLiteral("Transaction  No Commit");
        db.rollback();
        return false;
    }
    return true;
}

RecordWriter::RecordWriter(DbConnection& conn, QString table, DbIdentity identity)
    : conn_(conn), table_(std::move(table)), quotedTable_(conn.quote(table_)), identity_(std::move(identity)) {}

bool RecordWriter::columnTypes(QString& error) {
    if (typesRead_ || conn_.dialect() != SqlDialect::PostgreSQL)
        return true;
    QSqlQuery q = conn_.newQuery();
    if (!conn_.exec(q, QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                                      "WHERE a.attrelid = CAST(CAST(? AS text) AS regclass) AND a.attnum > 0 "
                                      "AND NOT a.attisdropped"),
                    {quotedTable_}, error))
        return false;
    while (q.next())
        types_.emplace_back(q.value(0).toString(), q.value(1).toString());
    typesRead_ = true;
    return true;
}

QString RecordWriter::columnType(const QString& column) const {
    if (conn_.dialect() != SqlDialect::PostgreSQL)
        return QString();
    if (identity_.kind == DbIdentity::Kind::Ctid && column == u"ctid")
        return QStringLiteral("tid");
    for (const auto& [name, type] : types_)
        if (name == column)
            return type;
    return QString();
}

QString RecordWriter::mark(const QString& column) const {
    const QString type = columnType(column);
    return type.isEmpty() ? QStringLiteral("?") : QStringLiteral("CAST(? AS ") + type + u')';
}

QString RecordWriter::identityColumn(int i) const {
    switch (identity_.kind) {
    case DbIdentity::Kind::RowId: return quotedTable_ + QStringLiteral(".rowid");
    case DbIdentity::Kind::Ctid: return quotedTable_ + QStringLiteral(".ctid");
    default: return quotedTable_ + u'.' + conn_.quote(identity_.columns.value(i));
    }
}

QString RecordWriter::identityReturning() const {
    if (conn_.dialect() == SqlDialect::Odbc)
        return QString();
    if (identity_.kind == DbIdentity::Kind::Ctid)
        return QStringLiteral(" RETURNING CAST(ctid AS text)");
    if (identity_.kind == DbIdentity::Kind::RowId)
        return QStringLiteral(" RETURNING rowid");
    QStringList cols;
    for (const QString& c : identity_.columns)
        cols << conn_.quote(c);
    return QStringLiteral(" RETURNING ") + cols.join(kComma);
}

bool RecordWriter::finish(RecordChange& change, QString& error) {
    change.table = table_;
    return !hook_ || hook_(conn_, change, error);
}

bool RecordWriter::updateBatch(const QStringList& fields, const std::vector<std::pair<QVariantList, QVariantList>>& rows,
                               RecordChange& change, QString& error) {
    const int keys = int(identity_.columns.size());
    const int perRow = keys + int(fields.size());
    const bool ctid = identity_.kind == DbIdentity::Kind::Ctid;
    QStringList sets;
    for (qsizetype f = 0; f < fields.size(); ++f)
        sets << conn_.quote(fields[f]) + QStringLiteral(" = _tovexe_v.c") + QString::number(f);
    QStringList rowMarks;
    for (int k = 0; k < keys; ++k)
        rowMarks << mark(identity_.columns[k]);
    for (const QString& f : fields)
        rowMarks << mark(f);
    const QString rowText = paren(rowMarks);

    if (conn_.dialect() == SqlDialect::Odbc) {
        // Another ODBC source: one bound statement per record.
        QStringList conds;
        for (int k = 0; k < keys; ++k)
            conds << conn_.quote(identity_.columns[k]) + QStringLiteral(" = ?");
        QStringList plain;
        for (const QString& f : fields)
            plain << conn_.quote(f) + QStringLiteral(" = ?");
        const QString sql = QStringLiteral("UPDATE ") + quotedTable_ + QStringLiteral(" SET ") + plain.join(kComma)
            + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
        QSqlQuery q = conn_.newQuery();
        for (const auto& [id, values] : rows) {
            if (!conn_.exec(q, sql, values + id, error))
                return false;
            change.identities.push_back(id);
        }
        return true;
    }

    QStringList names;
    for (int k = 0; k < keys; ++k)
        names << QStringLiteral("k") + QString::number(k);
    for (qsizetype f = 0; f < fields.size(); ++f)
        names << QStringLiteral("c") + QString::number(f);
    QStringList conds;
    for (int k = 0; k < keys; ++k)
        conds << identityColumn(k) + QStringLiteral(" = _tovexe_v.k") + QString::number(k);
    const size_t chunk = size_t(std::max(1, maxParams() / std::max(1, perRow)));
    QSqlQuery q = conn_.newQuery();
    for (size_t at = 0; at < rows.size(); at += chunk) {
        const size_t n = std::min(chunk, rows.size() - at);
        QStringList tuples;
        QVariantList values;
        for (size_t i = 0; i < n; ++i) {
            tuples << rowText;
            values << rows[at + i].first << rows[at + i].second;
        }
        // SQLite names a VALUES list's columns only through a WITH clause; psqlODBC would take a
        // statement starting with WITH for a query and wrap it in a cursor.
        const QString list = QStringLiteral("(VALUES ") + tuples.join(kComma) + u')';
        QString sql = conn_.dialect() == SqlDialect::SQLite
            ? QStringLiteral("WITH _tovexe_v") + paren(names) + QStringLiteral(" AS ") + list + QStringLiteral(" UPDATE ")
                  + quotedTable_ + QStringLiteral(" SET ") + sets.join(kComma) + QStringLiteral(" FROM _tovexe_v WHERE ")
                  + conds.join(QStringLiteral(" AND "))
            : QStringLiteral("UPDATE ") + quotedTable_ + QStringLiteral(" SET ") + sets.join(kComma) + QStringLiteral(" FROM ")
                  + list + QStringLiteral(" AS _tovexe_v") + paren(names) + QStringLiteral(" WHERE ")
                  + conds.join(QStringLiteral(" AND "));
        if (ctid)
            sql += QStringLiteral(" RETURNING CAST(") + quotedTable_ + QStringLiteral(".ctid AS text)");
        if (!conn_.exec(q, sql, values, error))
            return false;
        if (ctid) {
            while (q.next())
                change.identities.push_back({q.value(0)});
        } else {
            for (size_t i = 0; i < n; ++i)
                change.identities.push_back(rows[at + i].first);
        }
    }
    return true;
}

bool RecordWriter::writable(QString& error) const {
    if (!identity_.readOnly())
        return true;
    error = QStringLiteral("Data   No Change File");
    return false;
}

bool RecordWriter::update(const std::vector<Cell>& cells, QString& error) {
    if (!writable(error) || !columnTypes(error))
        return false;
    // The records in order of their first cell, each with its fields and values.
    struct Rec {
        QVariantList identity;
        std::map<QString, QVariant> values;
    };
    std::vector<Rec> recs;
    QHash<QString, size_t> at;
    for (const Cell& c : cells) {
        const QString key = identityKey(c.identity);
        auto it = at.find(key);
        if (it == at.end()) {
            it = at.insert(key, recs.size());
            recs.push_back({c.identity, {}});
        }
        recs[*it].values[c.field] = c.value;
    }
    // One batch per set of fields: a pasted rectangle is a single batch.
    std::map<QStringList, std::vector<std::pair<QVariantList, QVariantList>>> batches;
    std::vector<QStringList> order;
    for (const Rec& r : recs) {
        QStringList fields;
        QVariantList values;
        for (const auto& [f, v] : r.values) {
            fields << f;
            values << v;
        }
        auto [it, added] = batches.try_emplace(fields);
        if (added)
            order.push_back(fields);
        it->second.emplace_back(r.identity, values);
    }
    RecordChange change;
    change.kind = RecordChange::Kind::Update;
    const bool ok = dbTransaction(conn_, [&](QString& e) {
        for (const QStringList& fields : order) {
            for (const QString& f : fields)
                if (!change.fields.contains(f))
                    change.fields << f;
            if (!updateBatch(fields, batches[fields], change, e))
                return false;
        }
        return finish(change, e);
    }, error);
    if (ok)
        last_ = std::move(change);
    return ok;
}

bool RecordWriter::insert(const QStringList& fields, const std::vector<QVariantList>& rows, QString& error) {
    if (!writable(error) || !columnTypes(error))
        return false;
    QStringList cols, marks;
    for (const QString& f : fields) {
        cols << conn_.quote(f);
        marks << mark(f);
    }
    const QString head = QStringLiteral("INSERT INTO ") + quotedTable_;
    const QString returning = identityReturning();
    RecordChange change;
    change.kind = RecordChange::Kind::Insert;
    change.fields = fields;
    const bool ok = dbTransaction(conn_, [&](QString& e) {
        QSqlQuery q = conn_.newQuery();
        if (fields.isEmpty()) {
            for (size_t i = 0; i < rows.size(); ++i) {
                if (!conn_.exec(q, head + QStringLiteral(" DEFAULT VALUES") + returning, {}, e))
                    return false;
                while (q.next())
                    change.identities.push_back({q.value(0)});
            }
            return finish(change, e);
        }
        const size_t chunk = size_t(std::max<qsizetype>(1, maxParams() / fields.size()));
        const QString tuple = paren(marks);
        for (size_t at = 0; at < rows.size(); at += chunk) {
            const size_t n = std::min(chunk, rows.size() - at);
            QStringList tuples;
            QVariantList values;
            for (size_t i = 0; i < n; ++i) {
                tuples << tuple;
                for (qsizetype f = 0; f < fields.size(); ++f)
                    values << rows[at + i].value(f);
            }
            if (!conn_.exec(q, head + u' ' + paren(cols) + QStringLiteral(" VALUES ") + tuples.join(kComma) + returning,
                            values, e))
                return false;
            while (q.next()) {
                QVariantList id;
                for (int k = 0; k < std::max<qsizetype>(1, identity_.columns.size()); ++k)
                    id << q.value(k);
                change.identities.push_back(id);
            }
        }
        return finish(change, e);
    }, error);
    if (ok)
        last_ = std::move(change);
    return ok;
}

bool RecordWriter::insertSeries(const QString& field, qint64 first, qint64 count, bool asText, QString& error) {
    if (!writable(error))
        return false;
    if (count <= 0)
        return true;
    const QString col = conn_.quote(field);
    const qint64 last = first + (count - 1);
    RecordChange change;
    change.kind = RecordChange::Kind::Insert;
    change.fields = {field};
    QString sql;
    QVariantList values{QVariant(first), QVariant(last)};
    if (conn_.dialect() == SqlDialect::SQLite) {
        sql = QStringLiteral("WITH RECURSIVE s(n) AS (SELECT CAST(? AS INTEGER) UNION ALL SELECT n + 1 FROM s WHERE n < ?) "
                             "INSERT INTO ") + quotedTable_ + u'(' + col + QStringLiteral(") SELECT ")
            + (asText ? QStringLiteral("CAST(n AS TEXT)") : QStringLiteral("n")) + QStringLiteral(" FROM s");
    } else if (conn_.dialect() == SqlDialect::PostgreSQL) {
        sql = QStringLiteral("INSERT INTO ") + quotedTable_ + u'(' + col + QStringLiteral(") SELECT ")
            + (asText ? QStringLiteral("CAST(n AS text)") : QStringLiteral("n"))
            + QStringLiteral(" FROM generate_series(CAST(? AS bigint), CAST(? AS bigint)) AS s(n)");
    } else {
        // Another ODBC source: bound inserts in one transaction.
        std::vector<QVariantList> rows;
        rows.reserve(size_t(std::min<qint64>(count, 1 << 20)));
        for (qint64 i = 0; i < count; ++i)
            rows.push_back({asText ? QVariant(QString::number(first + i)) : QVariant(first + i)});
        return insert({field}, rows, error);
    }
    const bool ok = dbTransaction(conn_, [&](QString& e) {
        QSqlQuery q = conn_.newQuery();
        return conn_.exec(q, sql, values, e) && finish(change, e);
    }, error);
    if (ok)
        last_ = std::move(change);
    return ok;
}

bool RecordWriter::remove(const std::vector<QVariantList>& identities, QString& error) {
    if (!writable(error) || !columnTypes(error))
        return false;
    const int keys = int(identity_.columns.size());
    RecordChange change;
    change.kind = RecordChange::Kind::Delete;
    const bool ok = dbTransaction(conn_, [&](QString& e) {
        QSqlQuery q = conn_.newQuery();
        if (conn_.dialect() == SqlDialect::Odbc) {
            QStringList conds;
            for (int k = 0; k < keys; ++k)
                conds << conn_.quote(identity_.columns[k]) + QStringLiteral(" = ?");
            const QString sql = QStringLiteral("DELETE FROM ") + quotedTable_ + QStringLiteral(" WHERE ")
                + conds.join(QStringLiteral(" AND "));
            for (const QVariantList& id : identities) {
                if (!conn_.exec(q, sql, id, e))
                    return false;
                change.identities.push_back(id);
            }
            return finish(change, e);
        }
        if (conn_.dialect() == SqlDialect::PostgreSQL && keys == 1) {
            // One key column: the keys go as one array parameter per statement.
            const QString type = columnType(identity_.columns.front());
            const QString sql = QStringLiteral("DELETE FROM ") + quotedTable_ + QStringLiteral(" WHERE ") + identityColumn(0)
                + QStringLiteral(" = ANY(CAST(? AS ") + (type.isEmpty() ? QStringLiteral("text") : type) + QStringLiteral("[]))");
            constexpr size_t kArrayChunk = 50000;
            for (size_t at = 0; at < identities.size(); at += kArrayChunk) {
                const size_t n = std::min(kArrayChunk, identities.size() - at);
                QString array = QStringLiteral("{");
                for (size_t i = 0; i < n; ++i) {
                    QString v = identities[at + i].value(0).toString();
                    v.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
                    array += (i ? QStringLiteral(",\"") : QStringLiteral("\"")) + v + u'"';
                }
                array += u'}';
                if (!conn_.exec(q, sql, {array}, e))
                    return false;
                for (size_t i = 0; i < n; ++i)
                    change.identities.push_back(identities[at + i]);
            }
            return finish(change, e);
        }
        if (conn_.dialect() == SqlDialect::SQLite && keys == 1) {
            // SQLite: the keys as one JSON array parameter per statement.
            const QString sql = QStringLiteral("DELETE FROM ") + quotedTable_ + QStringLiteral(" WHERE ") + identityColumn(0)
                + QStringLiteral(" IN (SELECT value FROM json_each(?))");
            constexpr size_t kArrayChunk = 50000;
            for (size_t at = 0; at < identities.size(); at += kArrayChunk) {
                const size_t n = std::min(kArrayChunk, identities.size() - at);
                QJsonArray array;
                for (size_t i = 0; i < n; ++i)
                    array.append(QJsonValue::fromVariant(identities[at + i].value(0)));
                if (!conn_.exec(q, sql, {QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact))}, e))
                    return false;
                for (size_t i = 0; i < n; ++i)
                    change.identities.push_back(identities[at + i]);
            }
            return finish(change, e);
        }
        QStringList cols, marks;
        for (int k = 0; k < keys; ++k) {
            cols << identityColumn(k);
            marks << mark(identity_.columns[k]);
        }
        const QString lhs = keys == 1 ? cols.front() : paren(cols);
        const QString tuple = keys == 1 ? marks.front() : paren(marks);
        const size_t chunk = size_t(std::max(1, maxParams() / std::max(1, keys)));
        for (size_t at = 0; at < identities.size(); at += chunk) {
            const size_t n = std::min(chunk, identities.size() - at);
            QStringList tuples;
            QVariantList values;
            for (size_t i = 0; i < n; ++i) {
                tuples << tuple;
                values << identities[at + i];
            }
            const QString list = keys == 1 ? paren(tuples) : QStringLiteral("(VALUES ") + tuples.join(kComma) + u')';
            if (!conn_.exec(q, QStringLiteral("DELETE FROM ") + quotedTable_ + QStringLiteral(" WHERE ") + lhs
                                   + QStringLiteral(" IN ") + list, values, e))
                return false;
            for (size_t i = 0; i < n; ++i)
                change.identities.push_back(identities[at + i]);
        }
        return finish(change, e);
    }, error);
    if (ok)
        last_ = std::move(change);
    return ok;
}
