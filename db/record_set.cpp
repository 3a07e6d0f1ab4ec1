// Keyset paging of a table: identities once, rows by pages.
#include "db/record_set.h"
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
bool isIntegerKey(const QVariant& v) {
    const int t = v.metaType().id();
    return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::UInt || t == QMetaType::ULongLong;
}
}  // namespace

QString RecordSet::whereFilter() const {
    return notNullField_.isEmpty() ? QString() : conn_->quote(notNullField_) + QStringLiteral(" IS NOT NULL");
}

bool RecordSet::open(DbConnection& conn, const QString& table, const QString& notNullField, QString& error) {
    close();
    conn_ = &conn;
    table_ = table;
    notNullField_ = notNullField;
    if (conn.quote(table).isNull() || (!notNullField.isEmpty() && conn.quote(notNullField).isNull())) {
        error = QStringLiteral("Name  Incorrect Character");
        close();
        return false;
    }
    if (!conn.fields(table, fields_, error) || !conn.identity(table, identity_, error) || !refresh(error)) {
        close();
        return false;
    }
    return true;
}

void RecordSet::close() {
    conn_ = nullptr;
    fields_.clear();
    identity_ = DbIdentity{};
    size_ = 0;
    intKeys_.clear();
    keys_.clear();
    stride_ = 0;
    pages_.clear();
}

namespace {
QString identityList(const DbConnection& c, const DbIdentity& id) {
    if (id.kind == DbIdentity::Kind::RowId)
        return QStringLiteral("rowid");
    if (id.kind == DbIdentity::Kind::Ctid)
        return QStringLiteral("ctid");
    QStringList q;
    for (const QString& col : id.columns)
        q << c.quote(col);
    return q.join(QStringLiteral(", "));
}
}  // namespace

bool RecordSet::refresh(QString& error) {
    pages_.clear();
    intKeys_.clear();
    keys_.clear();
    const QString where = whereFilter();
    const QString from = QStringLiteral(" FROM ") + conn_->quote(table_) + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    if (identity_.readOnly()) {
        qint64 n = 0;
        if (!conn_->count(table_, notNullField_, n, error))
            return false;
        size_ = n;
        return true;
    }
    const QString ids = identityList(*conn_, identity_);
    QSqlQuery q = conn_->newQuery();
    // ctid is read as text and bound back with a cast; the alias keeps ORDER BY on the tid itself.
    const QString select = identity_.kind == DbIdentity::Kind::Ctid ? QStringLiteral("CAST(ctid AS text) AS ctid_text") : ids;
    if (!conn_->exec(q, QStringLiteral("SELECT ") + select + from + QStringLiteral(" ORDER BY ") + ids, {}, error))
        return false;
    stride_ = int(identity_.columns.size());
    bool allInt = stride_ == 1 && identity_.kind != DbIdentity::Kind::Ctid;
    while (q.next()) {
        if (allInt) {
            const QVariant v = q.value(0);
            if (isIntegerKey(v)) {
                intKeys_.push_back(v.toLongLong());
                continue;
            }
            // A key that is not an integer after all: keep every key as a value.
            allInt = false;
            for (qint64 k : intKeys_)
                keys_.push_back(QVariant(k));
            intKeys_.clear();
        }
        for (int i = 0; i < stride_; ++i)
            keys_.push_back(q.value(i));
    }
    if (!allInt)
        intKeys_.clear();
    size_ = allInt ? qint64(intKeys_.size()) : qint64(keys_.size() / size_t(std::max(stride_, 1)));
    return true;
}

QVariantList RecordSet::rowIdentity(qint64 row) const {
    if (row < 0 || row >= size_ || identity_.readOnly())
        return {};
    if (!intKeys_.empty())
        return {QVariant(intKeys_[size_t(row)])};
    QVariantList out;
    for (int i = 0; i < stride_; ++i)
        out << keys_[size_t(row) * size_t(stride_) + size_t(i)];
    return out;
}

bool RecordSet::loadPage(qint64 first, QString& error) {
    Page page;
    page.first = first;
    const qint64 count = std::min<qint64>(kPageRows, size_ - first);
    QSqlQuery q = conn_->newQuery();
    const QString table = conn_->quote(table_);
    const QString filter = whereFilter();
    const bool paged = conn_->dialect() != SqlDialect::Odbc;   // LIMIT is known to SQLite and PostgreSQL
    if (identity_.readOnly()) {
        if (!paged) {
            error = QStringLiteral("Data   No Change File");
            return false;
        }
        QString sql = QStringLiteral("SELECT * FROM ") + table;
        if (!filter.isEmpty())
            sql += QStringLiteral(" WHERE ") + filter;
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        if (!conn_->exec(q, sql, {count, first}, error))
            return false;
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < int(fields_.size()); ++i)
                row << q.value(i);
            page.rows.push_back(std::move(row));
        }
    } else if (paged) {
        // Rows from the first row's identity on, in identity order.
        const QString ids = identityList(*conn_, identity_);
        const QVariantList start = rowIdentity(first);
        QStringList marks;
        for (qsizetype i = 0; i < start.size(); ++i)
            marks << (identity_.kind == DbIdentity::Kind::Ctid ? QStringLiteral("CAST(? AS tid)") : QStringLiteral("?"));
        const QString lhs = start.size() == 1 ? ids : u'(' + ids + u')';
        const QString rhs = start.size() == 1 ? marks.front() : u'(' + marks.join(QStringLiteral(", ")) + u')';
        QString sql = QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + lhs + QStringLiteral(" >= ") + rhs;
        if (!filter.isEmpty())
            sql += QStringLiteral(" AND ") + filter;
        sql += QStringLiteral(" ORDER BY ") + ids + QStringLiteral(" LIMIT ?");
        QVariantList values = start;
        values << count;
        if (!conn_->exec(q, sql, values, error))
            return false;
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < int(fields_.size()); ++i)
                row << q.value(i);
            page.rows.push_back(std::move(row));
        }
    } else {
        // Another ODBC source: one row per statement, by its key.
        QStringList conds;
        for (const QString& col : identity_.columns)
            conds << conn_->quote(col) + QStringLiteral(" = ?");
        const QString sql = QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
        for (qint64 r = first; r < first + count; ++r) {
            if (!conn_->exec(q, sql, rowIdentity(r), error))
                return false;
            QVariantList row;
            if (q.next())
                for (int i = 0; i < int(fields_.size()); ++i)
                    row << q.value(i);
            page.rows.push_back(std::move(row));
        }
    }
    pages_.push_front(std::move(page));
    while (pages_.size() > size_t(kCachedPages))
        pages_.pop_back();
    return true;
}

QVariant RecordSet::value(qint64 row, int field, QString* error) {
    if (!conn_ || row < 0 || row >= size_ || field < 0 || field >= int(fields_.size())) {
        if (error)
            *error = QStringLiteral("None Record");
        return QVariant();
    }
    const qint64 first = row - row % kPageRows;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].first == first) {
            if (i != 0)
                std::swap(pages_[0], pages_[i]);
            const auto& rows = pages_[0].rows;
            const size_t at = size_t(row - first);
            if (at < rows.size() && field < int(rows[at].size()))
                return rows[at][field];
            if (error)
                *error = QStringLiteral("None Record");   // the row went away since the keys were read
            return QVariant();
        }
    }
    QString e;
    if (!loadPage(first, e)) {
        if (error)
            *error = e;
        return QVariant();
    }
    return value(row, field, error);
}
