// Keyed writes by record identity: batched updates, inserts, a generated series, deletes.
#include "db/record_writer.h"
#include "db/db_thread.h"
#include "db/key_arrays.h"
#include "db/sqlite_statement.h"
#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <memory>

namespace {
const QString kComma = QStringLiteral(", ");

// A text key for an identity, to find the cells of one record.
QString identityKey(const QVariantList& id) {
    // Each value adds its type id, a colon, its text and a unit separator. The type id keeps the
    // integer 1 and the text "1" apart, and the separator keeps the pairs ("a", "bc") and ("ab",
    // "c") apart.
    QString k;
    for (const QVariant& v : id) {
        k += QString::number(v.metaType().id()) + u':' + v.toString();
        k += QChar(0x1f);
    }
    return k;
}

QString paren(const QStringList& items) { return u'(' + items.join(kComma) + u')'; }
}  // namespace

// Runs `body` between begin and commit: a false return from it rolls everything back, so the
// writers below report failure by returning false with their error set, and never undo a statement
// themselves.
bool dbTransaction(DbConnection& conn, const std::function<bool(QString& error)>& body, QString& error) {
    QSqlDatabase db = conn.database();
    if (!db.transaction()) {
        error = conn.lastError();
        // A driver may report only blanks; the fixed text then gives the caller something to show.
        if (error.trimmed().isEmpty())
            error = QStringLiteral("Transaction  No Start");
        return false;
    }
    if (!body(error)) {
        // The result of the rollback is ignored, so `error` keeps the reason `body` gave.
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        error = conn.lastError();
        if (error.trimmed().isEmpty())
            error = QStringLiteral("Transaction  No Commit");
        // A failed commit can leave the transaction open (SQLite does so when the database is
        // busy), which would stop the next one from starting. The error text is taken before the
        // rollback.
        db.rollback();
        return false;
    }
    return true;
}

// `quotedTable_` is built from `table_`, not from the moved-from parameter, so `table_` must be
// declared before it in the class: members are initialized in declaration order.
RecordWriter::RecordWriter(DbConnection& conn, QString table, DbIdentity identity)
    : conn_(conn), table_(std::move(table)), quotedTable_(conn.quote(table_)), identity_(std::move(identity)) {}

// Fills `types_` for the casts that PostgreSQL parameters need; the other dialects leave it empty
// and succeed at once. The quoted table name goes through regclass, which folds unquoted names to
// lower case. System columns are filtered out by attnum > 0, so ctid is not among the types read.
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
    // Set only after a successful query, so a failed read is tried again by the next write.
    typesRead_ = true;
    return true;
}

// An empty result means that no type is known; `mark` then sends a bare "?" and `updateBatch`
// gives up its array form.
QString RecordWriter::columnType(const QString& column) const {
    if (conn_.dialect() != SqlDialect::PostgreSQL)
        return QString();
    // ctid is a system column that `columnTypes` does not read, so its type is answered here.
    if (identity_.kind == DbIdentity::Kind::Ctid && column == u"ctid")
        return QStringLiteral("tid");
    for (const auto& [name, type] : types_)
        if (name == column)
            return type;
    return QString();
}

// Without a cast PostgreSQL would take an untyped mark in a VALUES list as text, and comparing or
// assigning it to an integer column would fail. An integer column gives "CAST(? AS integer)"; on
// SQLite the result is "?".
QString RecordWriter::mark(const QString& column) const {
    const QString type = columnType(column);
    return type.isEmpty() ? QStringLiteral("?") : QStringLiteral("CAST(? AS ") + type + u')';
}

// The name is qualified by the table because the batched UPDATE also has the value list in scope.
// For rowid and ctid `i` is not used, yet `identity_.columns` must still hold one entry for them,
// since the update and delete code takes the number of keys from its size.
QString RecordWriter::identityColumn(int i) const {
    switch (identity_.kind) {
    case DbIdentity::Kind::RowId: return quotedTable_ + QStringLiteral(".rowid");
    case DbIdentity::Kind::Ctid: return quotedTable_ + QStringLiteral(".ctid");
    default: return quotedTable_ + u'.' + conn_.quote(identity_.columns.value(i));
    }
}

// The clause that makes an INSERT give back the identities of its new rows. Key columns are listed
// in the order of `identity_.columns`, the order in which `insert` reads them back. It is empty
// for another ODBC source, so inserts there report no identities.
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

// Must be called inside the transaction, after the last statement: a hook that returns false makes
// the surrounding `dbTransaction` roll the write back. Without a hook the change simply passes.
bool RecordWriter::finish(RecordChange& change, QString& error) {
    change.table = table_;
    return !hook_ || hook_(conn_, change, error);
}

namespace {
// Values that go into a PostgreSQL array literal as the text psqlODBC would send for them
// alone: NULL, text and integers. Others (reals, dates, bytes) keep one parameter each.
bool arrayable(const QVariant& v) {
    // Tested before the type, because a null of any type, a date included, is written as NULL.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}
}  // namespace

// Writes one batch by one of three routes: a statement per record, array parameters, or a VALUES
// list. Every record in `rows` must hold exactly the cells of `fields`, in that order, since
// values are matched to marks by position alone. Success adds to `change.identities`; after a
// failure earlier records may already be written, and the caller's transaction has to undo them.
bool RecordWriter::updateBatch(const QStringList& fields, const std::vector<const Record*>& rows, RecordChange& change,
                               QString& error) {
    const int keys = int(identity_.columns.size());
    const int perRow = keys + int(fields.size());
    const bool ctid = identity_.kind == DbIdentity::Kind::Ctid;
    const auto rowValues = [](const Record& r) {
        QVariantList values;
        for (size_t i = 0; i < r.count; ++i)
            values << r.cells[i]->value;
        return values;
    };
    // Both flags start from the dialect and drop to false at the first key or cell that does not
    // qualify. The choice is made for the whole batch: a single real number among a thousand
    // integers sends all of them through the VALUES list on PostgreSQL.
    bool bindsLikeQt = conn_.dialect() == SqlDialect::SQLite && conn_.sqliteHandle();
    bool arrays = conn_.dialect() == SqlDialect::PostgreSQL;
    for (const Record* r : rows) {
        for (const QVariant& k : *r->identity) {
            bindsLikeQt = bindsLikeQt && SqliteStatement::bindsLikeQt(k);
            arrays = arrays && arrayable(k);
        }
        for (size_t i = 0; i < r->count; ++i) {
            bindsLikeQt = bindsLikeQt && SqliteStatement::bindsLikeQt(r->cells[i]->value);
            arrays = arrays && arrayable(r->cells[i]->value);
        }
    }
    if (conn_.dialect() == SqlDialect::Odbc || bindsLikeQt) {
        // One statement per record: bound statements on another ODBC source; on SQLite one
        // statement prepared once and run for every record, which costs less than any batch.
        QStringList conds;
        for (int k = 0; k < keys; ++k)
            conds << (conn_.dialect() == SqlDialect::Odbc ? conn_.quote(identity_.columns[k]) : identityColumn(k))
                    + QStringLiteral(" = ?");
        QStringList plain;
        for (const QString& f : fields)
            plain << conn_.quote(f) + QStringLiteral(" = ?");
        // The SET marks come before the WHERE marks, so the values of a record are its cells
        // followed by its identity. The batched forms further down take the identity first.
        const QString sql = QStringLiteral("UPDATE ") + quotedTable_ + QStringLiteral(" SET ") + plain.join(kComma)
            + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
        if (bindsLikeQt) {
            // One job on the database thread runs the statement for every record; it owns a
            // copy of the values, as a job must.
            struct Job {
                QString sql, error;
                std::vector<QVariant> values;
                bool ok = false;
            };
            // The lambda holds its own reference to the job, and writes errors into the job
            // instead of into the caller's `error`, so nothing it touches belongs to this stack
            // frame.
            auto job = std::make_shared<Job>();
            job->sql = sql;
            // The values lie flat, `perRow` to a record. With one key and two fields the third
            // record takes indexes 6 to 8, bound as parameters 1 to 3 with the key last.
            job->values.reserve(rows.size() * size_t(perRow));
            for (const Record* r : rows) {
                for (size_t i = 0; i < r->count; ++i)
                    job->values.push_back(r->cells[i]->value);
                for (const QVariant& k : *r->identity)
                    job->values.push_back(k);
            }
            sqlite3* handle = conn_.sqliteHandle();
            const bool ran = conn_.backend().call([job, handle, perRow] {
                SqliteStatement st(handle, job->sql);
                for (size_t at = 0; st.ok() && at < job->values.size(); at += size_t(perRow)) {
                    bool bound = true;
                    for (int i = 0; i < perRow; ++i)
                        bound = bound && st.bind(i + 1, job->values[at + size_t(i)]);
                    // The first failure ends the job with `ok` still false; records already
                    // updated are left to the caller's rollback.
                    if (!bound || !st.step()) {
                        job->error = st.error();
                        return;
                    }
                }
                // Also covers a statement that could not be prepared: the loop is then never
                // entered, and the error is picked up here.
                job->ok = st.ok();
                if (!job->ok)
                    job->error = st.error();
            }, error);
            if (!ran)
                return false;
            if (!job->ok) {
                error = job->error;
                return false;
            }
            for (const Record* r : rows)
                change.identities.push_back(*r->identity);
            return true;
        }
        QSqlQuery q = conn_.newQuery();
        for (const Record* r : rows) {
            if (!conn_.exec(q, sql, rowValues(*r) + *r->identity, error))
                return false;
            change.identities.push_back(*r->identity);
        }
        return true;
    }

    // The value list names its columns k0, k1 for the keys and c0, c1 for the fields, so no real
    // column name can clash with them. One key and fields a and b give the names (k0, c0, c1),
    // with a set from c0 and b from c1.
    QStringList sets;
    for (qsizetype f = 0; f < fields.size(); ++f)
        sets << conn_.quote(fields[f]) + QStringLiteral(" = _tovexe_v.c") + QString::number(f);
    QStringList names;
    for (int k = 0; k < keys; ++k)
        names << QStringLiteral("k") + QString::number(k);
    for (qsizetype f = 0; f < fields.size(); ++f)
        names << QStringLiteral("c") + QString::number(f);
    QStringList conds;
    for (int k = 0; k < keys; ++k)
        conds << identityColumn(k) + QStringLiteral(" = _tovexe_v.k") + QString::number(k);
    // Keys first, then fields: the casts, the names and the values all follow this order, and
    // changing one alone would put values into the wrong columns.
    QStringList columns = identity_.columns;
    columns << fields;
    for (const QString& c : columns) {
        const QString type = columnType(c);
        // The array form needs a known element type for its cast. A column that is itself an
        // array, such as integer[], is excluded because unnest takes nested arrays apart down to
        // their single elements.
        arrays = arrays && !type.isEmpty() && !type.endsWith(u']');
    }
    QSqlQuery q = conn_.newQuery();
    // Records the identities of the `n` records from `at` on, and must run right after their
    // statement, while `q` still holds its result.
    const auto sent = [&](size_t at, size_t n) {
        if (ctid) {
            // PostgreSQL writes a new version of an updated row, which gets a new ctid, so the
            // returned values replace the old ones. They need not come in the order of `rows`, and
            // a record that matched nothing returns none.
            while (q.next())
                change.identities.push_back({q.value(0)});
        } else {
            for (size_t i = 0; i < n; ++i)
                change.identities.push_back(*rows[at + i]->identity);
        }
    };
    const QString returning = ctid ? QStringLiteral(" RETURNING CAST(") + quotedTable_ + QStringLiteral(".ctid AS text)") : QString();

    if (arrays) {
        // PostgreSQL: each column of the batch as one array parameter, unnested side by side,
        // so a statement carries tens of thousands of records in a few parameters.
        QStringList unnest;
        for (const QString& c : columns)
            unnest << QStringLiteral("CAST(? AS ") + columnType(c) + QStringLiteral("[])");
        const QString sql = QStringLiteral("UPDATE ") + quotedTable_ + QStringLiteral(" SET ") + sets.join(kComma)
            + QStringLiteral(" FROM unnest(") + unnest.join(kComma) + QStringLiteral(") AS _tovexe_v") + paren(names)
            + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")) + returning;
        constexpr size_t kArrayRows = 50000;
        // 120000 records go in three statements of 50000, 50000 and 20000, with the same SQL text
        // and `perRow` parameters each.
        for (size_t at = 0; at < rows.size(); at += kArrayRows) {
            const size_t n = std::min(kArrayRows, rows.size() - at);
            // One array literal per column, not per record: element i of every list belongs to
            // record `at + i`. Each record therefore has to append to every list, NULLs included,
            // or the columns would shift against each other.
            std::vector<QString> lists(size_t(perRow), QStringLiteral("{"));
            for (size_t i = 0; i < n; ++i) {
                const Record& r = *rows[at + i];
                for (int k = 0; k < keys; ++k)
                    appendPgElement(lists[size_t(k)], r.identity->value(k));
                for (size_t f = 0; f < r.count; ++f)
                    appendPgElement(lists[size_t(keys) + f], r.cells[f]->value);
            }
            QVariantList values;
            for (QString& l : lists)
                values << l + u'}';
            if (!conn_.exec(q, sql, values, error))
                return false;
            sent(at, n);
        }
        return true;
    }

    QStringList rowMarks;
    for (const QString& c : columns)
        rowMarks << mark(c);
    const QString rowText = paren(rowMarks);
    // As many records as the parameter limit allows: with a limit of 1000 and 3 values per record,
    // 333. The inner maximum prevents a division by zero; the outer one keeps the step at 1 or
    // more, without which the loop would never advance.
    const size_t chunk = size_t(std::max(1, maxParams() / std::max(1, perRow)));
    for (size_t at = 0; at < rows.size(); at += chunk) {
        const size_t n = std::min(chunk, rows.size() - at);
        QStringList tuples;
        QVariantList values;
        for (size_t i = 0; i < n; ++i) {
            tuples << rowText;
            // Identity before cells, matching `columns`, the reverse of the
            // one-statement-per-record form.
            values << *rows[at + i]->identity << rowValues(*rows[at + i]);
        }
        // SQLite names a VALUES list's columns only through a WITH clause; psqlODBC would take a
        // statement starting with WITH for a query and wrap it in a cursor.
        const QString list = QStringLiteral("(VALUES ") + tuples.join(kComma) + u')';
        const QString sql = conn_.dialect() == SqlDialect::SQLite
            ? QStringLiteral("WITH _tovexe_v") + paren(names) + QStringLiteral(" AS ") + list + QStringLiteral(" UPDATE ")
                  + quotedTable_ + QStringLiteral(" SET ") + sets.join(kComma) + QStringLiteral(" FROM _tovexe_v WHERE ")
                  + conds.join(QStringLiteral(" AND "))
            : QStringLiteral("UPDATE ") + quotedTable_ + QStringLiteral(" SET ") + sets.join(kComma) + QStringLiteral(" FROM ")
                  + list + QStringLiteral(" AS _tovexe_v") + paren(names) + QStringLiteral(" WHERE ")
                  + conds.join(QStringLiteral(" AND ")) + returning;
        if (!conn_.exec(q, sql, values, error))
            return false;
        sent(at, n);
    }
    return true;
}

bool RecordWriter::writable(QString& error) const {
    if (!identity_.readOnly())
        return true;
    error = QStringLiteral("Data   No Change File");
    return false;
}

// The read-only test comes first, so a source that cannot be written costs no catalog query.
bool RecordWriter::ready(QString& error) { return writable(error) && columnTypes(error); }

// Wraps `updateInside` and the hook in one transaction. An empty `cells` writes nothing but still
// commits and calls the hook with an empty change.
bool RecordWriter::update(const std::vector<Cell>& cells, QString& error) {
    if (!ready(error))
        return false;
    RecordChange change;
    change.kind = RecordChange::Kind::Update;
    const bool ok = dbTransaction(conn_, [&](QString& e) { return updateInside(cells, change, e) && finish(change, e); }, error);
    // `last_` is replaced only after the commit, so a failed update leaves the previous change in
    // place.
    if (ok)
        last_ = std::move(change);
    return ok;
}

// Does the update without a transaction of its own and without calling `finish`; a caller must
// supply both. It groups the cells by record, drops superseded cells, then groups the records by
// field set and hands each group to `updateBatch`. The intermediate lists hold pointers into
// `cells`, which must stay unchanged until it returns.
bool RecordWriter::updateInside(const std::vector<Cell>& cells, RecordChange& change, QString& error) {
    if (!ready(error))
        return false;
    // Each cell's record, numbered in order of the record's first cell: a one-integer identity
    // is looked up as a number, others by their text. Identities that rise from cell to cell,
    // as a column tool writes them, name a new record each and need no lookup.
    const size_t n = cells.size();
    std::vector<size_t> recordOf(n);
    std::vector<const QVariantList*> identities;
    // Gives a one-integer identity as a number and sets `type` to unknown for anything else.
    // ULongLong is not accepted, since its upper half does not fit in a qint64; such keys are
    // compared as text.
    const auto number = [](const QVariantList& id, int& type) {
        type = id.size() == 1 ? id.front().typeId() : QMetaType::UnknownType;
        const bool integral = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong;
        if (!integral)
            type = QMetaType::UnknownType;
        return integral ? id.front().toLongLong() : 0;
    };
    bool rising = true;
    int firstType = QMetaType::UnknownType;
    qint64 previous = 0;
    for (size_t i = 0; i < n && rising; ++i) {
        int type = QMetaType::UnknownType;
        const qint64 v = number(cells[i].identity, type);
        // Strictly greater and of one type, so no record can occur twice: 3, 7, 9 passes, while 3,
        // 3, 7 stops at the second 3 and goes to the lookup.
        rising = type != QMetaType::UnknownType && (i == 0 || (type == firstType && v > previous));
        if (i == 0)
            firstType = type;
        previous = v;
    }
    if (rising) {
        for (size_t i = 0; i < n; ++i) {
            recordOf[i] = i;
            identities.push_back(&cells[i].identity);
        }
    } else {
        // The type is part of the number key, as it is in `identityKey`, so an Int 5 and a
        // LongLong 5 count as different records on either path.
        QHash<std::pair<int, qint64>, size_t> byNumber;
        QHash<QString, size_t> byText;
        for (size_t i = 0; i < n; ++i) {
            const Cell& c = cells[i];
            int type = QMetaType::UnknownType;
            const qint64 v = number(c.identity, type);
            size_t at = identities.size();
            if (type != QMetaType::UnknownType) {
                const std::pair<int, qint64> key{type, v};
                auto it = byNumber.constFind(key);
                // A new identity is stored under the next free number, which is the current size
                // of `identities`; that equality is how the code below knows to append it.
                // Identities 7, 9, 7 give the record numbers 0, 1, 0.
                at = it != byNumber.constEnd() ? *it : *byNumber.insert(key, identities.size());
            } else {
                const QString key = identityKey(c.identity);
                auto it = byText.constFind(key);
                at = it != byText.constEnd() ? *it : *byText.insert(key, identities.size());
            }
            if (at == identities.size())
                identities.push_back(&c.identity);
            recordOf[i] = at;
        }
    }
    // The cells grouped by record in cell order, then each record's cells by field name with
    // only the last cell of each field kept.
    std::vector<size_t> start(identities.size() + 1, 0);
    // A counting sort. The counts are stored one place up, so that the running sum turns them into
    // start positions: records 0, 1, 0 count as {0, 2, 1} and sum to {0, 2, 3}. Record r then owns
    // the places from start[r] up to, but not including, start[r + 1].
    for (size_t i = 0; i < n; ++i)
        ++start[recordOf[i] + 1];
    for (size_t r = 0; r < identities.size(); ++r)
        start[r + 1] += start[r];
    std::vector<const Cell*> grouped(n);
    {
        // A copy of the starts that moves on with each cell placed, leaving `start` intact for the
        // loop below. Cells are placed in input order, so those of one record stay in that order.
        std::vector<size_t> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < n; ++i)
            grouped[fill[recordOf[i]]++] = &cells[i];
    }
    std::vector<Record> recs(identities.size());
    for (size_t r = 0; r < identities.size(); ++r) {
        const auto begin = grouped.begin() + qsizetype(start[r]);
        auto end = grouped.begin() + qsizetype(start[r + 1]);
        if (end - begin > 1) {
            // The sort has to be stable: equal fields must keep their input order for the last one
            // to be the latest. It also gives records with the same fields one common field order,
            // so they fall into the same batch.
            std::stable_sort(begin, end, [](const Cell* a, const Cell* b) { return a->field < b->field; });
            // Of equal fields the last (the latest cell) wins.
            auto out = begin;
            // Compacts in place; `out` never overtakes `it`, so no unread cell is overwritten.
            // A=1, B=2, A=3 sorts to A=1, A=3, B=2 and leaves A=3, B=2.
            for (auto it = begin; it != end; ++it) {
                if (it + 1 != end && (*(it + 1))->field == (*it)->field)
                    continue;
                *out++ = *it;
            }
            end = out;
        }
        // The record points into `grouped`, which must neither grow nor go away while `recs` is
        // used. A record exists only because a cell named it, so there is at least one cell to
        // point at.
        recs[r] = {identities[r], &*begin, size_t(end - begin)};
    }
    // One batch per set of fields: a pasted rectangle is a single batch.
    std::map<QStringList, std::vector<const Record*>> batches;
    // The map iterates in sorted order; this list keeps the batches in the order their field sets
    // first appear.
    std::vector<QStringList> order;
    std::vector<const Record*>* last = nullptr;
    const QStringList* lastFields = nullptr;
    for (const Record& r : recs) {
        // Compares with the previous record's fields first, so a run of equal records needs
        // neither a new list nor a map lookup. The two pointers stay valid while batches are
        // added, because a std::map does not move its elements.
        bool same = lastFields && lastFields->size() == qsizetype(r.count);
        for (size_t i = 0; same && i < r.count; ++i)
            same = r.cells[i]->field == (*lastFields)[qsizetype(i)];
        if (!same) {
            QStringList fields;
            for (size_t i = 0; i < r.count; ++i)
                fields << r.cells[i]->field;
            auto [it, added] = batches.try_emplace(fields);
            if (added)
                order.push_back(fields);
            last = &it->second;
            lastFields = &it->first;
        }
        last->push_back(&r);
    }
    for (const QStringList& fields : order) {
        // The change lists each field once, even when several batches write it.
        for (const QString& f : fields)
            if (!change.fields.contains(f))
                change.fields << f;
        if (!updateBatch(fields, batches[fields], change, error))
            return false;
    }
    return true;
}

// Each row gives its values in the order of `fields`; a row that is too short yields invalid
// values for the rest. Columns not in `fields` are left to the database's defaults.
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
        // DEFAULT VALUES creates one row per statement, so only the number of `rows` counts here,
        // not their contents. Returning from this branch also keeps the division by
        // `fields.size()` below away from zero.
        if (fields.isEmpty()) {
            for (size_t i = 0; i < rows.size(); ++i) {
                if (!conn_.exec(q, head + QStringLiteral(" DEFAULT VALUES") + returning, {}, e))
                    return false;
                while (q.next())
                    change.identities.push_back({q.value(0)});
            }
            return finish(change, e);
        }
        // Whole rows only: a limit of 1000 parameters and 3 fields give 333 rows per statement,
        // and at least one row goes even when its fields exceed the limit.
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
            // Must be read before the next chunk reuses `q`. Without a RETURNING clause there are
            // no rows to read, and the change carries no identities.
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

// Inserts `first`, `first + 1` and so on, `count` numbers in all, as text if `asText`. On SQLite
// and PostgreSQL the server generates them from two parameters, and the reported change names the
// field but no identities.
bool RecordWriter::insertSeries(const QString& field, qint64 first, qint64 count, bool asText, QString& error) {
    if (!writable(error))
        return false;
    // Nothing to insert counts as success and leaves `last_` alone. The test is needed, as the
    // SQLite series yields its first number before it checks the end.
    if (count <= 0)
        return true;
    const QString col = conn_.quote(field);
    // The last number itself, since both generators include it: 5 with a count of 3 gives 7.
    // Subtracting first lets a series end exactly at the largest qint64 without overflowing on the
    // way.
    const qint64 last = first + (count - 1);
    RecordChange change;
    change.kind = RecordChange::Kind::Insert;
    change.fields = {field};
    QString sql;
    QVariantList values{QVariant(first), QVariant(last)};
    if (conn_.dialect() == SqlDialect::SQLite) {
        // The recursion adds n + 1 while n is below the last number: from 5 to 7 it yields 5, then
        // 6, then 7, and stops because 7 < 7 is false.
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
        // The reservation is capped at 1048576 rows, so a huge count does not claim all its memory
        // at once; the vector grows beyond that as needed.
        rows.reserve(size_t(std::min<qint64>(count, 1 << 20)));
        for (qint64 i = 0; i < count; ++i)
            rows.push_back({asText ? QVariant(QString::number(first + i)) : QVariant(first + i)});
        // `insert` opens its own transaction, calls the hook and sets `last_`, so this path must
        // return without entering the one below.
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

// Deletes in the form that suits the dialect and the number of key columns, all chunks in one
// transaction with a single call of the hook at the end. The change lists the identities as they
// were passed in, not a count of rows matched. An empty list deletes nothing but still calls the
// hook.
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
                for (size_t i = 0; i < n; ++i)
                    appendPgElement(array, identities[at + i].value(0));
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
                // Hides the outer `keys`, the number of key columns, until the end of this loop
                // body.
                std::vector<QVariant> keys;
                keys.reserve(n);
                for (size_t i = 0; i < n; ++i)
                    keys.push_back(identities[at + i].value(0));
                if (!conn_.exec(q, sql, {jsonArrayText(keys)}, e))
                    return false;
                for (size_t i = 0; i < n; ++i)
                    change.identities.push_back(identities[at + i]);
            }
            return finish(change, e);
        }
        // Keys of several columns on SQLite and PostgreSQL are compared as row values: two columns
        // a and b give (a, b) IN (VALUES (?, ?), (?, ?)), with the marks cast where a type is
        // known.
        QStringList cols, marks;
        for (int k = 0; k < keys; ++k) {
            cols << identityColumn(k);
            marks << mark(identity_.columns[k]);
        }
        const QString lhs = keys == 1 ? cols.front() : paren(cols);
        const QString tuple = keys == 1 ? marks.front() : paren(marks);
        // The limit is shared out among whole identities: 1000 parameters and 3 key columns allow
        // 333 per statement, and never fewer than one, so the loop always advances.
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
