// Data files that no provider here opens (Excel workbooks, dBase and FoxPro tables, Paradox
// tables, Access files read without a DSN) are read by their readers into tables of a scratch
// SQLite file, as text tables are (db/csv_import.h). A reader imports everything or nothing:
// a file it cannot read completely gives the reason, never a guess.
#pragma once
#include "db/connection.h"
#include "db/record_set.h"
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

// The largest value the window reads (a memo, a cell, a field); a larger one is refused
// before it is read.
inline constexpr qint64 kMaxValueBytes = RecordSet::kMaxValueBytes;

struct FileTable {
    QString name;
    std::vector<DbField> fields;   // the reader's types (setFieldTypes)
};

struct FileImport {
    bool ok = false;
    QString reason;                // why nothing was imported ("DBF  Record Count  Beyond File")
    bool tooLarge = false;         // a value beyond kMaxValueBytes
    std::vector<FileTable> tables;
};

// Reads the data file `path` of window type `dbType` (dbtype:: Xls, Db, DBase, FoxPro, Mdb)
// into new tables of `target`, all in one transaction. With `onlyTable` an Access file gives
// only that table (the other readers read every table).
FileImport importFileTables(const QString& path, int dbType, DbConnection& target, const QString& onlyTable = QString());

// One table of the scratch file being filled: CREATE TABLE with the declared types that keep
// the reader's values (integers, reals, texts, blobs), then bound INSERTs. With `rowId` the
// row gets that rowid (the record's number in its file, so that deleted records leave gaps).
class ScratchTable {
public:
    bool create(DbConnection& target, const QString& table, const std::vector<DbField>& fields, QString& error);
    bool add(const QVariantList& row, QString& error, qint64 rowId = 0);
    qint64 rows() const { return rows_; }

private:
    DbConnection* target_ = nullptr;
    QString insertSql_, insertWithIdSql_;
    qint64 rows_ = 0;
};

// A file beside `path` with the same base name and the suffix `suffix` in any letter case
// (a memo or index file of a table); empty when there is none.
QString siblingFile(const QString& path, const QString& suffix);

// Text in a single-byte or double-byte code page, by its codec name ("windows-31j",
// "windows-1252", "IBM437"); ok false when the bytes do not decode.
QString decodeCodePage(const QByteArray& bytes, const char* codec, bool* ok = nullptr);
// The bytes of `text` in that code page; ok false when a character has no form there.
QByteArray encodeCodePage(const QString& text, const char* codec, bool* ok = nullptr);
