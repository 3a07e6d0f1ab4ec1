// The record set a view shows: the ordered identities of its rows (rowid, primary key or
// ctid), read once, and the rows themselves fetched in pages by identity, so a table of a
// million rows costs its keys and a few pages, never all its values. Positions are 0-based
// here; the grid model and the window count the 1-based rows of the display.
// A source without identity (a view, a keyless table of another ODBC source) is read-only and
// paged by row number in the source's own order.
#pragma once
#include "db/connection.h"
#include <QVariant>
#include <deque>
#include <vector>

class RecordSet {
public:
    // Opens `table` on `conn` (not owned; it must outlive the record set). With `notNullField`
    // only the rows where that field is not NULL.
    bool open(DbConnection& conn, const QString& table, const QString& notNullField, QString& error);
    void close();
    bool isOpen() const { return conn_ != nullptr; }

    qint64 size() const { return size_; }
    const std::vector<DbField>& fields() const { return fields_; }
    const DbIdentity& identity() const { return identity_; }
    bool readOnly() const { return identity_.readOnly(); }
    const QString& table() const { return table_; }

    // The value of field `field` in row `row`; an invalid QVariant (with `error` set) when the
    // row cannot be read, a null QVariant for NULL.
    QVariant value(qint64 row, int field, QString* error = nullptr);
    // The identity of a row (its key values in identity order); empty for read-only sources.
    QVariantList rowIdentity(qint64 row) const;
    // Reads the identities and drops the cached pages again (after a change of the table).
    bool refresh(QString& error);

    static constexpr int kPageRows = 256;
    static constexpr int kCachedPages = 8;

private:
    struct Page {
        qint64 first = 0;
        std::vector<QVariantList> rows;
    };
    bool loadPage(qint64 first, QString& error);
    QString whereFilter() const;

    DbConnection* conn_ = nullptr;
    QString table_;
    QString notNullField_;
    std::vector<DbField> fields_;
    DbIdentity identity_;
    qint64 size_ = 0;
    // Identities: one 64-bit key per row (rowid and integer keys), or `stride` values per row.
    std::vector<qint64> intKeys_;
    std::vector<QVariant> keys_;
    int stride_ = 0;
    std::deque<Page> pages_;   // most recently used first
};
