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
    // Opens the rows of `table` that satisfy `where` (SQL with "?" marks for `values`, names
    // quoted by the caller), in identity order. An empty `where` opens the whole table.
    bool openWhere(DbConnection& conn, const QString& table, const QString& where, const QVariantList& values,
                   QString& error);
    // Shows rows that were read already (the result of a query): read-only, no identity.
    void openRows(DbConnection& conn, std::vector<DbField> fields, std::vector<QVariantList> rows);
    // Shows the result of a query streamed into `table` of `scratch` (db/sql_mode.h: row n has
    // rowid n): read-only, no identity, paged by row number; `scratch` must outlive the set.
    void openResult(DbConnection& scratch, const QString& table, std::vector<DbField> fields, qint64 rows);
    // Orders the rows by `orderBy` (SQL; ties by identity) and reads the identities again; an
    // empty text returns to identity order, the order the rows were read in.
    bool setOrder(const QString& orderBy, QString& error);
    const QString& order() const { return order_; }
    // The positions of the rows in the order `orderBy` gives (ties by identity), without
    // changing the record set: out[i] is the position of the i-th row in that order. Sources
    // with identity only.
    bool orderedPositions(const QString& orderBy, std::vector<qint64>& out, QString& error);
    // Query results (openRows, openResult): shows them in the order `positions` (indexes of the
    // rows as read; empty: as read).
    void setRowOrder(std::vector<qint64> positions);
    // The WHERE text and values the record set was opened with (empty for a whole table).
    QString filterSql() const;
    const QVariantList& filterValues() const { return filterValues_; }
    bool fromRows() const { return fromRows_; }
    // The identity columns as SQL (rowid, ctid or the quoted key columns).
    QString identitySql() const;
    void close();
    bool isOpen() const { return conn_ != nullptr; }
    // A request of the record set's connection is in flight (the events its wait serves must
    // not read the record set, which may be half read).
    bool busy() const;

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
    // Drops the cached pages only: after values changed that are not part of any identity.
    void dropCachedPages() { pages_.clear(); }
    // Reads the identities and drops the cached pages again (after a change of the table).
    bool refresh(QString& error);

    static constexpr int kPageRows = 256;
    static constexpr int kCachedPages = 8;
    // The largest value read: a page holding a larger one is refused before it is fetched,
    // with tooLargeText() as the error.
    static constexpr qint64 kMaxValueBytes = qint64(256) << 20;
    static QString tooLargeText() { return QStringLiteral("Out of memory"); }
    void setMaxValueBytes(qint64 bytes) { maxValueBytes_ = bytes; }
    qint64 maxValueBytes() const { return maxValueBytes_; }
    // True when no value of the rows `from` (a FROM ... LIMIT text with `values` for its marks)
    // selects is over the limit; false with tooLargeText() or the source's error otherwise.
    bool valuesFit(const QString& from, const QVariantList& values, QString& error);

private:
    struct Page {
        qint64 first = 0;
        std::vector<QVariantList> rows;
    };
    bool start(DbConnection& conn, const QString& table, const QString& notNullField, QString& error);
    bool loadPage(qint64 first, QString& error);
    bool loadResultPage(Page& page, qint64 first, qint64 count, QString& error);
    bool loadPageByKeys(Page& page, qint64 first, qint64 count, QString& error);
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
    qint64 maxValueBytes_ = kMaxValueBytes;
    QString filter_;           // a search's condition, ANDed with the not-null filter
    QVariantList filterValues_;
    QString order_;            // ORDER BY before the identity; empty: identity order
    bool fromRows_ = false;    // a query's result: in rows_, or in a scratch table (table_)
    std::vector<QVariantList> rows_;
    std::vector<qint64> rowOrder_;   // position -> index in rows_; empty: as read
};
