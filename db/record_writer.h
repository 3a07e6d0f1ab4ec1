// The write layer of the database window: records changed, added and deleted by their
// identity (rowid, primary key or ctid), every change in one transaction, and the helpers
// structure changes use to run several statements as one. Values are always bound. Many
// cells cost few round trips: SQLite runs one prepared UPDATE again for every record (in
// process, cheaper than any batch), PostgreSQL takes each column of up to 50,000 records as
// one array parameter, and values neither can take go as batched UPDATE ... FROM a VALUES
// list. PostgreSQL values are cast to their column's type inside the statement.
#pragma once
#include "db/connection.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// What a committed change did, for the write-back of file tables.
struct RecordChange {
    enum class Kind { Update, Insert, Delete } kind = Kind::Update;
    QString table;
    QStringList fields;                    // the fields written (Update, Insert)
    std::vector<QVariantList> identities;  // the records changed, added (when the source
                                           // returns them) or deleted, in statement order
};
// Runs after a change's statements inside its transaction, just before the commit: false
// (with `error`) rolls the whole change back. A file table's write-back goes here, so the
// scratch database and the data file never disagree.
using RecordChangeHook = std::function<bool(DbConnection& conn, const RecordChange& change, QString& error)>;

// Runs `body` in one transaction of `conn`: committed when it returns true, rolled back
// otherwise (its error kept). False with `error` set on any failure.
bool dbTransaction(DbConnection& conn, const std::function<bool(QString& error)>& body, QString& error);

class RecordWriter {
public:
    // Writes to `table`, whose records `identity` tells apart (it must not be read-only).
    RecordWriter(DbConnection& conn, QString table, DbIdentity identity);
    void setHook(RecordChangeHook hook) { hook_ = std::move(hook); }

    struct Cell {
        QVariantList identity;   // the record (RecordSet::rowIdentity)
        QString field;
        QVariant value;          // a null QVariant writes NULL
    };
    // Writes every cell in one transaction; a later cell of the same record and field wins.
    bool update(const std::vector<Cell>& cells, QString& error);
    // The same inside a transaction the caller holds (dbTransaction), so that a long run can
    // write its cells in pieces as they come; `change` gathers what each piece did (its kind
    // set by the caller). No hook runs here: finishInside() runs it. Call ready() before the
    // transaction opens: it reads the column types, and a query inside the transaction is no
    // option on psqlODBC with declare/fetch, which ended the transaction when the query's
    // cursor closed.
    bool updateInside(const std::vector<Cell>& cells, RecordChange& change, QString& error);
    // Runs the hook for the change gathered by updateInside, last inside the caller's
    // transaction: false (with `error`) means the transaction must be rolled back.
    bool finishInside(RecordChange& change, QString& error) { return finish(change, error); }
    // The checks and reads every write needs first; false with `error` (the source cannot be
    // written, or its column types cannot be read).
    bool ready(QString& error);
    // Adds one record per entry of `rows` (values in the order of `fields`; no fields: a
    // record of defaults), in one transaction.
    bool insert(const QStringList& fields, const std::vector<QVariantList>& rows, QString& error);
    // Adds `count` records whose `field` holds first, first + 1, ... (as text with `asText`),
    // in one statement over a generated series. `first + count - 1` must not overflow.
    bool insertSeries(const QString& field, qint64 first, qint64 count, bool asText, QString& error);
    // Deletes the records, in the order given, in one transaction.
    bool remove(const std::vector<QVariantList>& identities, QString& error);

    // The last committed change (identities of added records only where the source returns
    // them: SQLite and PostgreSQL; on PostgreSQL without a key the new ctids of updated rows).
    const RecordChange& lastChange() const { return last_; }

    // Parameters per batched statement. Qt's binding grows faster than linearly with the
    // parameters of one statement, which costs SQLite more than a statement does; libpq takes a
    // parameter description of more than 30000 bytes (4 per parameter) for a lost connection.
    int maxParams() const { return conn_.dialect() == SqlDialect::SQLite ? 500 : kMaxServerParams; }
    static constexpr int kMaxServerParams = 4000;

private:
    bool writable(QString& error) const;   // false ("Data   No Change File") without identity
    bool columnTypes(QString& error);
    QString columnType(const QString& column) const;   // PostgreSQL: the column's type text
    QString mark(const QString& column) const;         // "?" or "CAST(? AS type)"
    QString identityColumn(int i) const;         // the quoted identity column of `table`
    QString identityReturning() const;
    bool finish(RecordChange& change, QString& error);
    // A record of an update: its identity and the last cell given for each of its fields, in
    // field-name order (pointers into the caller's cells).
    struct Record {
        const QVariantList* identity = nullptr;
        const Cell* const* cells = nullptr;
        size_t count = 0;
    };
    bool updateBatch(const QStringList& fields, const std::vector<const Record*>& rows, RecordChange& change, QString& error);

    DbConnection& conn_;
    QString table_;
    QString quotedTable_;
    DbIdentity identity_;
    RecordChangeHook hook_;
    RecordChange last_;
    bool typesRead_ = false;
    std::vector<std::pair<QString, QString>> types_;   // PostgreSQL column -> type text
};
