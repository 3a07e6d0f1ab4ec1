// One field's values over a run of record-set positions, as the grid shows them (valueText),
// read in few statements: the rows are fetched by their identities, thousands per statement,
// so that a tool walking a million rows does not fetch them a page at a time. The texts are
// those of RecordSet::value, with its value limit and its "None Record" for a row gone since.
#pragma once
#include "db/connection.h"
#include "db/record_set.h"
#include <QString>
#include <vector>

class ColumnReader {
public:
    // Reads from `rs`, open on `conn`, the field at `field` (0-based).
    ColumnReader(DbConnection& conn, RecordSet& rs, int field);
    // The texts of positions first .. first + count - 1 into `out`, in position order. False
    // with `error` set when a statement fails or a row cannot be read.
    bool read(qint64 first, qint64 count, std::vector<QString>& out, QString& error);

    // Rows per statement: small enough that Esc is seen soon between two pieces.
    static constexpr qint64 kRowsPerRead = 8192;

private:
    bool readSqlite(qint64 first, qint64 count, std::vector<QString>& out, QString& error);
    bool readPostgres(qint64 first, qint64 count, std::vector<QString>& out, QString& error);
    QString keyArray(qint64 first, qint64 count) const;
    DbConnection& conn_;
    RecordSet& rs_;
    int field_;
    enum class Way { Pages, Sqlite, Postgres } way_ = Way::Pages;
    QString pgType_;   // PostgreSQL: the identity's type ("tid", "integer", ...)
};
