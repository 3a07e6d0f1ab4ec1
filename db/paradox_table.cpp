// Paradox records through pxlib. pxlib reports through an error handler of ours, so a damaged
// file gives a reason instead of output on stderr; the values are read without pxlib's
// recoding and decoded here with the table's code page.
#include "db/paradox_table.h"
#include "db/field_types.h"
#include "db/file_tables.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QtEndian>
#include <cmath>
#include <cstdio>
extern "C" {
#include <paradox.h>
}

namespace {
// Reads and writes single records of a Paradox table and converts their fields to and from
// QVariant. open checks the raw header against the file size before pxlib sees the file, then
// fills fields_ with the place of each field. After that a record travels as a byte buffer: record
// fills it, value decodes one field, put changes one, putRecord stores it. value and put use doc_
// without a test, so they need a successful open first. Texts go through codec_, or windows-31j
// while that is null.
constexpr long kSdnOffset = 1721425;   // the serial day number of 1 January 0001, less one

// `data` is the address of libraryError_ given to PX_new3, so the ParadoxTable must stay where it
// is while the document is open. Each message replaces the one before.
void onLibraryError(pxdoc_t*, int, const char* msg, void* data) {
    auto* text = static_cast<QString*>(data);
    if (text)
        *text = QString::fromLocal8Bit(msg).trimmed();
}

// Gives -1 for a type it does not know, on which open refuses the file.
int windowType(int t, int len) {
    switch (t) {
    case pxfAlpha: return fieldtype::VarWChar;
    case pxfDate: return fieldtype::DBDate;
    case pxfShort: return fieldtype::SmallInt;
    case pxfLong: case pxfAutoInc: return fieldtype::Integer;
    case pxfCurrency: return fieldtype::Currency;
    case pxfNumber: return fieldtype::Double;
    case pxfLogical: return fieldtype::Boolean;
    case pxfMemoBLOb: case pxfFmtMemoBLOb: return fieldtype::LongVarWChar;
    case pxfBLOb: case pxfOLE: case pxfGraphic: return fieldtype::LongVarBinary;
    case pxfTime: return fieldtype::DBTime;
    case pxfTimestamp: return fieldtype::DBTimeStamp;
    case pxfBCD: return fieldtype::Numeric;
    case pxfBytes: return fieldtype::Binary;
    default: (void)len; return -1;
    }
}

// A null result means that the code page is not one of these four; readParadox then chooses a
// codec from the texts themselves.
const char* codecOf(int codePage) {
    switch (codePage) {
    case 932: return "windows-31j";
    case 1252: return "windows-1252";
    case 437: return "IBM437";
    case 850: return "IBM850";
    default: return nullptr;
    }
}

// Day 1 is 1 January 0001. For example 719163 + 1721425 = 2440588, which is 1970-01-01. A day
// number that gives no valid date yields an empty text.
QString dateText(long days) {
    int y = 0, m = 0, d = 0;
    PX_SdnToGregorian(days + kSdnOffset, &y, &m, &d);
    return QDate(y, m, d).toString(Qt::ISODate);
}

// The types whose content can lie in the separate .mb file, which open therefore has to find.
bool isBlobType(int t) {
    return t == pxfMemoBLOb || t == pxfFmtMemoBLOb || t == pxfBLOb || t == pxfOLE || t == pxfGraphic;
}

}  // namespace

// Owns the pxlib document and the stream beneath it. The stream is closed last because pxlib may
// still use it in PX_close. open builds a Doc locally, so a failed open releases both as well.
struct ParadoxTable::Doc {
    pxdoc_t* px = nullptr;
    FILE* fp = nullptr;
    ~Doc() {
        if (px) {
            PX_close(px);
            PX_delete(px);
        }
        if (fp)
            std::fclose(fp);
    }
};

ParadoxTable::ParadoxTable() = default;
ParadoxTable::~ParadoxTable() = default;

bool ParadoxTable::open(const QString& path, bool write, QString& reason) {
    // The old document goes first, and doc_ is set again only at the end of open. After a failure
    // record, putRecord and deleteRecord therefore report failure instead of working on the former
    // file.
    doc_.reset();
    fields_.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("DB  No Read");
        return false;
    }
    const qint64 size = f.size();
    const QByteArray head = f.read(0x78);
    f.close();
    // The fields read below end well inside 0x58 bytes, so a shorter file is refused before the
    // header bytes are looked at.
    if (head.size() < 0x58) {
        reason = QStringLiteral("Paradox  Header  Truncated");
        return false;
    }
    const uchar* h = reinterpret_cast<const uchar*>(head.constData());
    const int fileType = h[4];
    // Only table files, with or without an index, pass; other Paradox files share the header form
    // but hold no records for this reader.
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB) {
        reason = QStringLiteral("Paradox  Table  None  ( File Type %1 )").arg(fileType);
        return false;
    }
    const int headerSize = qFromLittleEndian<quint16>(h + 2);
    const int blockKb = h[5];
    const quint32 records = qFromLittleEndian<quint32>(h + 6);
    const int usedBlocks = qFromLittleEndian<quint16>(h + 0x0C);
    const int recordSize = qFromLittleEndian<quint16>(h + 0);
    // A record size of 0 has to be refused here because it is a divisor further down.
    if (headerSize < 0x58 || blockKb < 1 || blockKb > 32 || recordSize < 1) {
        reason = QStringLiteral("Paradox  Header  Incorrect");
        return false;
    }
    // The file may be longer than its blocks but not shorter: a header of 2048 bytes and 3 blocks
    // of 4 KiB need 14336 bytes. The 64-bit sum matters, since 65535 blocks of 32 KiB plus the
    // header can exceed the range of int.
    if (qint64(headerSize) + qint64(usedBlocks) * blockKb * 1024 > size) {
        reason = QStringLiteral("Paradox  File  Truncated");
        return false;
    }
    // Each block holds at most (block size - 6) / record size records.
    if (qint64(records) > qint64(usedBlocks) * ((blockKb * 1024 - 6) / recordSize)) {
        // With 4 KiB blocks and records of 100 bytes, a block holds (4096 - 6) / 100 = 40 records,
        // so 3 blocks allow 120 and a header that claims 121 ends here.
        reason = QStringLiteral("Paradox  Record Count  Beyond File");
        return false;
    }
    auto doc = std::make_unique<Doc>();
    // "r+b" keeps the existing content and needs an existing file; nothing is created or cut off.
    doc->fp = std::fopen(QFile::encodeName(path).constData(), write ? "r+b" : "rb");
    if (!doc->fp) {
        reason = QStringLiteral("DB  No Read");
        return false;
    }
    doc->px = PX_new3(onLibraryError, nullptr, nullptr, nullptr, &libraryError_);
    if (!doc->px || PX_open_fp(doc->px, doc->fp) < 0) {
        reason = QStringLiteral("Paradox  Header  Incorrect") + (libraryError_.isEmpty() ? QString() : QStringLiteral("  ( ") + libraryError_ + QStringLiteral(" )"));
        return false;
    }
    pxhead_t* ph = doc->px->px_head;
    records_ = ph->px_numrecords;
    recordSize_ = ph->px_recordsize;
    codePage_ = ph->px_doscodepage;
    codec_ = codecOf(codePage_);
    if (ph->px_encryption != 0) {
        reason = QStringLiteral("Paradox  Password");
        return false;
    }
    const pxfield_t* pf = PX_get_fields(doc->px);
    const int n = PX_get_num_fields(doc->px);
    int offset = 0;
    bool blobs = false;
    // The fields lie in a record one after another without gaps, so each offset is the sum of the
    // widths before it.
    for (int i = 0; i < n; ++i) {
        ParadoxField fd;
        fd.name = QString::fromLatin1(pf[i].px_fname);
        // The cast by way of uchar keeps a type byte above 127 from becoming negative.
        fd.pxType = uchar(pf[i].px_ftype);
        fd.width = pf[i].px_flen;
        fd.decimals = pf[i].px_fdc;
        fd.offset = offset;
        fd.code = windowType(fd.pxType, fd.width);
        offset += fd.width;
        if (fd.code < 0) {
            reason = QStringLiteral("Paradox  Field Type  Unknown [%1]  ( %2 )").arg(fd.pxType).arg(fd.name);
            return false;
        }
        blobs = blobs || isBlobType(fd.pxType);
        fields_.push_back(fd);
    }
    // Widths of 4, 8 and 20 must meet a record size of 32. Were the sum larger, value and put
    // would reach past the buffer that record allocates.
    if (n <= 0 || offset != recordSize_) {
        reason = QStringLiteral("Paradox  Field Size  Incorrect");
        return false;
    }
    // Only a table with memo or blob fields needs its .mb file; without such fields a missing one
    // does no harm.
    if (blobs) {
        const QString mb = siblingFile(path, QStringLiteral("mb"));
        if (mb.isEmpty()) {
            reason = QStringLiteral("MB  None File");
            return false;
        }
        if (PX_set_blob_file(doc->px, QFile::encodeName(mb).constData()) < 0) {
            reason = QStringLiteral("MB  No Read");
            return false;
        }
    }
    doc_ = std::move(doc);
    return true;
}

// `i` counts from 0. The buffer is always recordSize_ bytes long, the size that the field offsets
// refer to.
bool ParadoxTable::record(int i, QByteArray& out) {
    out = QByteArray(recordSize_, '\0');
    return doc_ && PX_get_record(doc_->px, i, out.data()) != nullptr;
}

// `rec` must have the full record length, as a buffer from record has, because pxlib gets only the
// pointer.
bool ParadoxTable::putRecord(int i, QByteArray& rec) {
    return doc_ && PX_put_recordn(doc_->px, rec.data(), i) >= 0;
}

// Since later records move up, a caller that removes several by number has to begin with the
// highest.
int ParadoxTable::deleteRecord(int i) {
    return doc_ ? PX_delete_record(doc_->px, i) : -1;
}

// The pxlib getters return a negative number on failure, 0 for a blank field and a positive number
// for a value. A blank thus leaves `out` an invalid QVariant while the result is true.
bool ParadoxTable::value(int field, QByteArray& rec, QVariant& out, QString& reason) {
    const ParadoxField& fd = fields_[size_t(field)];
    pxdoc_t* px = doc_->px;
    char* data = rec.data() + fd.offset;
    out = QVariant();
    auto bad = [&]() {
        reason = QStringLiteral("Paradox  Value  Incorrect  ( %1 )").arg(fd.name);
        return false;
    };
    switch (fd.pxType) {
    case pxfAlpha: {
        char* v = nullptr;
        const int rc = PX_get_data_alpha(px, data, fd.width, &v);
        if (rc < 0)
            return bad();
        if (rc > 0 && v) {
            // The bytes are copied and pxlib's memory is freed before decoding, so the early
            // return on a bad character leaks nothing.
            const QByteArray bytes(v);
            px->free(px, v);
            bool ok = true;
            const char* codec = codec_ ? codec_ : "windows-31j";
            out = decodeCodePage(bytes, codec, &ok);
            if (!ok)
                return bad();
        }
        return true;
    }
    case pxfShort: {
        short s = 0;
        const int rc = PX_get_data_short(px, data, fd.width, &s);
        if (rc > 0)
            out = qlonglong(s);
        return rc >= 0 ? true : bad();
    }
    case pxfLong: case pxfAutoInc: case pxfDate: case pxfTime: {
        long l = 0;
        const int rc = PX_get_data_long(px, data, fd.width, &l);
        if (rc < 0)
            return bad();
        // Dates arrive as day numbers and times as milliseconds since midnight: 45296000 becomes
        // "12:34:56".
        if (rc > 0) {
            if (fd.pxType == pxfDate)
                out = dateText(l);
            else if (fd.pxType == pxfTime)
                out = QTime::fromMSecsSinceStartOfDay(int(l % 86400000)).toString(QStringLiteral("HH:mm:ss"));
            else
                out = qlonglong(l);
        }
        return true;
    }
    case pxfCurrency: case pxfNumber: case pxfTimestamp: {
        double d = 0;
        const int rc = PX_get_data_double(px, data, fd.width, &d);
        if (rc < 0)
            return bad();
        if (rc > 0) {
            if (fd.pxType == pxfTimestamp) {
                // A timestamp is a count of milliseconds whose whole days use the same numbering
                // as dateText: 62135728496000 / 86400000 gives day 719163 with 45296000 left over,
                // hence "1970-01-01 12:34:56". Rounding comes first so that a tiny error in the
                // double cannot drop a second. Parts of a second are not shown.
                const qint64 ms = qint64(std::llround(d));
                const long days = long(ms / 86400000);
                out = dateText(days) + u' '
                    + QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)).toString(QStringLiteral("HH:mm:ss"));
            } else {
                out = d;
            }
        }
        return true;
    }
    case pxfLogical: {
        char c = 0;
        const int rc = PX_get_data_byte(px, data, fd.width, &c);
        if (rc > 0)
            out = qlonglong(c ? 1 : 0);
        return rc >= 0 ? true : bad();
    }
    case pxfBCD: {
        char* v = nullptr;
        const int rc = PX_get_data_bcd(px, reinterpret_cast<unsigned char*>(data), fd.decimals, &v);
        if (rc < 0)
            return bad();
        if (rc > 0 && v) {
            // The number stays text, so no digit is lost in a double.
            out = QString::fromLatin1(v);
            px->free(px, v);
        }
        return true;
    }
    case pxfBytes: {
        char* v = nullptr;
        const int rc = PX_get_data_bytes(px, data, fd.width, &v);
        if (rc < 0)
            return bad();
        if (rc > 0 && v) {
            // The full field width is copied, including NUL bytes.
            out = QByteArray(v, fd.width);
            px->free(px, v);
        }
        return true;
    }
    default: {
        // Memos and blobs: the size is in the field's last ten bytes.
        if (fd.width < 10)
            return bad();
        // With a width of 240 the trailer begins at byte 230 and the size at byte 234. Reading it
        // here refuses an oversized value before pxlib loads it.
        const quint32 size = qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(data) + fd.width - 6);
        if (size == 0)
            return true;
        if (qint64(size) > kMaxValueBytes) {
            // readParadox compares this exact text to set tooLarge.
            reason = QStringLiteral("Out of memory");
            return false;
        }
        int mod = 0, blobSize = 0;
        char* v = nullptr;
        const int rc = fd.pxType == pxfGraphic ? PX_get_data_graphic(px, data, fd.width, &mod, &blobSize, &v)
                                               : PX_get_data_blob(px, data, fd.width, &mod, &blobSize, &v);
        if (rc < 0 || (rc > 0 && !v))
            return bad();
        if (rc > 0) {
            // The length comes from pxlib, so NUL bytes inside the content do not end it.
            const QByteArray bytes(v, blobSize);
            px->free(px, v);
            if (fd.code == fieldtype::LongVarWChar) {
                bool ok = true;
                out = decodeCodePage(bytes, codec_ ? codec_ : "windows-31j", &ok);
                if (!ok)
                    return bad();
            } else {
                out = bytes;
            }
        }
        return true;
    }
    }
}

// Changes only the buffer; nothing reaches the file until putRecord is called with it.
bool ParadoxTable::put(int field, QByteArray& rec, const QVariant& v, QString& reason) {
    const ParadoxField& fd = fields_[size_t(field)];
    pxdoc_t* px = doc_->px;
    char* data = rec.data() + fd.offset;
    const bool null = !v.isValid() || v.isNull();
    if (null) {
        // A field of zero bytes is Paradox's blank, which value reads back as null.
        std::memset(data, 0, size_t(fd.width));
        return true;
    }
    auto bad = [&]() {
        reason = QStringLiteral("Paradox  Value  Incorrect  ( %1 )").arg(fd.name);
        return false;
    };
    bool ok = true;
    switch (fd.pxType) {
    case pxfAlpha: {
        const QString text = v.toString();
        QByteArray bytes = encodeCodePage(text, codec_ ? codec_ : "windows-31j", &ok);
        if (!ok) {
            // The text is tried again one character at a time to name the first one without a
            // code; the whole text is named if each passes alone.
            for (const QChar c : text) {
                bool one = true;
                encodeCodePage(QString(c), codec_ ? codec_ : "windows-31j", &one);
                if (!one) {
                    reason = QStringLiteral("Character  No Code [%1]").arg(c);
                    return false;
                }
            }
            reason = QStringLiteral("Character  No Code [%1]").arg(text);
            return false;
        }
        // The width counts bytes, not characters: a field of 10 holds five two-byte characters of
        // windows-31j.
        if (bytes.size() > fd.width) {
            reason = QStringLiteral("Field Size  Over  ( %1 )").arg(fd.name);
            return false;
        }
        // Clearing first keeps the tail of a longer old text from showing behind a shorter new
        // one.
        std::memset(data, 0, size_t(fd.width));
        std::memcpy(data, bytes.constData(), size_t(bytes.size()));
        return true;
    }
    case pxfShort: {
        const qlonglong x = v.toLongLong(&ok);
        // -32768 is left out because its stored form is all zero bytes, the same as a blank.
        if (!ok || x < -32767 || x > 32767)
            return bad();
        PX_put_data_short(px, data, fd.width, short(x));
        return true;
    }
    case pxfLong: case pxfAutoInc: {
        const qlonglong x = v.toLongLong(&ok);
        // As with short fields, the lowest value would be stored as a blank.
        if (!ok || x < -2147483647LL || x > 2147483647LL)
            return bad();
        PX_put_data_long(px, data, fd.width, int(x));
        return true;
    }
    case pxfCurrency: case pxfNumber: {
        const double d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return bad();
        PX_put_data_double(px, data, fd.width, d);
        return true;
    }
    case pxfLogical:
        PX_put_data_byte(px, data, fd.width, v.toBool() ? 1 : 0);
        return true;
    case pxfDate: {
        const QDate d = QDate::fromString(v.toString().trimmed(), Qt::ISODate);
        if (!d.isValid())
            return bad();
        // The reverse of dateText: 1970-01-01 has the serial day 2440588, less 1721425 gives
        // 719163.
        PX_put_data_long(px, data, fd.width, int(PX_GregorianToSdn(d.year(), d.month(), d.day()) - kSdnOffset));
        return true;
    }
    // Times, timestamps, BCD, byte fields, memos and blobs can be read but not written; only null
    // is accepted for them, above.
    default:
        reason = QStringLiteral("Data   No Change File");
        return false;
    }
}
