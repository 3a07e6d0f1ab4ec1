// dBase and FoxPro field values: the header checks, the type mapping, the decoders of the
// FoxPro binary types and the memo files, and the encoders for writing records back.
#include "db/dbf_format.h"
#include "db/field_types.h"
#include "db/file_tables.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <shapefil.h>

namespace {
// Consulted in one direction: openDbfTable refuses a file with one of these version bytes when it
// was asked for a dBase table. A table opened as FoxPro is not required to carry one of them.
bool isFoxProVersion(unsigned char v) {
    return v == 0x30 || v == 0x31 || v == 0x32 || v == 0xF5 || v == 0xFB;
}

// The width limits keep a value inside its target type: 9 digits fit a 32-bit integer, 18 digits a
// 64-bit one, and 15 significant digits survive a double. So N(10,2) becomes Double, while N(20,4)
// becomes Numeric, which dbfValue hands on as text. The FoxPro binary letters map directly,
// whatever their width.
int windowType(const DbfField& f) {
    switch (f.type) {
    case 'C': return fieldtype::VarWChar;
    case 'N': case 'F':
        if (f.decimals == 0)
            return f.width <= 9 ? fieldtype::Integer : f.width <= 18 ? fieldtype::BigInt : fieldtype::Numeric;
        return f.width <= 15 ? fieldtype::Double : fieldtype::Numeric;
    case 'L': return fieldtype::Boolean;
    case 'D': return fieldtype::DBDate;
    case 'M': return fieldtype::LongVarWChar;
    case 'I': return fieldtype::Integer;
    case 'B': return fieldtype::Double;
    case 'Y': return fieldtype::Currency;
    case 'T': return fieldtype::DBTimeStamp;
    default: return -1;
    }
}

// The letters of the second list stand for FoxPro's binary fields and its hidden flags column, so
// they are accepted only when the table is opened as FoxPro.
bool knownType(char type, bool foxPro) {
    if (std::strchr("CNFLDM", type))
        return true;
    return foxPro && std::strchr("IBYT0", type);
}

// Strips the padding on the right, blanks and zero bytes in any mixture. Leading blanks stay,
// since they belong to the text.
QByteArray trimmedRight(QByteArray b) {
    while (!b.isEmpty() && (b.back() == ' ' || b.back() == '\0'))
        b.chop(1);
    return b;
}

// The memo of block `block`: dBase III blocks end at 0x1A 0x1A, dBase IV blocks and FPT
// blocks give their length.
bool readMemo(const DbfTable& t, qint64 block, const char* codec, QVariant& out, QString& reason, bool& tooLarge) {
    QFile f(t.memoPath);
    if (!f.open(QIODevice::ReadOnly)) {
        reason = QFileInfo(t.memoPath).fileName() + QStringLiteral("  No Read");
        return false;
    }
    // Block numbers count from the start of the memo file, header included: block 8 with 64-byte
    // blocks begins at byte 512. The product is 64-bit, and a block number damaged in the record
    // is caught by the range test below.
    const qint64 at = block * t.memoBlockSize;
    if (at < 0 || at >= f.size() || !f.seek(at)) {
        reason = QStringLiteral("Memo Block  Beyond File");
        return false;
    }
    QByteArray data;
    const QByteArray head = f.read(8);
    // A dBase memo file gives no flag for its block style here, so the style is recognised from
    // the block itself: these four bytes open a block with a length, anything else is taken as
    // plain text up to the end marks.
    if (t.foxPro || head.startsWith(QByteArray("\xFF\xFF\x08\x00", 4))) {
        if (head.size() < 8) {
            reason = QStringLiteral("Memo Block  Beyond File");
            return false;
        }
        const uchar* h = reinterpret_cast<const uchar*>(head.constData());
        // FPT: type and length big-endian; dBase IV: the length little-endian, header included.
        qint64 length = t.foxPro ? qint64(qFromBigEndian<quint32>(h + 4)) : qint64(qFromLittleEndian<quint32>(h + 4)) - 8;
        // Can only happen on the dBase IV side, where the stored length counts its own 8 header
        // bytes; a stored 5 gives -3. The FPT length is unsigned and widened, so it is never below
        // zero.
        if (length < 0) {
            reason = QStringLiteral("Memo Block  Incorrect");
            return false;
        }
        // Tested before the read, so a huge stored length allocates nothing. This exit sets
        // tooLarge and leaves reason alone, which lets the caller tell an oversized value from a
        // damaged file.
        if (length > kMaxValueBytes) {
            tooLarge = true;
            return false;
        }
        if (at + 8 + length > f.size()) {
            reason = QStringLiteral("Memo Block  Beyond File");
            return false;
        }
        data = f.read(length);
    } else {
        // The 8 bytes read as a possible header are the beginning of the text in this style, so
        // reading starts over at the block.
        f.seek(at);
        for (;;) {
            const QByteArray chunk = f.read(64 * 1024);
            if (chunk.isEmpty()) {
                reason = QStringLiteral("Memo End  None");
                return false;
            }
            const qsizetype before = data.size();
            data += chunk;
            // The search steps back one byte because the two end marks may be split between
            // chunks. If the first 65536 bytes end in 0x1A and the next chunk starts with one, the
            // search from index 65535 still finds the pair.
            const qsizetype end = data.indexOf("\x1A\x1A", std::max<qsizetype>(0, before - 1));
            if (end >= 0) {
                data.truncate(end);
                break;
            }
            // Bounds the scan of a memo whose end marks are missing, which would otherwise load
            // the rest of the file into memory.
            if (data.size() > kMaxValueBytes) {
                tooLarge = true;
                return false;
            }
        }
    }
    bool ok = true;
    out = decodeCodePage(data, codec, &ok);
    if (!ok) {
        reason = QStringLiteral("Memo  Character Code  Incorrect");
        return false;
    }
    return true;
}

// The null bits are numbered by openDbfTable in field order and live in the hidden flags column of
// the same record: bit 10 is bit 2 of that column's byte 1. A table without the column, a field
// without a bit, or a bit past the column's width reads as not null.
bool isNullByFlag(const DbfTable& t, int f, const QByteArray& rec) {
    const DbfField& fd = t.fields[size_t(f)];
    if (fd.nullBit < 0 || t.nullFlagsField < 0)
        return false;
    const DbfField& nf = t.fields[size_t(t.nullFlagsField)];
    const int byte = fd.nullBit / 8;
    if (byte >= nf.width)
        return false;
    return (uchar(rec[nf.offset + byte]) >> (fd.nullBit % 8)) & 1;
}
}  // namespace

// Reads the header and the field list and checks them against the file size, so that dbfValue and
// dbfPut can address a record by offset without checking again. On failure out may be partly
// filled and must not be used. The caller passes reason empty, because the general header message
// is set only when no more exact one is there.
bool openDbfTable(const QString& path, bool foxPro, DbfTable& out, QString& reason) {
    out = DbfTable{};
    out.path = path;
    out.foxPro = foxPro;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("DBF  No Read");
        return false;
    }
    const qint64 size = file.size();
    const QByteArray head = file.read(32);
    if (head.size() < 32) {
        reason = QStringLiteral("DBF  Header  Truncated");
        return false;
    }
    const uchar* h = reinterpret_cast<const uchar*>(head.constData());
    out.version = h[0];
    const quint32 records = qFromLittleEndian<quint32>(h + 4);
    out.headerLength = qFromLittleEndian<quint16>(h + 8);
    out.recordLength = qFromLittleEndian<quint16>(h + 10);
    if (isFoxProVersion(out.version) && !foxPro) {
        reason = QStringLiteral("FoxPro File  ( dBase No )");
        return false;
    }
    // The smallest sizes that make sense: 32 header bytes plus the end of the field list, and a
    // deletion mark plus one byte of data.
    if (out.headerLength < 33 || out.recordLength < 2) {
        reason = QStringLiteral("DBF  Header  Incorrect");
        return false;
    }
    if (size < out.headerLength) {
        reason = QStringLiteral("DBF  Header  Truncated");
        return false;
    }
    // Multiplied in 64 bits, since a 32-bit count times a 16-bit length can overflow 32 bits. A
    // count that promises more records than the file holds is refused here, before any record is
    // read.
    if (qint64(records) * out.recordLength > size - out.headerLength) {
        reason = QStringLiteral("DBF  Record Count  Beyond File");
        return false;
    }
    out.records = int(records);
    const qint64 end = qint64(out.headerLength) + qint64(records) * out.recordLength;
    // The end mark is looked for only when bytes follow the last record; its presence is noted,
    // and its absence is no error.
    if (size > end) {
        file.seek(end);
        out.hasEndMark = file.read(1) == QByteArray("\x1A", 1);
    }
    // Header byte 29 names the character code. With a value not listed here codec stays null, and
    // dbfCodec decides from the data instead.
    switch (h[29]) {
    case 0x13: case 0x7B: out.codec = "windows-31j"; break;
    case 0x03: case 0x57: out.codec = "windows-1252"; break;
    default: out.codec = nullptr; break;
    }
    // The field descriptors, through shapelib.
    DBFHandle dbf = DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!dbf) {
        reason = QStringLiteral("DBF  Header  Incorrect");
        return false;
    }
    // The raw descriptors are read beside shapelib's view of them because the flags byte of each
    // field is needed below. The seek is required, as the end mark test may have moved the file
    // position.
    file.seek(32);
    const QByteArray descriptors = file.read(out.headerLength - 32);
    const int n = DBFGetFieldCount(dbf);
    // Byte 0 of a record is the deletion mark, so the first field starts at 1.
    int nextOffset = 1;
    int nullBits = 0;
    // The record count found by shapelib must agree with the one read above; otherwise the loop is
    // skipped and the general header message is given.
    bool ok = n > 0 && DBFGetRecordCount(dbf) == out.records;
    for (int i = 0; ok && i < n; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(dbf, i, name, &width, &decimals);
        DbfField f;
        f.type = DBFGetNativeFieldType(dbf, i);
        f.name = QString::fromLatin1(name);
        f.width = width;
        f.decimals = decimals;
        f.offset = dbf->panFieldOffset[i];
        // Fields must follow each other without gaps or overlap. Widths 10 and 4 give offsets 1
        // and 11, and the final 15 has to equal the record length, which is checked after the
        // loop.
        if (f.offset != nextOffset || width <= 0) {
            reason = QStringLiteral("DBF  Field Size  Incorrect");
            ok = false;
            break;
        }
        nextOffset += width;
        if (!knownType(f.type, foxPro)) {
            reason = QStringLiteral("DBF  Field Type  Unknown [%1]  ( %2 )").arg(QChar(uchar(f.type)), f.name);
            ok = false;
            break;
        }
        const uchar flags = qsizetype(i) * 32 + 18 < descriptors.size() ? uchar(descriptors[i * 32 + 18]) : 0;
        // The flags column is hidden but still stored in fields, so that a field's index there
        // stays equal to its column number in the file; nullFlagsField depends on this.
        if (f.type == '0') {
            f.hidden = true;
            out.nullFlagsField = i;
        } else {
            f.code = windowType(f);
            // Bits are handed out in field order to the fields flagged as nullable, and
            // isNullByFlag relies on exactly this numbering.
            if (foxPro && (flags & 0x02))
                f.nullBit = nullBits++;
        }
        // dbfValue reads 4 or 8 bytes straight from the field for the binary types, so a narrower
        // field would be read past its end. The fixed widths of D and L also let dbfPut write them
        // without padding.
        if ((f.type == 'I' && width != 4) || ((f.type == 'B' || f.type == 'Y' || f.type == 'T') && width != 8)
            || (f.type == 'D' && width != 8) || (f.type == 'L' && width != 1)) {
            reason = QStringLiteral("DBF  Field Size  Incorrect  ( %1 )").arg(f.name);
            ok = false;
            break;
        }
        out.fields.push_back(f);
    }
    // Errors in the loop break out rather than return, so the shapelib handle is closed on those
    // paths too.
    DBFClose(dbf);
    if (!ok) {
        if (reason.isEmpty())
            reason = QStringLiteral("DBF  Header  Incorrect");
        return false;
    }
    if (nextOffset != out.recordLength) {
        reason = QStringLiteral("DBF  Field Size  Incorrect");
        return false;
    }
    // A table with a memo field is refused as a whole if its memo file is absent or unreadable,
    // rather than failing later on single values.
    const bool memo = std::any_of(out.fields.begin(), out.fields.end(), [](const DbfField& f) { return f.type == 'M'; });
    if (memo) {
        const QString suffix = foxPro ? QStringLiteral("fpt") : QStringLiteral("dbt");
        out.memoPath = siblingFile(path, suffix);
        if (out.memoPath.isEmpty()) {
            reason = suffix.toUpper() + QStringLiteral("  None File");
            return false;
        }
        QFile m(out.memoPath);
        if (!m.open(QIODevice::ReadOnly)) {
            reason = suffix.toUpper() + QStringLiteral("  No Read");
            return false;
        }
        const QByteArray mh = m.read(512);
        if (mh.size() < 8) {
            reason = suffix.toUpper() + QStringLiteral("  Header  Truncated");
            return false;
        }
        const uchar* p = reinterpret_cast<const uchar*>(mh.constData());
        // The block size sits in a different place and byte order in each format. Version 0x83 and
        // short headers skip the dBase read.
        if (foxPro)
            out.memoBlockSize = qFromBigEndian<quint16>(p + 6);
        else if (out.version != 0x83 && mh.size() >= 22)
            out.memoBlockSize = qFromLittleEndian<quint16>(p + 20);
        // For dBase a size of zero falls back to 512 bytes; for FoxPro it stays zero and is
        // refused just below.
        if (out.memoBlockSize == 0)
            out.memoBlockSize = foxPro ? 0 : 512;
        if (out.memoBlockSize <= 0) {
            reason = suffix.toUpper() + QStringLiteral("  Block Size  Incorrect");
            return false;
        }
    }
    return true;
}

// A code named in the header wins. Otherwise the first sample that is not valid UTF-8 settles on
// windows-31j; plain ASCII samples or an empty list give UTF-8. The result is one code for the
// whole table, to be passed to dbfValue and dbfPut.
const char* dbfCodec(const DbfTable& t, const std::vector<QByteArray>& sample) {
    if (t.codec)
        return t.codec;
    for (const QByteArray& b : sample) {
        bool ok = true;
        decodeCodePage(b, "UTF-8", &ok);
        if (!ok)
            return "windows-31j";
    }
    return "UTF-8";
}

// Takes the whole record, deletion mark included, because the offsets count from it. True with an
// invalid QVariant means null; false means either a message in reason or tooLarge set by the memo
// reader.
bool dbfValue(const DbfTable& t, int f, const QByteArray& rec, const char* codec, QVariant& out, QString& reason,
              bool& tooLarge) {
    const DbfField& fd = t.fields[size_t(f)];
    out = QVariant();
    if (isNullByFlag(t, f, rec))
        return true;
    const QByteArray raw = rec.mid(fd.offset, fd.width);
    const uchar* p = reinterpret_cast<const uchar*>(raw.constData());
    auto bad = [&](const char* what) {
        reason = QStringLiteral("%1  Incorrect  ( %2 )").arg(QLatin1String(what), fd.name);
        return false;
    };
    switch (fd.type) {
    case 'C': {
        bool ok = true;
        out = decodeCodePage(trimmedRight(raw), codec, &ok);
        return ok ? true : bad("Character Code");
    }
    case 'N': case 'F': {
        const QByteArray s = raw.trimmed();
        if (s.isEmpty())
            return true;
        static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
        const QString text = QString::fromLatin1(s);
        if (!number.match(text).hasMatch())
            return bad("Number");
        bool ok = false;
        if (fd.code == fieldtype::Integer || fd.code == fieldtype::BigInt) {
            const qlonglong v = text.toLongLong(&ok);
            if (ok)
                out = v;
            else {
                const double d = text.toDouble(&ok);   // "12." or a decimal point in an integer field
                // The limit stays a little below 2^63, as casting a larger double to a 64-bit
                // integer is undefined. "12." passes as 12, while "12.5" in an integer field is
                // refused.
                if (ok && d == std::floor(d) && std::fabs(d) < 9.2e18)
                    out = qlonglong(d);
                else
                    return bad("Number");
            }
        } else if (fd.code == fieldtype::Double) {
            out = text.toDouble(&ok);
            if (!ok)
                return bad("Number");
        } else {
            out = text;   // exact numerics keep their digits
        }
        return true;
    }
    case 'L': {
        const char c = raw.isEmpty() ? ' ' : raw[0];
        if (std::strchr("TtYy", c))
            out = qlonglong(1);
        else if (std::strchr("FfNn", c))
            out = qlonglong(0);
        else if (c != '?' && c != ' ')
            return bad("Logical");
        return true;
    }
    case 'D': {
        const QByteArray s = raw.trimmed();
        if (s.isEmpty() || s == "00000000")
            return true;
        const QDate d = QDate::fromString(QString::fromLatin1(s), QStringLiteral("yyyyMMdd"));
        if (!d.isValid())
            return bad("Date");
        out = d.toString(Qt::ISODate);
        return true;
    }
    case 'I':
        out = qlonglong(qFromLittleEndian<qint32>(p));
        return true;
    case 'B': {
        double d = 0;
        // The bytes are put in host order as an integer first and then copied, which avoids both
        // misaligned access and a byte order error.
        quint64 bits = qFromLittleEndian<quint64>(p);
        std::memcpy(&d, &bits, sizeof d);
        out = d;
        return true;
    }
    case 'Y':
        // Currency is stored as an integer in ten-thousandths: 12345 becomes 1.2345.
        out = double(qFromLittleEndian<qint64>(p)) / 10000.0;
        return true;
    case 'T': {
        // Two 32-bit halves: a Julian day number and the milliseconds since midnight. Both zero is
        // an empty value. Parts of a second are dropped from the text, so 3661500 ms gives
        // 01:01:01.
        const qint32 day = qFromLittleEndian<qint32>(p);
        const qint32 ms = qFromLittleEndian<qint32>(p + 4);
        if (day == 0 && ms == 0)
            return true;
        const QDate d = QDate::fromJulianDay(day);
        if (!d.isValid() || ms < 0 || ms >= 86400000)
            return bad("DateTime");
        const QTime tm = QTime::fromMSecsSinceStartOfDay(ms);
        out = d.toString(Qt::ISODate) + u' ' + tm.toString(QStringLiteral("HH:mm:ss"));
        return true;
    }
    case 'M': {
        qint64 block = 0;
        // A FoxPro memo field 4 bytes wide holds the block number in binary; other memo fields
        // hold it as digits padded with blanks. Block 0, like a blank field, means there is no
        // memo and yields null without opening the memo file.
        if (t.foxPro && fd.width == 4) {
            block = qFromLittleEndian<quint32>(p);
        } else {
            const QByteArray s = raw.trimmed();
            if (s.isEmpty())
                return true;
            bool ok = false;
            block = s.toLongLong(&ok);
            if (!ok || block < 0)
                return bad("Memo Block");
        }
        if (block == 0)
            return true;
        return readMemo(t, block, codec, out, reason, tooLarge);
    }
    default:
        return bad("Field Type");
    }
}

// Builds the field's bytes first and touches rec only in the last step, so a refused value leaves
// the record as it was. The bytes come out exactly as wide as the field, which keeps the later
// fields at their offsets.
bool dbfPut(const DbfTable& t, int f, QByteArray& rec, const char* codec, const QVariant& v, QString& reason) {
    const DbfField& fd = t.fields[size_t(f)];
    QByteArray bytes;
    const bool null = !v.isValid() || v.isNull();
    auto tooWide = [&]() {
        reason = QStringLiteral("Field Size  Over  ( %1 )").arg(fd.name);
        return false;
    };
    switch (fd.type) {
    case 'C': {
        const QString text = null ? QString() : v.toString();
        bool ok = true;
        bytes = encodeCodePage(text, codec, &ok);
        if (!ok) {
            // Encodes the characters one at a time to name the first that has no code. If each
            // passes alone, the whole text is given in the message.
            for (const QChar c : text) {
                bool one = true;
                encodeCodePage(QString(c), codec, &one);
                if (!one) {
                    reason = QStringLiteral("Character  No Code [%1]").arg(c);
                    return false;
                }
            }
            reason = QStringLiteral("Character  No Code [%1]").arg(text);
            return false;
        }
        // The width counts encoded bytes, not characters: six two-byte characters need a field of
        // 12. Text that is too long is refused, not cut.
        if (bytes.size() > fd.width)
            return tooWide();
        bytes = bytes.leftJustified(fd.width, ' ');
        break;
    }
    case 'N': case 'F': {
        if (!null) {
            bool ok = false;
            if (fd.decimals == 0 && (fd.code == fieldtype::Integer || fd.code == fieldtype::BigInt)) {
                const qlonglong x = v.toLongLong(&ok);
                if (!ok)
                    return tooWide();
                bytes = QByteArray::number(x);
            } else {
                const double d = v.toDouble(&ok);
                if (!ok || !std::isfinite(d))
                    return tooWide();
                // Rounds to the field's decimals, then the length is checked. In N(5,2) 3.14159 is
                // written as " 3.14", while 1234.5 becomes "1234.50", 7 bytes, and is refused.
                bytes = QByteArray::number(d, 'f', fd.decimals);
            }
            if (bytes.size() > fd.width)
                return tooWide();
        }
        bytes = bytes.rightJustified(fd.width, ' ');
        break;
    }
    case 'L':
        // A null is written as a question mark, which dbfValue reads back as null.
        bytes = null ? QByteArray("?") : QByteArray(v.toBool() ? "T" : "F");
        break;
    case 'D': {
        if (null) {
            bytes = QByteArray(8, ' ');
            break;
        }
        // Expects the ISO text that dbfValue produces, so 2024-01-31 goes back into the file as
        // 20240131.
        const QDate d = QDate::fromString(v.toString().trimmed(), Qt::ISODate);
        if (!d.isValid()) {
            reason = QStringLiteral("Date  Incorrect  ( %1 )").arg(fd.name);
            return false;
        }
        bytes = d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        break;
    }
    // Memo fields, the FoxPro binary types and the hidden flags column end here: their values can
    // be read or skipped but not written through this function.
    default:
        reason = QStringLiteral("Data   No Change File");
        return false;
    }
    rec.replace(fd.offset, fd.width, bytes);
    return true;
}
