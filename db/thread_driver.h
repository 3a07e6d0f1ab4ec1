// The Qt SQL driver the program's code sees: it owns nothing of the provider and hands every
// call to the connection's database thread (db/db_thread.h), where the real driver (QSQLITE,
// QODBC) and its queries live. So QSqlDatabase, QSqlQuery, transactions and schema calls work
// as usual on the caller's thread, while the provider is only ever used from its own thread.
#pragma once
#include "db/db_thread.h"
#include <QSqlDriver>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class ThreadDriver : public QSqlDriver {
public:
    explicit ThreadDriver(std::shared_ptr<DbBackend> backend);
    ~ThreadDriver() override;

    // Opens the real connection on the database thread: `driverName`'s plug-in with
    // `databaseName` and `options`; `configure` then runs there on the open connection (false
    // with its error closes it again).
    using Configure = std::function<bool(const QString& connectionName, QString& error)>;
    bool openReal(const QString& driverName, const QString& databaseName, const QString& options, Configure configure,
                  QString& error);
    const QString& realDriverName() const { return driverName_; }
    const std::shared_ptr<DbBackend>& backend() const { return backend_; }
    // The real connection's name (valid on the database thread only).
    const QString& realName() const { return realName_; }

    bool hasFeature(DriverFeature f) const override;
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& options) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlIndex primaryIndex(const QString& table) const override;
    QSqlRecord record(const QString& table) const override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;
    QVariant handle() const override { return handle_; }

private:
    bool transactionStep(int step);
    template <class T> T ask(std::function<T(QSqlDriver&)> f, T fallback) const;

    std::shared_ptr<DbBackend> backend_;
    QString driverName_;
    QString realName_;
    quint32 features_ = 0;
    QVariant handle_;
};
