// Keyset paging of a table: identities once, rows by pages.
#include "db/record_set.h"
#include "db/db_thread.h"
#include "db/field_types.h"
#include <QSqlQuery>
#include <QHash>
#include <algorithm>
#include <unordered_map>
#include <QSqlRecord>

namespace {
// Shows a table as numbered rows without holding them all in memory. start reads the fields and
// the identity, and refresh reads the identity values of the rows in order, so that a row number
// stands for a key. value looks for the row's page and has loadPage fetch it when it is not
// cached. A table without an identity is only counted and is paged by offset. Results given to
// openRows or openResult need no identities and are addressed by position. The open calls begin
// with close, which drops the filter, order, keys and pages.
bool isIntegerKey(const QVariant& v) {
    const int t = v.metaType().id();
    return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::UInt || t == QMetaType::ULongLong;
}
}  // namespace

namespace {
// The same list serves for selecting, comparing and sorting, so key values come in the order of
// id.columns everywhere.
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

// One text per identity, to find a fetched row's position again.
QString keyText(const QVariantList& key) {
    QStringList parts;
    for (const QVariant& v : key)
        parts << v.toString();
    // The separator keeps keys of several columns apart: without it ("a", "bc") and ("ab", "c")
    // would give the same text.
    return parts.join(QChar(0x1F));
}
}  // namespace

// The parentheses keep an OR in the caller's condition together: "x" IS NOT NULL AND (a = 1 OR b =
// 2). The marks in the result belong to filterValues_; the IS NOT NULL part has none.
QString RecordSet::whereFilter() const {
    const QString notNull = notNullField_.isEmpty() ? QString() : conn_->quote(notNullField_) + QStringLiteral(" IS NOT NULL");
    if (filter_.isEmpty())
        return notNull;
    return notNull.isEmpty() ? u'(' + filter_ + u')' : notNull + QStringLiteral(" AND (") + filter_ + u')';
}

// The caller's condition alone, without the IS NOT NULL part that whereFilter adds.
QString RecordSet::filterSql() const { return filter_; }

bool RecordSet::open(DbConnection& conn, const QString& table, const QString& notNullField, QString& error) {
    close();
    return start(conn, table, notNullField, error);
}

bool RecordSet::openWhere(DbConnection& conn, const QString& table, const QString& where, const QVariantList& values,
                          QString& error) {
    // close clears the filter, so the new one is set after it, and before start, whose refresh
    // already uses it.
    close();
    filter_ = where;
    filterValues_ = values;
    return start(conn, table, QString(), error);
}

void RecordSet::openRows(DbConnection& conn, std::vector<DbField> fields, std::vector<QVariantList> rows) {
    close();
    conn_ = &conn;
    fields_ = std::move(fields);
    rows_ = std::move(rows);
    // An empty table_ together with fromRows_ tells value that the rows are in memory.
    table_.clear();
    fromRows_ = true;
    size_ = qint64(rows_.size());
}

// The scratch table must number its rows by rowid from 1 to `rows`, because pages are fetched by
// that number.
void RecordSet::openResult(DbConnection& scratch, const QString& table, std::vector<DbField> fields, qint64 rows) {
    close();
    conn_ = &scratch;
    table_ = table;
    fields_ = std::move(fields);
    fromRows_ = true;
    size_ = rows;
}

bool RecordSet::setOrder(const QString& orderBy, QString& error) {
    if (!conn_ || fromRows_) {
        error = QStringLiteral("DataBase  No Open");
        return false;
    }
    const QString before = order_;
    order_ = orderBy;
    if (!refresh(error)) {
        // The failed refresh has already dropped the old keys, so they are read again in the
        // former order. The caller gets the first error; that of the second reading is dropped.
        order_ = before;
        QString again;
        refresh(again);
        return false;
    }
    return true;
}

// positions[k] is the stored row shown at place k, and an empty list brings back the stored order.
// A list of another length is ignored without a report. Cached pages stay usable because they are
// kept by stored position; the entries themselves are not checked and must lie between 0 and size_
// - 1.
void RecordSet::setRowOrder(std::vector<qint64> positions) {
    if (fromRows_ && (positions.empty() || qint64(positions.size()) == size_))
        rowOrder_ = std::move(positions);
}

// Works out a sort without applying it: out[k] becomes the present row number of the row that
// would come k-th. The record set itself stays as it is.
bool RecordSet::orderedPositions(const QString& orderBy, std::vector<qint64>& out, QString& error) {
    out.clear();
    if (!conn_ || fromRows_ || identity_.readOnly()) {
        error = QStringLiteral("Data   No Change File");
        return false;
    }
    const QString ids = identityList(*conn_, identity_);
    const QString where = whereFilter();
    const bool ctid = identity_.kind == DbIdentity::Kind::Ctid;
    QString sql = QStringLiteral("SELECT ") + (ctid ? QStringLiteral("CAST(ctid AS text)") : ids) + QStringLiteral(" FROM ")
        + conn_->quote(table_);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // The identity as last sort term gives rows with equal values a fixed order.
    sql += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? ids : orderBy + QStringLiteral(", ") + ids);
    QSqlQuery q = conn_->newQuery();
    if (!conn_->exec(q, sql, filterValues_, error))
        return false;
    out.reserve(size_t(size_));
    if (!intKeys_.empty() && order_.isEmpty()) {
        // Identity order: the keys are ascending. The ordered keys, sorted again with their
        // ranks, meet the record set's keys in one merge.
        std::vector<std::pair<qint64, qint64>> ranked;
        ranked.reserve(size_t(size_));
        while (q.next())
            ranked.emplace_back(q.value(0).toLongLong(), qint64(ranked.size()));
        // With intKeys_ 10, 20, 30 and a query that returns 30, 10, 20, the sorted pairs are (10,
        // 1), (20, 2), (30, 0), and the merge makes `out` 2, 0, 1.
        std::sort(ranked.begin(), ranked.end());
        out.assign(ranked.size(), -1);
        size_t at = 0;
        for (const auto& [key, rank] : ranked) {
            while (at < intKeys_.size() && intKeys_[at] < key)
                ++at;
            if (at < intKeys_.size() && intKeys_[at] == key)
                out[size_t(rank)] = qint64(at);
        }
        // Ranks still at -1 belong to keys that the record set does not know.
        out.erase(std::remove(out.begin(), out.end(), qint64(-1)), out.end());
    } else if (!intKeys_.empty()) {
        // With an order set, intKeys_ follow that order and are not ascending, so a lookup table
        // replaces the merge.
        std::unordered_map<qint64, qint64> at;
        at.reserve(intKeys_.size());
        for (size_t i = 0; i < intKeys_.size(); ++i)
            at.emplace(intKeys_[i], qint64(i));
        while (q.next()) {
            const auto it = at.find(q.value(0).toLongLong());
            if (it != at.end())
                out.push_back(it->second);
        }
    } else {
        QHash<QString, qint64> at;
        for (qint64 r = 0; r < size_; ++r)
            at.insert(keyText(rowIdentity(r)), r);
        while (q.next()) {
            QVariantList key;
            for (int i = 0; i < stride_; ++i)
                key << q.value(i);
            const auto it = at.constFind(keyText(key));
            if (it != at.constEnd())
                out.push_back(*it);
        }
    }
    // next() gives false at the end as well as on an error, so a broken reading shows only here.
    if (DbConnection::readFailed(q, error)) {
        out.clear();
        return false;
    }
    // Unknown keys were left out above, so a row added since does not count, while a vanished one
    // makes the list shorter: 99 positions for 100 rows.
    if (qint64(out.size()) != size_) {
        // Rows came or went since the identities were read.
        error = QStringLiteral("None Record");
        out.clear();
        return false;
    }
    return true;
}

bool RecordSet::start(DbConnection& conn, const QString& table, const QString& notNullField, QString& error) {
    conn_ = &conn;
    table_ = table;
    notNullField_ = notNullField;
    // quote gives a null text for a name it refuses; this is tested before the name enters a
    // statement.
    if (conn.quote(table).isNull() || (!notNullField.isEmpty() && conn.quote(notNullField).isNull())) {
        error = QStringLiteral("Name  Incorrect Character");
        close();
        return false;
    }
    // The order matters: refresh builds its statement from identity_. A failure at one of the
    // three steps closes the record set, so it is never left half open.
    if (!conn.fields(table, fields_, error) || !conn.identity(table, identity_, error) || !refresh(error)) {
        close();
        return false;
    }
    return true;
}

// A null conn_ is what value, setOrder and orderedPositions take as closed. table_ and
// notNullField_ keep their old texts until the next open sets what it needs.
void RecordSet::close() {
    conn_ = nullptr;
    filter_.clear();
    filterValues_.clear();
    order_.clear();
    fromRows_ = false;
    rows_.clear();
    rowOrder_.clear();
    fields_.clear();
    identity_ = DbIdentity{};
    size_ = 0;
    intKeys_.clear();
    keys_.clear();
    stride_ = 0;
    pages_.clear();
}


bool RecordSet::busy() const { return conn_ && conn_->busy(); }

QString RecordSet::identitySql() const { return conn_ ? identityList(*conn_, identity_) : QString(); }

// Needs conn_ to be set unless the rows were handed in, in which case there is nothing to read
// again. The cached pages go first because their row numbers refer to the old key list.
bool RecordSet::refresh(QString& error) {
    if (fromRows_)
        return true;
    pages_.clear();
    intKeys_.clear();
    keys_.clear();
    const QString where = whereFilter();
    const QString from = QStringLiteral(" FROM ") + conn_->quote(table_) + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    // Without an identity there are no keys to keep, so only the number of rows is read.
    if (identity_.readOnly()) {
        QSqlQuery q = conn_->newQuery();
        if (!conn_->exec(q, QStringLiteral("SELECT COUNT(*)") + from, filterValues_, error))
            return false;
        size_ = q.next() ? q.value(0).toLongLong() : 0;
        return true;
    }
    const QString ids = identityList(*conn_, identity_);
    QSqlQuery q = conn_->newQuery();
    // ctid is read as text and bound back with a cast; the alias keeps ORDER BY on the tid itself.
    const QString select = identity_.kind == DbIdentity::Kind::Ctid ? QStringLiteral("CAST(ctid AS text) AS ctid_text") : ids;
    const QString order = order_.isEmpty() ? ids : order_ + QStringLiteral(", ") + ids;
    if (!conn_->exec(q, QStringLiteral("SELECT ") + select + from + QStringLiteral(" ORDER BY ") + order, filterValues_, error))
        return false;
    // identity_.columns must have an entry for rowid and ctid too; with none, no key would be kept
    // and the record set would be empty.
    stride_ = int(identity_.columns.size());
    // Single integer keys are kept as plain 64-bit numbers instead of QVariants, which saves
    // memory in large tables.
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
            // The integers read so far move over in their order: after 1 and 2, a key "A3" leaves
            // keys_ as 1, 2, "A3", and later rows go straight to keys_.
            for (qint64 k : intKeys_)
                keys_.push_back(QVariant(k));
            intKeys_.clear();
        }
        for (int i = 0; i < stride_; ++i)
            keys_.push_back(q.value(i));
    }
    if (DbConnection::readFailed(q, error)) {
        intKeys_.clear();
        keys_.clear();
        size_ = 0;
        return false;
    }
    if (!allInt)
        intKeys_.clear();
    // keys_ holds the key values of all rows end to end, so 6 values with a stride of 2 are 3
    // rows. The max avoids a division by zero.
    size_ = allInt ? qint64(intKeys_.size()) : qint64(keys_.size() / size_t(std::max(stride_, 1)));
    return true;
}

// With a stride of 2, row 3 has its key in keys_[6] and keys_[7]. A row out of range, or a table
// without an identity, gives an empty list.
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

// Asks the database whether a value of the page is longer than maxValueBytes_ before the page is
// fetched, so an oversized value is never transferred. `from` has to carry the same conditions and
// limit as the page's own statement.
bool RecordSet::valuesFit(const QString& from, const QVariantList& values, QString& error) {
    // The byte length of every value that can be long, measured by the source itself.
    QStringList lengths;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const DbField& f = fields_[i];
        const int t = f.type;
        // Values of these types are short by nature and need no measuring; if all fields are of
        // this kind, no query is run.
        const bool numeric = t == fieldtype::SmallInt || t == fieldtype::Integer || t == fieldtype::Single || t == fieldtype::Double
            || t == fieldtype::Currency || t == fieldtype::Boolean || t == fieldtype::TinyInt || t == fieldtype::UnsignedTinyInt
            || t == fieldtype::BigInt || t == fieldtype::Date || t == fieldtype::DBDate || t == fieldtype::DBTime
            || t == fieldtype::DBTimeStamp || t == fieldtype::Numeric || t == fieldtype::Guid;
        if (numeric)
            continue;
        // A streamed result's scratch table names its columns c0, c1, ...
        const QString col = conn_->quote(fromRows_ ? QStringLiteral("c") + QString::number(i) : f.name);
        // In SQLite length() counts characters for a text but bytes for a BLOB, hence the cast.
        // coalesce is needed because one null would make SQLite's max() null and hide the other
        // lengths.
        lengths << (conn_->dialect() == SqlDialect::SQLite ? QStringLiteral("coalesce(length(CAST(") + col + QStringLiteral(" AS BLOB)), 0)")
                                                           : QStringLiteral("coalesce(octet_length(") + col + QStringLiteral("), 0)"));
    }
    if (lengths.isEmpty())
        return true;
    // A single column is used bare, since max() with one argument is an aggregate in SQLite.
    const QString longest = lengths.size() == 1 ? lengths.front()
        : (conn_->dialect() == SqlDialect::SQLite ? QStringLiteral("max(") : QStringLiteral("GREATEST(")) + lengths.join(QStringLiteral(", ")) + u')';
    QSqlQuery q = conn_->newQuery();
    // The limit is bound last because its mark stands after those inside `from`.
    QVariantList bound = values;
    bound << maxValueBytes_;
    if (!conn_->exec(q, QStringLiteral("SELECT 1 FROM (SELECT ") + longest + QStringLiteral(" AS n") + from
                             + QStringLiteral(") AS page WHERE n > ? LIMIT 1"), bound, error))
        return false;
    if (q.next()) {
        error = tooLargeText();
        return false;
    }
    return true;
}

// `first` must be a multiple of kPageRows, as value computes it, or the page would not be found
// again. Which statement is used depends on the source, the identity and whether an order or
// filter is set.
bool RecordSet::loadPage(qint64 first, QString& error) {
    Page page;
    page.first = first;
    // The last page may be shorter: were kPageRows 100 and size_ 250, the page at 200 would get 50
    // rows.
    const qint64 count = std::min<qint64>(kPageRows, size_ - first);
    QSqlQuery q = conn_->newQuery();
    const QString table = conn_->quote(table_);
    const QString filter = whereFilter();
    const bool paged = conn_->dialect() != SqlDialect::Odbc;   // LIMIT is known to SQLite and PostgreSQL
    if (fromRows_) {
        if (!loadResultPage(page, first, count, error))
            return false;
    } else if (identity_.readOnly()) {
        // Without an identity and without LIMIT there is no way to address a page, so it is
        // refused.
        if (!paged) {
            error = QStringLiteral("Data   No Change File");
            return false;
        }
        QString from = QStringLiteral(" FROM ") + table;
        if (!filter.isEmpty())
            from += QStringLiteral(" WHERE ") + filter;
        if (!order_.isEmpty())
            from += QStringLiteral(" ORDER BY ") + order_;
        from += QStringLiteral(" LIMIT ? OFFSET ?");
        QVariantList values = filterValues_;
        // The values follow the marks in the text: filter, then LIMIT, then OFFSET.
        values << count << first;
        if (!valuesFit(from, values, error) || !conn_->exec(q, QStringLiteral("SELECT *") + from, values, error))
            return false;
        while (q.next())
            page.rows.push_back(DbConnection::rowValues(q, int(fields_.size())));
        if (DbConnection::readFailed(q, error))
            return false;
    } else if (paged && (!order_.isEmpty() || !filter_.isEmpty())) {
        // Sorted or searched: the page's rows by their identities, the condition is not
        // evaluated again.
        if (!loadPageByKeys(page, first, count, error))
            return false;
    } else if (paged) {
        // Rows from the first row's identity on, in identity order.
        const QString ids = identityList(*conn_, identity_);
        // Starting at a known key spares the database from counting past all earlier rows, as
        // OFFSET would. Keys of several columns are compared as a row: from (1, 5) on, both (1, 7)
        // and (2, 1) follow.
        const QVariantList start = rowIdentity(first);
        QStringList marks;
        for (qsizetype i = 0; i < start.size(); ++i)
            marks << (identity_.kind == DbIdentity::Kind::Ctid ? QStringLiteral("CAST(? AS tid)") : QStringLiteral("?"));
        const QString lhs = start.size() == 1 ? ids : u'(' + ids + u')';
        const QString rhs = start.size() == 1 ? marks.front() : u'(' + marks.join(QStringLiteral(", ")) + u')';
        QString from = QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + lhs + QStringLiteral(" >= ") + rhs;
        // filter_ is empty in this branch, so what is added is at most the IS NOT NULL condition,
        // which needs no parentheses.
        if (!filter.isEmpty())
            from += QStringLiteral(" AND ") + filter;
        from += QStringLiteral(" ORDER BY ") + ids + QStringLiteral(" LIMIT ?");
        QVariantList values = start;
        values << filterValues_ << count;
        if (!valuesFit(from, values, error) || !conn_->exec(q, QStringLiteral("SELECT *") + from, values, error))
            return false;
        while (q.next())
            page.rows.push_back(DbConnection::rowValues(q, int(fields_.size())));
        if (DbConnection::readFailed(q, error))
            return false;
    } else {
        // Another ODBC source: one row per statement, by its key.
        QStringList conds;
        for (const QString& col : identity_.columns)
            conds << conn_->quote(col) + QStringLiteral(" = ?");
        const QString sql = QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
        for (qint64 r = first; r < first + count; ++r) {
            if (!conn_->exec(q, sql, rowIdentity(r), error))
                return false;
            // A row that has gone leaves an empty list in its place, so the rows after it keep
            // their positions in the page.
            page.rows.push_back(q.next() ? DbConnection::rowValues(q, int(fields_.size())) : QVariantList());
        }
    }
    // The new page goes to the front, where value expects it, and the cache gives up pages from
    // the back.
    pages_.push_front(std::move(page));
    while (pages_.size() > size_t(kCachedPages))
        pages_.pop_back();
    return true;
}

// A page of a streamed query result: its rows by row number (rowid = position + 1).
bool RecordSet::loadResultPage(Page& page, qint64 first, qint64 count, QString& error) {
    const QString from = QStringLiteral(" FROM ") + conn_->quote(table_) + QStringLiteral(" WHERE rowid BETWEEN ? AND ?");
    // BETWEEN includes both ends: first 0 and count 100 ask for rowid 1 to 100.
    const QVariantList values{first + 1, first + count};
    if (!valuesFit(from, values, error))
        return false;
    QSqlQuery q = conn_->newQuery();
    if (!conn_->exec(q, QStringLiteral("SELECT *") + from + QStringLiteral(" ORDER BY rowid"), values, error))
        return false;
    while (q.next())
        page.rows.push_back(DbConnection::rowValues(q, int(fields_.size())));
    return !DbConnection::readFailed(q, error);
}

// A page of a sorted record set: its rows by their identities, put back in the page's order.
bool RecordSet::loadPageByKeys(Page& page, qint64 first, qint64 count, QString& error) {
    const bool ctid = identity_.kind == DbIdentity::Kind::Ctid;
    const QString mark = ctid ? QStringLiteral("CAST(? AS tid)") : QStringLiteral("?");
    QStringList alternatives;
    QVariantList values;
    // Maps each key to its place in the page, because the database may return the rows in another
    // order.
    QHash<QString, qint64> at;
    for (qint64 r = first; r < first + count; ++r) {
        const QVariantList key = rowIdentity(r);
        at.insert(keyText(key), r - first);
        values << key;
        // One key column gives a single IN list; several give (a = ? AND b = ?) OR (...). A page
        // binds count times stride_ values, so larger pages or wider keys come nearer to the
        // database's limit on bound values.
        if (stride_ == 1) {
            alternatives << mark;
        } else {
            QStringList conds;
            for (const QString& col : identity_.columns)
                conds << conn_->quote(col) + QStringLiteral(" = ?");
            alternatives << u'(' + conds.join(QStringLiteral(" AND ")) + u')';
        }
    }
    const QString ids = identityList(*conn_, identity_);
    const QString keyCols = ctid ? QStringLiteral("CAST(ctid AS text)") : ids;
    // The key columns stand before the asterisk, so field i of the table is at column stride_ + i.
    QString sql = QStringLiteral("SELECT ") + keyCols + QStringLiteral(", * FROM ") + conn_->quote(table_) + QStringLiteral(" WHERE ");
    sql += stride_ == 1 ? ids + QStringLiteral(" IN (") + alternatives.join(QStringLiteral(", ")) + u')'
                        : alternatives.join(QStringLiteral(" OR "));
    const QString where = stride_ == 1 ? ids + QStringLiteral(" IN (") + alternatives.join(QStringLiteral(", ")) + u')'
                                       : alternatives.join(QStringLiteral(" OR "));
    if (!valuesFit(QStringLiteral(" FROM ") + conn_->quote(table_) + QStringLiteral(" WHERE ") + where, values, error))
        return false;
    QSqlQuery q = conn_->newQuery();
    if (!conn_->exec(q, sql, values, error))
        return false;
    // All places start out empty; a row deleted since the keys were read simply stays so.
    page.rows.assign(size_t(count), QVariantList());
    while (q.next()) {
        QVariantList key;
        // Where the keys are integers the fetched one is turned into an integer too, so that both
        // sides give the same key text.
        for (int i = 0; i < stride_; ++i)
            key << (intKeys_.empty() ? q.value(i) : QVariant(q.value(i).toLongLong()));
        const auto it = at.constFind(keyText(key));
        if (it == at.constEnd())
            continue;
        QVariantList row;
        for (int i = 0; i < int(fields_.size()); ++i)
            row << q.value(stride_ + i);
        page.rows[size_t(*it)] = std::move(row);
    }
    return !DbConnection::readFailed(q, error);
}

// Fetches the page at need, so a call can run statements. An invalid QVariant may also be a null
// field; only `error` tells the two apart, and it is left untouched on success, so the caller
// should pass it in empty.
QVariant RecordSet::value(qint64 row, int field, QString* error) {
    if (!conn_ || row < 0 || row >= size_ || field < 0 || field >= int(fields_.size())) {
        if (error)
            *error = QStringLiteral("None Record");
        return QVariant();
    }
    if (fromRows_) {
        // Turns the shown row into the stored one before pages are looked up.
        const qint64 at = rowOrder_.empty() ? row : rowOrder_[size_t(row)];
        if (table_.isEmpty()) {
            const QVariantList& r = rows_[size_t(at)];
            return field < int(r.size()) ? r[field] : QVariant();
        }
        row = at;   // a streamed result: pages of the scratch table by row number
    }
    // Were kPageRows 100, row 257 would belong to the page that starts at 200, at place 57.
    const qint64 first = row - row % kPageRows;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].first == first) {
            // A page that was hit moves to the front by a swap, which keeps it away from the end
            // where pages are dropped.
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
    // Reached from the grid's painting too: the page is fetched without serving events.
    const DbBackend::QuietScope quiet(conn_->backend());
    if (!loadPage(first, e)) {
        if (error)
            *error = e;
        return QVariant();
    }
    const auto& rows = pages_.front().rows;
    const size_t at = size_t(row - first);
    // loadPage has put the new page in front. A shorter page or an empty row means that the row is
    // no longer there.
    if (at < rows.size() && field < int(rows[at].size()))
        return rows[at][field];
    if (error)
        *error = QStringLiteral("None Record");
    return QVariant();
}
