// Reading and writing text files in the format they were read in.
#include "core/text_file.h"
#include "core/atomic_file.h"
#include "ui/text_box.h"
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace {
// Decodes without a pending remainder: a cut last character is an error.
bool strictDecode(QStringDecoder&& d, QByteArrayView bytes, QString& out) {
    out = d.decode(bytes);
    return d.isValid() && !d.hasError();
}

LineEnds lineEndsOf(QStringView t) {
    bool crlf = false, cr = false, lf = false;
    const char16_t* p = t.utf16();
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c > u'\r')
            continue;   // most characters: one test
        if (c == u'\r') {
            if (i + 1 < n && p[i + 1] == u'\n') {
                crlf = true;
                ++i;
            } else {
                cr = true;
            }
        } else if (c == u'\n') {
            lf = true;
        }
    }
    const int kinds = int(crlf) + int(cr) + int(lf);
    if (kinds > 1)
        return LineEnds::Mixed;
    return lf ? LineEnds::Lf : cr ? LineEnds::Cr : LineEnds::CrLf;
}

// Every CR LF pair of the text to `lineEnd` (LF or CR) in one pass; a lone CR or LF stays.
// (QString::replace moves the rest of the text at every pair: seconds on a long text.)
QString fromCrLf(const QString& text, char16_t lineEnd) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    QString out(n, Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(out.data());
    char16_t* o = start;
    qsizetype at = 0;
    while (at < n) {
        const char16_t* cr = std::find(p + at, p + n, u'\r');
        o = std::copy(p + at, cr, o);
        const qsizetype next = cr - p;
        if (next >= n)
            break;
        const bool pair = next + 1 < n && p[next + 1] == u'\n';
        *o++ = pair ? lineEnd : u'\r';
        at = next + (pair ? 2 : 1);
    }
    out.truncate(o - start);
    return out;
}

// Whether the bytes are valid UTF-8 but for a character cut short at the end.
bool cutUtf8(QByteArrayView b) {
    for (qsizetype k = 1; k <= 3 && k < b.size(); ++k) {
        const auto lead = uchar(b[b.size() - k]);
        if ((lead & 0xC0) == 0x80)
            continue;   // a continuation byte: look further back
        const qsizetype need = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (need <= k)
            return false;
        QString ignored;
        return strictDecode(QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless),
                            b.first(b.size() - k), ignored);
    }
    return false;
}

// UTF-8 characters (UTF-16 units) that valid UTF-8 bytes decode to, without decoding them;
// never more than the bytes, so a short text is not counted.
qsizetype utf8Units(QByteArrayView b) {
    if (b.size() <= kMaxText)
        return b.size();
    qsizetype n = 0;
    for (char c : b) {
        const auto u = uchar(c);
        if ((u & 0xC0) != 0x80)
            n += u >= 0xF0 ? 2 : 1;
    }
    return n;
}
}  // namespace

TextFileContent decodeTextFile(const QByteArray& bytes) {
    TextFileContent r;
    r.size = bytes.size();
    QString raw;
    bool ok;
    TextEncoding enc;
    const QByteArrayView all(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        enc = TextEncoding::Utf8Bom;
        if (utf8Units(all.sliced(3)) > kMaxText)
            return r.status = TextRead::TooLarge, r;
        ok = strictDecode(QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless), all.sliced(3), raw);
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool le = bytes.startsWith("\xFF\xFE");
        enc = le ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        if ((bytes.size() - 2) / 2 > kMaxText)
            return r.status = TextRead::TooLarge, r;
        ok = bytes.size() % 2 == 0 &&
             strictDecode(QStringDecoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                                         QStringDecoder::Flag::Stateless),
                          all.sliced(2), raw);
    } else {
        enc = TextEncoding::Utf8;
        if (utf8Units(all) > kMaxText)
            return r.status = TextRead::TooLarge, r;
        ok = strictDecode(QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless), all, raw);
        if (!ok) {
            // Valid UTF-8 up to a character cut at the end: a truncated UTF-8 file, even when
            // the cut bytes happen to form a windows-31j character.
            if (cutUtf8(all))
                return r.status = TextRead::NotText, r;
            enc = TextEncoding::Windows31J;
            ok = strictDecode(QStringDecoder("windows-31j", QStringDecoder::Flag::Stateless), all, raw);
        }
    }
    if (!ok || raw.contains(QChar(u'\0'))) {
        r.status = TextRead::NotText;
        return r;
    }
    if (raw.size() > kMaxText) {
        r.status = TextRead::TooLarge;
        return r;
    }
    r.format.encoding = enc;
    r.format.lineEnds = lineEndsOf(raw);
    r.text = r.format.lineEnds == LineEnds::CrLf ? std::move(raw) : toCrLf(raw);
    r.format.bytes = bytes;
    r.format.text = r.text;
    r.status = TextRead::Read;
    return r;
}

bool readWholeFile(const QString& path, qint64 limit, QByteArray& bytes, bool* tooLarge) {
    if (tooLarge)
        *tooLarge = false;
    // Only regular files: a FIFO or a device would never end.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    if (in.size() > limit) {
        if (tooLarge)
            *tooLarge = true;
        return false;
    }
    QByteArray b = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    bytes = std::move(b);
    return true;
}

TextFileContent readTextFile(const QString& path) {
    QByteArray bytes;
    bool tooLarge = false;
    // A text of kMaxText characters takes at most four bytes for each.
    if (!readWholeFile(path, 4 * qint64(kMaxText), bytes, &tooLarge)) {
        TextFileContent r;
        r.status = tooLarge ? TextRead::TooLarge : TextRead::NoFile;
        return r;
    }
    return decodeTextFile(bytes);
}

TextFileWritten writeTextFile(const QString& path, const QString& text, const TextFormat& format) {
    TextFileWritten w;
    TextFormat next = format;
    next.utf8Fallback = false;
    QByteArray bytes;
    if (!format.bytes.isEmpty() && text == format.text) {
        bytes = format.bytes;
    } else {
        if (next.lineEnds == LineEnds::Mixed)
            next.lineEnds = LineEnds::CrLf;
        const QString out = next.lineEnds == LineEnds::Lf  ? fromCrLf(text, u'\n')
                            : next.lineEnds == LineEnds::Cr ? fromCrLf(text, u'\r')
                                                            : text;
        bool ok = true;
        bytes = encodeText(out, next.encoding, &ok);
        if (!ok) {
            next.encoding = TextEncoding::Utf8;
            next.utf8Fallback = true;
            bytes = encodeText(out, next.encoding);
        }
    }
    const ReplaceResult r = atomicReplace(path, bytes);
    if (!r) {
        w.error = r.error;
        return w;
    }
    next.bytes = bytes;
    next.text = text;
    w.ok = true;
    w.format = std::move(next);
    return w;
}
