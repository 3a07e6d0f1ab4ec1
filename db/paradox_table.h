// Paradox tables through pxlib: opening with the checks a damaged file needs, the window's
// type of each field, and the field values of a record in both directions.
#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

struct ParadoxField {
    QString name;
    int pxType = 0;      // pxlib's field type (pxfAlpha, ...)
    int offset = 0;
    int width = 0;
    int decimals = 0;
    int code = 202;      // the window's field type (db/field_types.h)
};

// An open Paradox file; closed with the object.
class ParadoxTable {
public:
    ParadoxTable();
    ~ParadoxTable();
    ParadoxTable(const ParadoxTable&) = delete;
    ParadoxTable& operator=(const ParadoxTable&) = delete;

    // Opens and checks `path` (read-only, or for writing records); false with the reason.
    bool open(const QString& path, bool write, QString& reason);
    int records() const { return records_; }
    int recordSize() const { return recordSize_; }
    const std::vector<ParadoxField>& fields() const { return fields_; }
    const char* codec() const { return codec_; }
    void setCodec(const char* codec) { codec_ = codec; }
    int codePage() const { return codePage_; }

    // The bytes of record `i`; false when it cannot be read.
    bool record(int i, QByteArray& out);
    // Writes record bytes at position `i` (0-based); false on failure.
    bool putRecord(int i, QByteArray& rec);
    // Removes record `i`; the records after it move up. Negative on failure.
    int deleteRecord(int i);
    bool value(int field, QByteArray& rec, QVariant& out, QString& reason);
    // Writes `v` into `rec`; "Character  No Code [x]" for a character outside the code page.
    bool put(int field, QByteArray& rec, const QVariant& v, QString& reason);
    // The text pxlib reported last (its error handler).
    const QString& libraryError() const { return libraryError_; }

private:
    struct Doc;
    std::unique_ptr<Doc> doc_;
    int records_ = 0;
    int recordSize_ = 0;
    int codePage_ = 0;
    const char* codec_ = nullptr;
    std::vector<ParadoxField> fields_;
    QString libraryError_;
};
