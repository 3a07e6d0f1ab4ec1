// dBase and FoxPro tables: the header checks, the window's type of each field, and the field
// values of a record in both directions (the record bytes shapelib hands out and takes back).
// The FoxPro types I, B, Y, T and the DBT and FPT memo files are read here; shapelib reads the
// header, the field descriptors and the records.
#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

struct DbfField {
    QString name;
    char type = 'C';
    int offset = 0;        // in the record, the deleted flag being byte 0
    int width = 0;
    int decimals = 0;
    int code = 202;        // the window's field type (db/field_types.h)
    int nullBit = -1;      // FoxPro: the field's bit in _NullFlags, -1 when not nullable
    bool hidden = false;   // _NullFlags itself
};

struct DbfTable {
    QString path;
    bool foxPro = false;
    unsigned char version = 0;
    int records = 0;
    int headerLength = 0;
    int recordLength = 0;
    const char* codec = nullptr;    // the code page; null: the text rule decides (see below)
    std::vector<DbfField> fields;
    int nullFlagsField = -1;        // index of _NullFlags
    QString memoPath;               // the DBT or FPT file, when a field is a memo
    int memoBlockSize = 512;
    bool hasEndMark = false;        // the file ends with 0x1A after the last record
};

// Reads and checks the header of `path` (through shapelib); false with the reason. A FoxPro
// header read as dBase is refused, as are a truncated file, a record count beyond the file,
// field widths that do not add up to the record and a type the window cannot read.
bool openDbfTable(const QString& path, bool foxPro, DbfTable& out, QString& reason);

// The text codec of the table's character fields: its language byte's (0x13/0x7B windows-31j,
// 0x03/0x57 windows-1252), else UTF-8 when every character value is valid UTF-8, else
// windows-31j. `sample` gives the character bytes of the table for that choice.
const char* dbfCodec(const DbfTable& t, const std::vector<QByteArray>& sample);

// The value of field `f` in record bytes `rec` (the deleted flag first); false with the reason
// (a malformed number or date, a memo block beyond its file; tooLarge for a memo over the
// value limit). Character fields lose their trailing blanks; empty numbers, dates and
// logicals are NULL.
bool dbfValue(const DbfTable& t, int f, const QByteArray& rec, const char* codec, QVariant& out, QString& reason,
              bool& tooLarge);

// Writes `v` into field `f` of `rec`; false with the reason (a number too wide for the field,
// "Character  No Code [x]" for a character the code page cannot hold). Memo fields cannot be
// written.
bool dbfPut(const DbfTable& t, int f, QByteArray& rec, const char* codec, const QVariant& v, QString& reason);
