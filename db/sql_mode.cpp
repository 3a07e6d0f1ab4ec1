// Query or command, and the read-only run of a query.
#include "db/sql_mode.h"
#include "db/field_types.h"
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace {
// The words of `sql` outside quotes and comments, upper-cased, with their parenthesis depth.
struct Word {
    QString text;
    // The number of parentheses open around the word: 1 for SELECT in "(SELECT 1)".
    int depth = 0;
};

// Skips quoted parts and comments so that a word inside them cannot pass for a keyword: "SELECT
// 'INTO' -- INTO" gives SELECT alone. A doubled quote needs no case of its own, as it reads as two
// quoted parts side by side. An unclosed quote or block comment takes in the rest of the text. At
// most `limit` words are returned.
std::vector<Word> words(const QString& sql, int limit) {
    std::vector<Word> out;
    const qsizetype n = sql.size();
    int depth = 0;
    for (qsizetype i = 0; i < n && int(out.size()) < limit;) {
        const QChar c = sql[i];
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < n && sql[j] != close)
                ++j;
            // May step past the end when the closing character is missing; the loop condition then
            // ends the scan.
            i = j + 1;
        } else if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            --depth;
            ++i;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            out.push_back({sql.mid(i, j - i).toUpper(), depth});
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

// For SQLite only binary or not is told apart, from the type the driver reports; other sources
// have their type number translated.
int fieldCode(const QSqlField& f, SqlDialect dialect) {
    if (dialect != SqlDialect::SQLite)
        return odbcSqlTypeCode(f.typeID());
    return f.metaType().id() == QMetaType::QByteArray ? fieldtype::LongVarBinary : fieldtype::Variant;
}

// Reads the rows of an executed query into `sink` (false from it stops the read with its
// error). SQLite gives a column's type by its first value: a BLOB seen later is binary too.
bool readRows(QSqlQuery& q, SqlDialect dialect, std::vector<DbField>& fields, const RowSink& sink, QString& error) {
    // The fields are filled before the first row goes out, because a sink may need the column
    // count, and they are there for a result without rows too.
    const QSqlRecord rec = q.record();
    fields.clear();
    for (int i = 0; i < rec.count(); ++i)
        fields.push_back({rec.fieldName(i), fieldCode(rec.field(i), dialect), rec.field(i).length()});
    while (q.next()) {
        QVariantList row = DbConnection::rowValues(q, rec.count());
        if (dialect == SqlDialect::SQLite)
            for (int i = 0; i < int(fields.size()); ++i)
                if (row[i].metaType().id() == QMetaType::QByteArray && !row[i].isNull())
                    fields[size_t(i)].type = fieldtype::LongVarBinary;
        if (!sink(std::move(row), error))
            return false;
    }
    // next() is false both at the end and on a read error, so the two are told apart first. Only a
    // complete read sends the sink the empty row that marks the end.
    return !DbConnection::readFailed(q, error) && sink(QVariantList(), error);
}

bool runSqlite(DbConnection& conn, const QString& sql, std::vector<DbField>& fields, const RowSink& rows,
               QString& error) {
    QSqlQuery pragma = conn.newQuery();
    if (!conn.exec(pragma, QStringLiteral("PRAGMA query_only = 1"), {}, error))
        return false;
    bool ok = false;
    {
        QSqlQuery q = conn.newQuery();
        // Rows are read once from first to last, so the driver need not keep those already passed.
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            error = q.lastError().text();
        } else {
            // The statement handle is SQLite's own only under the built-in driver (not over ODBC).
            const bool native = conn.driverName() == u"QSQLITE";
            auto* stmt = native ? static_cast<sqlite3_stmt*>(q.result()->handle().value<void*>()) : nullptr;
            // Catches a writing statement that starts like a query, such as WITH ... DELETE,
            // without running it. Where there is no native handle, query_only alone has to refuse
            // the write.
            if (stmt && !sqlite3_stmt_readonly(stmt)) {
                error = QStringLiteral("attempt to write a readonly database");
            } else if (!q.exec()) {
                error = q.lastError().text();
            } else {
                ok = readRows(q, conn.dialect(), fields, rows, error);
            }
        }
    }
    QString ignored;
    QSqlQuery back = conn.newQuery();
    conn.exec(back, QStringLiteral("PRAGMA query_only = 0"), {}, ignored);
    return ok;
}

bool runInReadOnlyTransaction(DbConnection& conn, const QString& sql, std::vector<DbField>& fields,
                              const RowSink& rows, QString& error) {
    QSqlDatabase db = conn.database();
    if (!db.transaction()) {
        error = db.lastError().text();
        return false;
    }
    bool ok = false;
    {
        // Another ODBC source has no portable read-only mode: its changes are rolled back.
        QSqlQuery set = conn.newQuery();
        // The setting applies to the current transaction only, so it has to follow transaction()
        // and needs no undoing. If it fails, the query is not run.
        if (conn.dialect() != SqlDialect::PostgreSQL || conn.exec(set, QStringLiteral("SET TRANSACTION READ ONLY"), {}, error)) {
            QSqlQuery q = conn.newQuery();
            ok = conn.exec(q, sql, {}, error) && readRows(q, conn.dialect(), fields, rows, error);
        }
    }
    // Done after success as well, since a read has nothing to keep; after an error it also frees
    // PostgreSQL from the aborted transaction.
    db.rollback();
    return ok;
}
}  // namespace

// The first word decides, apart from a top-level INTO. A text without words counts as a command.
bool isSqlQuery(const QString& sql) {
    const std::vector<Word> w = words(sql, 1 << 20);
    if (w.empty())
        return false;
    static const QStringList queries = {QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("VALUES"),
                                        QStringLiteral("TABLE"), QStringLiteral("EXPLAIN")};
    if (!queries.contains(w.front().text))
        return false;
    // SELECT ... INTO makes a table: a command. The least depth counts as the top level, since
    // the leading "(" of "(SELECT ...)" is not closed before the INTO.
    int top = w.front().depth;
    // In "(SELECT a INTO t FROM s)" every word has depth 1, so the top is 1 and the INTO makes it
    // a command. In "(SELECT a) UNION SELECT b" the later words bring the top down to 0.
    for (const Word& x : w)
        top = std::min(top, x.depth);
    for (const Word& x : w)
        if (x.text == u"INTO" && x.depth == top)
            return false;
    return true;
}

bool runReadOnlyQuery(DbConnection& conn, const QString& sql, std::vector<DbField>& fields, const RowSink& rows,
                      QString& error) {
    // Checked before anything runs: a second statement, such as a COMMIT, could end the
    // transaction that keeps the query from changing data.
    if (!isSingleStatement(sql, conn.dialect())) {
        error = QStringLiteral("SQL  One Statement Only");
        return false;
    }
    if (conn.dialect() == SqlDialect::SQLite)
        return runSqlite(conn, sql, fields, rows, error);
    return runInReadOnlyTransaction(conn, sql, fields, rows, error);
}

bool runReadOnlyQuery(DbConnection& conn, const QString& sql, std::vector<DbField>& fields,
                      std::vector<QVariantList>& rows, QString& error) {
    rows.clear();
    const bool ok = runReadOnlyQuery(conn, sql, fields, [&rows](QVariantList row, QString&) {
        // The empty row is only the end mark of the read and is not stored.
        if (!row.isEmpty())
            rows.push_back(std::move(row));
        return true;
    }, error);
    // Rows read before an error are dropped, so the caller never gets part of a result.
    if (!ok)
        rows.clear();
    return ok;
}

// Copies the result into a new table of `scratch` within one transaction, so an error or a stop
// leaves neither table nor rows behind. `scratch` must be a different connection from `conn`,
// whose read-only state during the query would get in the way of the inserts.
bool streamReadOnlyQuery(DbConnection& conn, const QString& sql, DbConnection& scratch, const QString& table,
                         const std::function<bool()>& stopped, std::vector<DbField>& fields, qint64& count,
                         QString& error) {
    count = 0;
    const QString quoted = scratch.quote(table);
    bool made = false;
    std::vector<QVariantList> batch;
    QSqlQuery ins = scratch.newQuery();
    // Zero never equals the size of a batch to be written, so the first flush prepares the
    // statement.
    size_t preparedRows = 0;
    // Rows go in batches of one statement each; the columns are c0, c1, ... (the names stay
    // with the record set).
    auto flush = [&](QString& e) {
        if (batch.empty())
            return true;
        const int columns = int(fields.size());
        // The table waits for the first flush because the column count is known only once the
        // query has run.
        if (!made) {
            QStringList defs;
            for (int i = 0; i < columns; ++i)
                defs << QStringLiteral("c") + QString::number(i);
            QSqlQuery create = scratch.newQuery();
            if (!scratch.exec(create, QStringLiteral("CREATE TABLE ") + quoted + u'(' + defs.join(QStringLiteral(", ")) + u')', {}, e))
                return false;
            made = true;
        }
        // A full batch reuses its prepared statement; only the last, shorter one prepares its own.
        if (preparedRows != batch.size()) {
            // Two rows of three columns give VALUES (?, ?, ?), (?, ?, ?).
            const QString tuple = u'(' + QStringList(columns, QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
            if (!ins.prepare(QStringLiteral("INSERT INTO ") + quoted + QStringLiteral(" VALUES ")
                             + QStringList(qsizetype(batch.size()), tuple).join(QStringLiteral(", ")))) {
                e = ins.lastError().text();
                return false;
            }
            preparedRows = batch.size();
        }
        // The position runs on across the rows: with three columns, the second row starts at 3.
        // Each row must have as many values as there are fields, or the values shift.
        int at = 0;
        for (const QVariantList& r : batch)
            for (const QVariant& v : r)
                ins.bindValue(at++, v);
        if (!ins.exec()) {
            e = ins.lastError().text();
            return false;
        }
        count += qint64(batch.size());
        batch.clear();
        return true;
    };
    QSqlDatabase sdb = scratch.database();
    if (!sdb.transaction()) {
        error = scratch.lastError();
        return false;
    }
    const bool ok = runReadOnlyQuery(conn, sql, fields, [&](QVariantList row, QString& e) {
        if (row.isEmpty()) {
            // The end of the rows: the last batch, and a table even for no rows.
            if (!flush(e))
                return false;
            if (!made && !fields.empty()) {
                QStringList defs;
                for (int i = 0; i < int(fields.size()); ++i)
                    defs << QStringLiteral("c") + QString::number(i);
                return scratch.exec(ins, QStringLiteral("CREATE TABLE ") + quoted + u'(' + defs.join(QStringLiteral(", ")) + u')', {}, e);
            }
            return true;
        }
        batch.push_back(std::move(row));
        // Keeps the parameters of one INSERT within kStreamParams: if that were 900, four columns
        // would give 225 rows a batch. The inner max avoids a division by zero, the outer one
        // keeps a very wide row at one per batch.
        const size_t perBatch = size_t(std::max<size_t>(1, kStreamParams / std::max<size_t>(1, fields.size())));
        if (batch.size() < perBatch)
            return true;
        // Asked only when a batch is full, so a stop takes effect at the next full batch, and a
        // result smaller than one batch is copied without asking.
        if (stopped && stopped()) {
            e = streamStoppedText();
            return false;
        }
        return flush(e);
    }, error);
    // The commit is tried only after a complete read. If `ok` is still true inside, the commit
    // failed and its error is fetched; otherwise `error` already holds the reason.
    if (!ok || !sdb.commit()) {
        if (ok)
            error = scratch.lastError();
        sdb.rollback();
        count = 0;
        return false;
    }
    return true;
}
