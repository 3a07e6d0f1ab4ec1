// The forwarding driver and its results: every call becomes a request on the database thread.
#include "db/thread_driver.h"
#include "db/connection.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <deque>
#include <optional>

namespace {
constexpr int kBlockRows = 256;   // rows one fetch request brings

// The handle a cancel goes to: QODBC's statement handle (SQLite is stopped by its connection).
void* odbcStatement(const QSqlQuery& q) {
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    // The variant is tested by type name because each Qt driver stores its own handle type.
    // constData() points at the stored handle, not at the statement, hence the extra dereference.
    if (h.isValid() && (qstrcmp(h.typeName(), "SQLHANDLE") == 0 || qstrcmp(h.typeName(), "void*") == 0))
        return *static_cast<void* const*>(h.constData());
    return nullptr;
}

// The query of the real driver behind one result; made, used and dropped on the database thread.
struct RealQuery {
    QString connection;
    // Empty until the first get(), because the object around it is built on the caller's thread
    // while a QSqlQuery must be made on the thread that owns its connection.
    std::optional<QSqlQuery> q;
    QSqlQuery& get() {
        // The false keeps Qt from opening a closed connection as a side effect of looking it up.
        if (!q)
            q.emplace(QSqlDatabase::database(connection, false));
        return *q;
    }
};

// What a request brings back from the real query.
struct Outcome {
    // Held by shared_ptr by both the caller and the job, so its memory lasts as long as either
    // still uses it. The defaults read as "failed, nothing known", which is what a job that
    // returns early leaves behind.
    bool ok = false;
    QSqlError error;
    bool select = false;
    bool active = false;
    int size = -1;
    int affected = -1;
    int at = QSql::BeforeFirstRow;
    QSqlRecord record;
    std::deque<QVariantList> rows;
    bool end = false;
    QVariant value;
};

// Up to `n` rows of a forward-only query; `end` when it has no more, `error` when that was a
// failure (a lost server ends a read the same way as its last row).
void fetchBlock(QSqlQuery& q, int n, Outcome& out) {
    const int columns = q.record().count();
    // A full block leaves `end` false even if it held the last row. A result of exactly 256 rows
    // therefore costs one more request, which brings no rows and sets `end`.
    for (int i = 0; i < n; ++i) {
        if (!q.next()) {
            out.end = true;
            // next() returns false both at the end and on a failure; only lastError() tells them
            // apart. Rows already read stay in `out`, so the caller gets them before the error.
            if (q.lastError().isValid())
                out.error = q.lastError();
            return;
        }
        out.rows.push_back(DbConnection::rowValues(q, columns));
    }
}

// Runs a prepared query with its statement handle known to a cancel, and brings the first
// block of a forward-only select with it.
void execWithCancel(QSqlQuery& q, bool forward, DbBackend& backend, Outcome& out) {
    // Set before exec() so that a cancel can reach the statement while it runs, and kept through
    // the first block, since fetching can wait on the server too. It is withdrawn afterwards so
    // that a later cancel has no idle statement to hit.
    backend.setStatementHandle(odbcStatement(q));
    out.ok = q.exec();
    if (out.ok && q.isSelect() && forward)
        fetchBlock(q, kBlockRows, out);
    backend.setStatementHandle(nullptr);
}

// The text goes in as driver text with an empty database text, since the failure lies in the
// request and not in the SQL.
QSqlError requestError(const QString& text) { return QSqlError(text, QString(), QSqlError::ConnectionError); }

// The caller's side of a query. Forward-only selects are read ahead into rows_ and handed out by
// takeRow(); scrollable ones send a request for each move through scroll(). Either way the current
// row ends up in row_, so data() and isNull() answer without a request. Jobs capture copies and
// shared pointers but not `this`, so they don't depend on this object's lifetime.
class ThreadResult : public QSqlResult {
public:
    ThreadResult(const ThreadDriver* driver, std::shared_ptr<DbBackend> backend, QString connection)
        : QSqlResult(driver), backend_(std::move(backend)), real_(std::make_shared<RealQuery>()) {
        real_->connection = std::move(connection);
    }
    ~ThreadResult() override {
        // The reference is moved into the job, so this thread has given up its hold before the job
        // drops the query on the database thread. The lambda is mutable because reset() changes
        // its capture.
        if (!backend_->abandoned())
            backend_->post([real = std::move(real_)]() mutable { real.reset(); });
    }

protected:
    QVariant handle() const override {
        auto out = std::make_shared<Outcome>();
        QString error;
        // The error text is not passed on: when the request fails or no real query exists yet, the
        // caller gets an invalid QVariant.
        backend_->call([real = real_, out] {
            if (real->q && real->q->result())
                out->value = real->q->result()->handle();
        }, error);
        return out->value;
    }

    bool savePrepare(const QString& sql) override {
        // Drops the values bound for the previous statement, which exec() would otherwise send
        // along with the new one. The SQL then goes on unchanged, leaving placeholder parsing to
        // the real query.
        clear();
        setQuery(sql);
        return prepare(sql);
    }

    bool prepare(const QString& sql) override {
        dropRows();
        auto out = std::make_shared<Outcome>();
        // Read on this thread and passed by value, as the job must not touch this object. Both
        // settings are applied before the real prepare() so that they hold for the statement it
        // creates.
        const bool forward = isForwardOnly();
        const QSql::NumericalPrecisionPolicy policy = numericalPrecisionPolicy();
        return request([real = real_, out, sql, forward, policy] {
            QSqlQuery& q = real->get();
            q.setForwardOnly(forward);
            q.setNumericalPrecisionPolicy(policy);
            out->ok = q.prepare(sql);
            out->error = q.lastError();
        }, out, false);
    }

    bool exec() override {
        dropRows();
        auto out = std::make_shared<Outcome>();
        const QVariantList values = boundValues();
        std::vector<QSql::ParamType> types;
        // Values and types are collected side by side and bound again by position on every exec():
        // entry 0 goes to the first placeholder, entry 1 to the second.
        for (int i = 0; i < int(values.size()); ++i)
            types.push_back(bindValueType(i));
        const bool forward = isForwardOnly();
        std::shared_ptr<DbBackend> backend = backend_;
        return request([real = real_, out, values, types, forward, backend] {
            QSqlQuery& q = real->get();
            for (int i = 0; i < int(values.size()); ++i)
                q.bindValue(i, values[i], types[size_t(i)]);
            execWithCancel(q, forward, *backend, *out);
            takeState(q, *out);
        }, out, true);
    }

    bool reset(const QString& sql) override {
        dropRows();
        auto out = std::make_shared<Outcome>();
        const bool forward = isForwardOnly();
        const QSql::NumericalPrecisionPolicy policy = numericalPrecisionPolicy();
        std::shared_ptr<DbBackend> backend = backend_;
        return request([real = real_, out, sql, forward, policy, backend] {
            QSqlQuery& q = real->get();
            q.setForwardOnly(forward);
            q.setNumericalPrecisionPolicy(policy);
            // Prepared first, so the statement handle is known to a cancel while it runs.
            out->ok = q.prepare(sql);
            // When prepare fails nothing runs, `ok` stays false and takeState() picks up the
            // prepare error.
            if (out->ok)
                execWithCancel(q, forward, *backend, *out);
            takeState(q, *out);
        }, out, true);
    }

    bool fetchFirst() override {
        // A forward-only query can't go back, so the first row can be had only while nothing has
        // been read.
        if (isForwardOnly())
            return at() == QSql::BeforeFirstRow && takeRow(0);
        return fetch(0);
    }

    bool fetchNext() override {
        // BeforeFirstRow is -1, so the first call asks for row 0 in both modes.
        if (!isForwardOnly())
            return fetch(at() + 1);
        return takeRow(at() + 1);
    }

    bool fetchPrevious() override { return !isForwardOnly() && fetch(at() - 1); }

    bool fetch(int i) override {
        // Only the next row can be reached: standing on row 4, fetch(5) works while fetch(4) and
        // fetch(7) fail without a request.
        if (isForwardOnly())
            return i == at() + 1 && (at() == QSql::BeforeFirstRow ? fetchFirst() : fetchNext());
        // Also stops fetchPrevious() on row 0, which asks for -1.
        if (i < 0)
            return false;
        auto out = std::make_shared<Outcome>();
        if (!scroll([i](QSqlQuery& q) { return q.seek(i); }, out))
            return false;
        setAt(i);
        return true;
    }

    bool fetchLast() override {
        if (isForwardOnly()) {
            // The last row of a forward-only query: read on to the end.
            bool any = false;
            // The final, failing fetchNext() leaves row_ and at() alone, so both still describe
            // the last row read.
            while (fetchNext())
                any = true;
            // A read that broke off is a failure even if rows came before it. `any` is also false
            // when no row was left after the current position.
            if (lastError().isValid() || !any)
                return false;
            return true;
        }
        auto out = std::make_shared<Outcome>();
        if (!scroll([](QSqlQuery& q) { return q.last(); }, out))
            return false;
        // The index comes from the real query, because this side doesn't know the row count: with
        // 10 rows it is 9.
        setAt(out->at);
        return true;
    }

    // Served from the copied row. A column out of range gives an invalid value here and counts as
    // null in isNull().
    QVariant data(int i) override { return i >= 0 && i < row_.size() ? row_[i] : QVariant(); }
    bool isNull(int i) override { return i < 0 || i >= row_.size() || row_[i].isNull(); }
    int size() override { return size_; }
    int numRowsAffected() override { return affected_; }
    QSqlRecord record() const override { return record_; }

    QVariant lastInsertId() const override {
        auto out = std::make_shared<Outcome>();
        QString error;
        backend_->call([real = real_, out] {
            if (real->q)
                out->value = real->q->lastInsertId();
        }, error);
        return out->value;
    }

    void detachFromResultSet() override {
        dropRows();
        // Posted and not waited for, as there is no result to bring back. The job copies real_
        // instead of moving it, because the query can be executed again after finish().
        if (!backend_->abandoned())
            backend_->post([real = real_] {
                if (real->q)
                    real->q->finish();
            });
    }

    bool nextResult() override { return false; }

private:
    static void takeState(const QSqlQuery& q, Outcome& out) {
        // After a successful exec, `error` may already hold a failure from fetchBlock(), which
        // lastError() must not replace. If the exec itself failed, its own error is taken.
        if (!out.error.isValid() || !out.ok)
            out.error = q.lastError();
        out.select = q.isSelect();
        out.active = q.isActive();
        out.size = q.size();
        out.affected = q.numRowsAffected();
        if (q.isSelect())
            out.record = q.record();
    }

    void dropRows() {
        // Rows read ahead belong to the previous statement; left here, takeRow() would hand them
        // out as rows of the next one. end_ goes back to false so that takeRow() asks the real
        // query again.
        rows_.clear();
        row_.clear();
        end_ = false;
        fetchError_ = QSqlError();
    }

    // Runs a request; an executing one takes the statement's state.
    bool request(std::function<void()> job, const std::shared_ptr<Outcome>& out, bool executing) {
        QString error;
        // When call() returns false, `out` is not read; the error text from the request is
        // reported instead.
        if (!backend_->call(std::move(job), error)) {
            setLastError(requestError(error));
            setActive(false);
            return false;
        }
        if (!out->ok) {
            setLastError(out->error);
            if (executing)
                setActive(false);
            return false;
        }
        // A mere prepare skips this, so record, sizes and flags change only when a statement was
        // executed.
        if (executing) {
            record_ = out->record;
            size_ = out->size;
            affected_ = out->affected;
            rows_ = std::move(out->rows);
            end_ = out->end;
            fetchError_ = out->error;   // a failure right after the rows brought along
            setSelect(out->select);
            setActive(out->active);
        }
        return true;
    }

    // The next row of a forward-only query, fetched in blocks.
    bool takeRow(int index) {
        // Asks for a block only when the last one is used up. With 600 rows, exec brings rows 0 to
        // 255, the call for row 256 brings 256 to 511, and the call for row 512 brings the
        // remaining 88 with `end` set, so the call after row 599 sends nothing.
        if (rows_.empty() && !end_) {
            auto out = std::make_shared<Outcome>();
            std::shared_ptr<DbBackend> backend = backend_;
            QString error;
            const bool ran = backend_->call([real = real_, out, backend] {
                if (!real->q)
                    return;
                backend->setStatementHandle(odbcStatement(*real->q));
                fetchBlock(*real->q, kBlockRows, *out);
                backend->setStatementHandle(nullptr);
            }, error);
            if (!ran) {
                setLastError(requestError(error));
                // Keeps further calls from sending another request after this one failed.
                end_ = true;
                return false;
            }
            rows_ = std::move(out->rows);
            end_ = out->end;
            fetchError_ = out->error;
        }
        if (rows_.empty()) {
            // Reached only once the buffer is empty, so an error that ended a block shows up after
            // the good rows before it.
            if (fetchError_.isValid())
                setLastError(fetchError_);
            return false;
        }
        row_ = std::move(rows_.front());
        rows_.pop_front();
        setAt(index);
        return true;
    }

    // A move of a scrollable query and the row it lands on.
    bool scroll(std::function<bool(QSqlQuery&)> move, const std::shared_ptr<Outcome>& out) {
        QString error;
        std::shared_ptr<DbBackend> backend = backend_;
        const bool ran = backend_->call([real = real_, out, move, backend] {
            if (!real->q)
                return;
            backend->setStatementHandle(odbcStatement(*real->q));
            out->ok = move(*real->q);
            backend->setStatementHandle(nullptr);
            out->error = real->q->lastError();
            out->at = real->q->at();
            // The row travels back with the move, which saves a second request for its values.
            if (out->ok)
                out->rows.push_back(DbConnection::rowValues(*real->q, real->q->record().count()));
        }, error);
        if (!ran) {
            setLastError(requestError(error));
            return false;
        }
        if (!out->ok) {
            // A move outside the result returns false without an error, so the last error is left
            // alone. row_ also keeps its old content on failure.
            if (out->error.isValid())
                setLastError(out->error);
            return false;
        }
        row_ = std::move(out->rows.front());
        return true;
    }

    std::shared_ptr<DbBackend> backend_;
    // Once the constructor has set the connection name, its contents are used inside jobs only.
    std::shared_ptr<RealQuery> real_;
    QSqlRecord record_;
    int size_ = -1;
    int affected_ = -1;
    // Rows fetched but not yet handed out; the current one has already been moved to row_.
    std::deque<QVariantList> rows_;
    QVariantList row_;
    // The real query has no more to give, though rows_ may still hold some.
    bool end_ = false;
    QSqlError fetchError_;
};
}  // namespace

ThreadDriver::ThreadDriver(std::shared_ptr<DbBackend> backend) : backend_(std::move(backend)) {}

// Sends nothing if realName_ is empty, as after an earlier close().
ThreadDriver::~ThreadDriver() { close(); }

template <class T> T ThreadDriver::ask(std::function<T(QSqlDriver&)> f, T fallback) const {
    if (!isOpen())
        return fallback;
    // The optional tells "no answer" from an answer that happens to equal a default value. A
    // closed driver, a failed request and a missing real driver all end in the fallback.
    auto out = std::make_shared<std::optional<T>>();
    QString error;
    const QString name = realName_;
    if (!backend_->call([f, out, name] {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.driver())
                *out = f(*db.driver());
        }, error) || !*out)
        return fallback;
    return std::move(**out);
}

bool ThreadDriver::openReal(const QString& driverName, const QString& databaseName, const QString& options,
                            Configure configure, QString& error) {
    // Connection names are shared by the whole process, and adding a name twice would replace the
    // first connection. The counter is atomic so that drivers opened on different threads still
    // get different names.
    static std::atomic<quint64> next{0};   // only makes the real connections' names unique
    driverName_ = driverName;
    realName_ = QStringLiteral("tovexe_real_%1").arg(next.fetch_add(1));
    struct Opened {
        bool ok = false;
        QString error;
        quint32 features = 0;
        QVariant handle;
    };
    auto out = std::make_shared<Opened>();
    const QString name = realName_;
    std::shared_ptr<DbBackend> backend = backend_;
    QString callError;
    const bool ran = backend_->call([out, name, driverName, databaseName, options, configure, backend] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(driverName, name);
            db.setConnectOptions(options);
            db.setDatabaseName(databaseName);
            if (!db.open()) {
                const QSqlError e = db.lastError();
                out->error = e.driverText();
                // Both texts are joined by two spaces when present; e.text() serves only if both
                // are empty.
                if (!e.databaseText().isEmpty())
                    out->error += (out->error.isEmpty() ? QString() : QStringLiteral("  ")) + e.databaseText();
                if (out->error.isEmpty())
                    out->error = e.text();
            } else {
                const QVariant h = db.driver()->handle();
                if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
                    backend->setSqliteHandle(*static_cast<void* const*>(h.constData()));
                out->handle = h;
                // Feature f becomes bit f, so hasFeature() can answer later without a request.
                for (int f = 0; f < 32; ++f)
                    if (db.driver()->hasFeature(QSqlDriver::DriverFeature(f)))
                        out->features |= 1u << f;
                // Runs on the database thread with the connection already open, and writes its own
                // error text. An empty `configure` counts as success.
                out->ok = !configure || configure(name, out->error);
                if (!out->ok) {
                    // Withdrawn before the close, so that a cancel can't use the handle of a
                    // closed connection.
                    backend->setSqliteHandle(nullptr);
                    db.close();
                }
            }
        }
        // Outside the block above because every QSqlDatabase copy must be gone before
        // removeDatabase(); otherwise Qt warns that the connection is still in use.
        if (!out->ok)
            QSqlDatabase::removeDatabase(name);
    }, callError);
    if (!ran) {
        // realName_ stays set here, unlike below, so close() still sends its job for a connection
        // the request may have added. When the job itself reported failure, it has already removed
        // the connection.
        error = callError;
        return false;
    }
    if (!out->ok) {
        error = out->error;
        realName_.clear();
        return false;
    }
    features_ = out->features;
    handle_ = out->handle;
    setOpen(true);
    setOpenError(false);
    return true;
}

// The bound comes first because shifting a 32-bit value by 32 or more is undefined.
bool ThreadDriver::hasFeature(DriverFeature f) const { return int(f) < 32 && (features_ >> int(f)) & 1u; }

bool ThreadDriver::open(const QString&, const QString&, const QString&, const QString&, int, const QString&) {
    // Opened through openReal only, which knows the real driver.
    return isOpen();
}

void ThreadDriver::close() {
    if (realName_.isEmpty())
        return;
    const QString name = realName_;
    std::shared_ptr<DbBackend> backend = backend_;
    auto job = [name, backend] {
        backend->setSqliteHandle(nullptr);
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    // An abandoned provider closes when it returns; otherwise the close is waited for.
    QString error;
    // If the waited call fails, the same job is posted instead. Running it twice does no harm, as
    // the second run finds no connection of that name.
    if (backend_->abandoned() || !backend_->call(job, error))
        backend_->post(job);
    // An empty name marks the driver as closed, so a second close() returns at once.
    realName_.clear();
    handle_ = QVariant();
    setOpen(false);
}

QSqlResult* ThreadDriver::createResult() const { return new ThreadResult(this, backend_, realName_); }

bool ThreadDriver::transactionStep(int step) {
    struct Step {
        bool ok = false;
        QSqlError error;
    };
    auto out = std::make_shared<Step>();
    const QString name = realName_;
    QString error;
    if (!isOpen() || !backend_->call([out, name, step] {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            // 0 begins, 1 commits, and any other value rolls back.
            out->ok = step == 0 ? db.transaction() : step == 1 ? db.commit() : db.rollback();
            out->error = db.lastError();
        }, error)) {
        // A closed driver sends no request and so has no error text; the backend's no-response
        // text fills in.
        setLastError(requestError(error.isEmpty() ? backend_->noResponseText() : error));
        return false;
    }
    setLastError(out->ok ? QSqlError() : out->error);
    return out->ok;
}

bool ThreadDriver::beginTransaction() { return transactionStep(0); }
bool ThreadDriver::commitTransaction() { return transactionStep(1); }
bool ThreadDriver::rollbackTransaction() { return transactionStep(2); }

QStringList ThreadDriver::tables(QSql::TableType type) const {
    // The lambdas given to ask() run on the database thread, so they capture their arguments by
    // value.
    return ask<QStringList>([type](QSqlDriver& d) { return d.tables(type); }, {});
}

QSqlIndex ThreadDriver::primaryIndex(const QString& table) const {
    return ask<QSqlIndex>([table](QSqlDriver& d) { return d.primaryIndex(table); }, QSqlIndex());
}

QSqlRecord ThreadDriver::record(const QString& table) const {
    return ask<QSqlRecord>([table](QSqlDriver& d) { return d.record(table); }, QSqlRecord());
}

QString ThreadDriver::escapeIdentifier(const QString& identifier, IdentifierType type) const {
    // Quoting rules differ between databases, so the real driver is asked, at the cost of a
    // request for each identifier.
    return ask<QString>([identifier, type](QSqlDriver& d) { return d.escapeIdentifier(identifier, type); }, identifier);
}
