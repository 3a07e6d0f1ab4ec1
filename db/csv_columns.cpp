// Adding and deleting an empty first or last column of a CSV file, streamed record by record,
// and the input-box commands that run them on the open data file.
#include "db/csv_columns.h"
#include "core/atomic_file.h"
#include "core/text_decode.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "db/fdtbs.h"
#include "db/grid_copy.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
// Size of one read and the fill at which Out writes, 1 MiB. The body is therefore never held
// whole, but the header is, up to its line end.
constexpr qint64 kChunk = qint64(1) << 20;

enum class Op { AddFront, AddRear, DelFront, DelRear };

// Buffered output; the first failed write is remembered.
class Out {
public:
    explicit Out(QIODevice& dev) : dev_(dev) { buf_.reserve(int(kChunk) + 16); }
    void put(char c) {
        buf_.append(c);
        if (buf_.size() >= kChunk)
            flush();
    }
    void put(const QByteArray& b) {
        buf_.append(b);
        if (buf_.size() >= kChunk)
            flush();
    }
    // After a failed write nothing more goes to the device, yet the buffer is still emptied, so it
    // cannot grow without end. No destructor flushes, so the last bytes and the final verdict
    // depend on a call to this at the end of streamBody.
    bool flush() {
        if (ok_ && !buf_.isEmpty() && dev_.write(buf_) != buf_.size())
            ok_ = false;
        buf_.clear();
        return ok_;
    }

private:
    QIODevice& dev_;
    QByteArray buf_;
    bool ok_ = true;
};

// The header record: its bytes up to its line end (quotes followed), the line end itself, and
// the bytes already read beyond it.
struct Header {
    // Together the four parts are exactly the bytes taken from the device so far. run() relies on
    // this to work out the read position again after a rewind.
    QByteArray bom, record, lineEnd, rest;
};

// Scans for the first line end outside quotes. The header a,"b LF c",d CR LF 1,2 gives the record
// up to d, the line end CR LF and the rest 1,2. A doubled quote inside a quoted name flips the
// state twice and so changes nothing.
Header readHeader(QIODevice& in) {
    Header h;
    QByteArray buf;
    bool inQuotes = false, atEnd = false, bomChecked = false;
    qsizetype i = 0;
    while (true) {
        // A CR at the end of what was read may be the first half of a CR LF: read on first.
        if (i >= buf.size() || (!atEnd && buf.size() - i == 1 && buf[i] == '\r')) {
            if (atEnd)
                break;
            const QByteArray more = in.read(kChunk);
            // An empty read means the end. The loop goes round once more so that a lone CR held
            // back as the last byte is now taken as a line end.
            if (more.isEmpty()) {
                atEnd = true;
                continue;
            }
            buf += more;
            if (!bomChecked && (buf.size() >= 3 || i > 0)) {
                bomChecked = true;
                // The mark is cut off only while the scan stands at 0, because removing bytes
                // later would shift the index.
                if (i == 0 && buf.startsWith("\xEF\xBB\xBF")) {
                    h.bom = buf.left(3);
                    buf.remove(0, 3);
                }
            }
            continue;
        }
        const char c = buf[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == '\r' || c == '\n')) {
            h.record = buf.left(i);
            // CR LF counts as one line end of two bytes, a lone CR or LF as one byte. The wait
            // above ensures that a following LF is already in the buffer.
            const qsizetype n = (c == '\r' && i + 1 < buf.size() && buf[i + 1] == '\n') ? 2 : 1;
            h.lineEnd = buf.mid(i, n);
            h.rest = buf.mid(i + n);
            return h;
        }
        ++i;
    }
    if (!bomChecked && buf.startsWith("\xEF\xBB\xBF")) {
        h.bom = buf.left(3);
        buf.remove(0, 3);
    }
    // A quote left open to the end of the file also arrives here with the whole content as the
    // record, and run() answers NoLineEnd.
    h.record = buf;   // no line end: lineEnd stays empty
    return h;
}

// The fields of a header record, split at the commas outside quotes (bytes as in the file).
QList<QByteArray> headerFields(const QByteArray& record) {
    // The result has at least one entry, even for an empty record, so first() and last() are valid
    // on it. Quotes stay in the pieces, which keeps their sizes usable for cutting the record.
    QList<QByteArray> fields;
    bool inQuotes = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < record.size(); ++i) {
        if (record[i] == '"')
            inQuotes = !inQuotes;
        else if (record[i] == ',' && !inQuotes) {
            fields << record.mid(start, i - start);
            start = i + 1;
        }
    }
    fields << record.mid(start);
    return fields;
}

// Strips the outer quotes and halves doubled ones, so "a""b" in the file compares as a"b. A single
// lone quote is left as it is.
QString unquotedName(const QByteArray& field) {
    QString t = decodeTextAsIs(field).text;
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"')) {
        t = t.mid(1, t.size() - 2);
        t.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return t;
}

bool isAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

// Whether the rest of the device is valid UTF-8 (it is read from its start, then rewound).
bool deviceIsUtf8(QIODevice& in) {
    // One decoder serves all chunks, so a character split across two reads is not taken for an
    // error.
    QStringDecoder dec(QStringDecoder::Utf8);
    in.seek(0);
    while (true) {
        const QByteArray b = in.read(kChunk);
        if (b.isEmpty())
            break;
        const QString decoded = dec.decode(b);   // decode() is lazy until it becomes a QString
        if (dec.hasError())
            break;
    }
    const bool ok = !dec.hasError();
    // The caller's read position is lost here and has to be restored by the caller.
    in.seek(0);
    return ok;
}

// The records after the header, streamed.
CsvColumnResult streamBody(QIODevice& in, const QByteArray& first, Out& out, Op op) {
    // An early return leaves the output so far in the device, so callers must go by the status:
    // onBytes clears its array and runUtf16 returns before encoding anything.
    CsvColumnResult r;
    // These flags live outside the chunk loop, so a quoted value, a CR LF or a held comma may
    // straddle two reads.
    bool inQuotes = false, atStart = true, afterCr = false, pendingComma = false, recordEmpty = true;
    // Runs before the line end is written, so an added comma lands inside the record: 1,2 becomes
    // 1,2, with an empty last value. For a deletion the held comma is simply dropped. A record
    // with no trailing comma is refused unless it is empty.
    auto recordEnd = [&]() -> bool {
        if (op == Op::AddRear) {
            out.put(',');
        } else if (op == Op::DelRear) {
            if (pendingComma)
                pendingComma = false;
            else if (!recordEmpty)
                return false;
        }
        return true;
    };
    QByteArray chunk = first;
    while (true) {
        for (const char c : std::as_const(chunk)) {
            // An LF straight after a CR belongs to the same line end. Treated as a new record it
            // would get a comma between CR and LF when a front column is added.
            if (afterCr) {
                afterCr = false;
                if (c == '\n') {
                    out.put(c);
                    continue;
                }
            }
            // Work at the front waits for the record's first byte instead of happening at the
            // previous line end, so a file that ends with a line end gains no extra record holding
            // just a comma.
            if (atStart) {
                atStart = false;
                recordEmpty = true;
                if (op == Op::AddFront) {
                    out.put(',');
                } else if (op == Op::DelFront) {
                    if (c == ',')
                        continue;   // the empty first value and its comma go
                    // An empty line has no first value and passes unchanged. Anything else is
                    // data, including a quoted empty value, since the quote itself is the first
                    // byte.
                    if (c != '\r' && c != '\n') {
                        r.status = CsvColumnResult::DataExists;
                        return r;
                    }
                }
            }
            if (!inQuotes && (c == '\r' || c == '\n')) {
                if (!recordEnd()) {
                    r.status = CsvColumnResult::DataExists;
                    return r;
                }
                out.put(c);
                atStart = true;
                afterCr = c == '\r';
                continue;
            }
            if (c == '"')
                inQuotes = !inQuotes;
            // A comma can be judged only by what follows, so it is held back. In 1,,CR LF the
            // second comma releases the first and is held in turn, then dropped at the line end,
            // leaving 1, as the record.
            if (op == Op::DelRear) {
                if (pendingComma) {
                    out.put(',');
                    pendingComma = false;
                }
                if (c == ',' && !inQuotes) {
                    pendingComma = true;
                    recordEmpty = false;
                    continue;
                }
            }
            recordEmpty = false;
            out.put(c);
        }
        chunk = in.read(kChunk);
        if (chunk.isEmpty())
            break;
    }
    // The last record may lack a line end and still needs its end handled. After a final line end
    // atStart is true and there is nothing to close.
    if (!atStart && !recordEnd()) {
        r.status = CsvColumnResult::DataExists;
        return r;
    }
    if (!out.flush())
        r.status = CsvColumnResult::WriteFailed;
    return r;
}

// Declared ahead because run() and runUtf16() call each other.
CsvColumnResult runUtf16(QIODevice& in, QIODevice& out, const QString& name, Op op);

// Expects the device at its start. All checks on the header come before the first write, so a
// refused name or header leaves the output untouched.
CsvColumnResult run(QIODevice& in, QIODevice& out, const QString& name, Op op) {
    CsvColumnResult r;
    // peek() leaves the position alone for readHeader. UTF-16 has to branch off here, since the
    // scan compares single bytes and a comma's byte value may be half of another character.
    const QByteArray head = in.peek(2);
    if (head == "\xFF\xFE" || head == "\xFE\xFF")
        return runUtf16(in, out, name, op);
    Header h = readHeader(in);
    if (h.lineEnd.isEmpty()) {
        r.status = CsvColumnResult::NoLineEnd;
        return r;
    }
    if (h.record.isEmpty()) {
        r.status = CsvColumnResult::LineEndFirst;
        return r;
    }
    const bool adding = op == Op::AddFront || op == Op::AddRear;
    QByteArray newHeader;
    if (adding) {
        // The name in the file's encoding, quoted when it holds a comma, quote or line end.
        const QString field = csvField(name);
        // A byte order mark or a pure ASCII name settles the encoding at once. Only a non-ASCII
        // name in a file without a mark costs a read through the whole file.
        bool utf8 = !h.bom.isEmpty() || isAscii(field);
        if (!utf8) {
            const QByteArray rest = h.rest;
            utf8 = deviceIsUtf8(in);
            // Back to where the header left off.
            in.seek(h.bom.size() + h.record.size() + h.lineEnd.size() + rest.size());
        }
        QByteArray encoded;
        if (utf8) {
            encoded = field.toUtf8();
        } else {
            // A body that is not valid UTF-8 is taken as Windows-31J, so the name must exist in
            // that code page or the header would mix encodings.
            bool ok = true;
            encoded = encodeText(field, TextEncoding::Windows31J, &ok);
            if (!ok) {
                // The encoder reports only success or failure for the whole name, so each
                // character is tried alone to find the first one to show in the message.
                for (QChar c : field) {
                    bool one = true;
                    (void)encodeText(QString(c), TextEncoding::Windows31J, &one);
                    if (!one) {
                        r.detail = QString(c);
                        break;
                    }
                }
                r.status = CsvColumnResult::NoCode;
                return r;
            }
        }
        newHeader = op == Op::AddFront ? encoded + ',' + h.record : h.record + ',' + encoded;
    } else {
        const QList<QByteArray> fields = headerFields(h.record);
        const QByteArray& named = op == Op::DelFront ? fields.first() : fields.last();
        // The name is compared before the columns are counted: a file with one column gives
        // NameMismatch for a wrong name and NoComma for the right one.
        if (unquotedName(named) != name) {
            r.status = CsvColumnResult::NameMismatch;
            return r;
        }
        if (fields.size() < 2) {
            r.status = CsvColumnResult::NoComma;
            return r;
        }
        // The cut takes the raw field, quotes included, plus one comma. Deleting x from x,a,b
        // keeps everything from index 2, and from a,b,x the first 5 - 1 - 1 = 3 bytes; both leave
        // a,b.
        newHeader = op == Op::DelFront ? h.record.mid(named.size() + 1) : h.record.left(h.record.size() - named.size() - 1);
    }
    Out o(out);
    o.put(h.bom);
    o.put(newHeader);
    o.put(h.lineEnd);
    return streamBody(in, h.rest, o, op);
}

// Holds the whole file in memory, edits it as UTF-8 and encodes the result back to the encoding it
// was decoded from. The inner run() cannot branch back here, because the bytes FE and FF do not
// occur in UTF-8.
CsvColumnResult runUtf16(QIODevice& in, QIODevice& out, const QString& name, Op op) {
    CsvColumnResult r;
    const QByteArray all = in.readAll();
    const DecodedText decoded = decodeTextAsIs(all);
    QBuffer src;
    src.setData(decoded.text.toUtf8());
    src.open(QIODevice::ReadOnly);
    QBuffer dst;
    dst.open(QIODevice::WriteOnly);
    r = run(src, dst, name, op);
    if (r.status != CsvColumnResult::Done)
        return r;
    const QByteArray bytes = encodeText(QString::fromUtf8(dst.data()), decoded.encoding);
    if (out.write(bytes) != bytes.size())
        r.status = CsvColumnResult::WriteFailed;
    return r;
}

Op opOf(bool add, CsvColumnEnd end) {
    if (add)
        return end == CsvColumnEnd::Front ? Op::AddFront : Op::AddRear;
    return end == CsvColumnEnd::Front ? Op::DelFront : Op::DelRear;
}

// The source buffer takes its data before the output is cleared. After any status but Done the
// output is empty, so a half-edited file is not handed out.
CsvColumnResult onBytes(const QByteArray& in, QByteArray& out, const QString& name, Op op) {
    QBuffer src;
    src.setData(in);
    src.open(QIODevice::ReadOnly);
    QBuffer dst(&out);
    out.clear();
    dst.open(QIODevice::WriteOnly);
    const CsvColumnResult r = run(src, dst, name, op);
    if (r.status != CsvColumnResult::Done)
        out.clear();
    return r;
}
}  // namespace

// Done, ReadFailed and WriteFailed give an empty text, so an empty answer alone does not mean
// success; csvColumnRun checks the status again for these.
QString csvColumnMessage(const CsvColumnResult& r) {
    switch (r.status) {
    case CsvColumnResult::NoLineEnd: return QStringLiteral("None CRLF");
    case CsvColumnResult::LineEndFirst: return QStringLiteral("CRLF Only");
    case CsvColumnResult::NameMismatch: return QStringLiteral("ColumnName  Incorrect");
    case CsvColumnResult::NoComma: return QStringLiteral("None , ");
    case CsvColumnResult::DataExists: return QStringLiteral("Column  Data Exist");
    case CsvColumnResult::NoCode: return QStringLiteral("Character  No Code [") + r.detail + u']';
    default: return QString();
    }
}

CsvColumnResult addCsvColumn(QIODevice& in, QIODevice& out, const QString& name, CsvColumnEnd end) {
    return run(in, out, name, opOf(true, end));
}
CsvColumnResult deleteCsvColumn(QIODevice& in, QIODevice& out, const QString& name, CsvColumnEnd end) {
    return run(in, out, name, opOf(false, end));
}
CsvColumnResult addCsvColumn(const QByteArray& in, QByteArray& out, const QString& name, CsvColumnEnd end) {
    return onBytes(in, out, name, opOf(true, end));
}
CsvColumnResult deleteCsvColumn(const QByteArray& in, QByteArray& out, const QString& name, CsvColumnEnd end) {
    return onBytes(in, out, name, opOf(false, end));
}

// Commands 1 and 2 add at the front and rear, 3 and 4 delete there, as csvColumnInput decodes
// them. The current message text is saved before the prompt replaces it.
void csvColumnMenu(Workbench& wb, int command) {
    FDtBs& d = dtbsOf(wb);
    d.LMssg2Saved = d.LMssg2.text();
    d.LMssg2.setText(command == 1 || command == 3 ? QStringLiteral("MostFront  ColumnName＋EnterKey")
                                                  : QStringLiteral("MostRear  ColumnName＋EnterKey"));
    wb.f.TInputDBSw = int16_t(command);
    d.TInputDtBs.setText(QString());
    d.TInputDtBs.setVisible(true);
    emit d.focusRequested(7);
}

namespace {
void csvColumnRun(Workbench& wb, bool add, int end, const QString& name) {
    FDtBs& d = dtbsOf(wb);
    auto shown = [&](const QString& text, bool error) {
        if (error)
            d.LMssg2.setColour(0x00FFFF);
        d.LMssg2.setText(text);
    };
    if (d.DBFlTyp != dbtype::Txt && d.DBFlTyp != dbtype::Csv) {
        shown(QStringLiteral("*.CSV, *.TXTでない"), false);
        return;
    }
    // The open data file itself, never a CSV file just saved from the grid.
    const QString path = d.DtSrcName;
    if (!QFileInfo(path).isFile()) {
        shown(QStringLiteral("None File"), true);
        return;
    }
    // Copied before the data file is closed and opened again, so that the same table can be
    // selected afterwards.
    const QString table = d.TblName;
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(true);
    DBCnctOFF(wb);
    CsvColumnResult result;
    // Preset for the case that the file cannot be opened: the edit then never runs and this status
    // stays.
    result.status = CsvColumnResult::ReadFailed;
    const CsvColumnEnd side = end == 1 ? CsvColumnEnd::Front : CsvColumnEnd::Rear;
    ReplaceResult written;
    {
        // The inner block closes this handle before openDataFile reads the path again.
        QFile in(path);
        if (in.open(QIODevice::ReadOnly)) {
            // The callback returns false for any refusal, while `result` carries the reason out to
            // the message below.
            written = atomicReplace(path, [&](QIODevice& out) {
                result = add ? addCsvColumn(in, out, name, side) : deleteCsvColumn(in, out, name, side);
                return result.status == CsvColumnResult::Done;
            });
        }
    }
    // The file is read again, with the table that was shown.
    openDataFile(wb, path);
    // Reached after a refusal too, since the connection was dropped before the edit in either
    // case. The table is selected only if the reopened file still lists it.
    if (!table.isEmpty() && d.CmbTblVw.items().contains(table)) {
        d.CmbTblVw.setText(table);
        CmbTblVwRtrn(wb);
    }
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    d.TInputDtBs.setVisible(false);
    emit d.focusRequested(2);
    // A refusal with its own text is shown first. What remains for the check below is a failed
    // read, a failed write or a failed replacement, which share one message.
    const QString message = csvColumnMessage(result);
    if (!message.isEmpty()) {
        shown(message, true);
        return;
    }
    if (result.status != CsvColumnResult::Done || !written) {
        shown(QStringLiteral("None File"), true);
        return;
    }
    const QString side1 = end == 1 ? QStringLiteral("MostFront ") : QStringLiteral("MostRear");
    shown(add ? side1 + QStringLiteral("  Column Add ") + path + QStringLiteral("  OverWrite Complet")
              : side1 + QStringLiteral("Column  Delete  ") + path + QStringLiteral(" OverWrite Complet"),
          false);
}
}  // namespace

void CSVFldAdd(Workbench& wb, int end, const QString& name) { csvColumnRun(wb, true, end, name); }
void CSVFldDlt(Workbench& wb, int end, const QString& name) { csvColumnRun(wb, false, end, name); }

// Subtracting 2 maps the delete commands 3 and 4 to the same ends as the add commands, 1 for the
// front and 2 for the rear.
void csvColumnInput(Workbench& wb, int command, const QString& name) {
    if (command <= 2)
        CSVFldAdd(wb, command, name);
    else
        CSVFldDlt(wb, command - 2, name);
}
