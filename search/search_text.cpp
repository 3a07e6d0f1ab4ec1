// The pure half of the search: code search and display forms, the initial search text,
// areas, hits, counts and replacements.
#include "search/search_text.h"
#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace {
// Works out what a search looks for, where it looks and what it finds, without touching a window
// or shared state. prepareSearch turns the typed text into the string to find and its display
// form; in a code search each code passes through codeCharacter. searchArea turns a 1-based base
// and limit into a 0-based half-open range. countHits and replaceHits both step through the text
// with findFrom, so they agree on which occurrences count.
bool isHexDigits(const QString& s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

// The character of a windows-31j code (one byte up to 0xFF, else two); empty when the code
// page does not define it. Codes that decode to a C1 control or a replacement character,
// or that do not encode back to the same bytes, count as undefined.
QString codeCharacter(uint code) {
    // The high byte goes first: 0x82A0 becomes the bytes 82 A0, while 0x41 becomes the single byte
    // 41.
    QByteArray bytes;
    if (code > 0xFF)
        bytes.append(char(code >> 8));
    bytes.append(char(code & 0xFF));
    QStringDecoder dec("windows-31j", QStringDecoder::Flag::Stateless);
    const QString s = dec.decode(bytes);
    if (dec.hasError() || s.isEmpty() || s.contains(QChar::ReplacementCharacter))
        return {};
    // One character may be a surrogate pair, which is two QChars long; any other size means that
    // the bytes did not decode to exactly one character.
    const int length = s.at(0).isHighSurrogate() ? 2 : 1;
    if (s.size() != length || (s.at(0).unicode() >= 0x80 && s.at(0).unicode() <= 0x9F))
        return {};
    QStringEncoder enc("windows-31j", QStringEncoder::Flag::Stateless);
    const QByteArray back = enc.encode(s);
    if (enc.hasError() || back != bytes)
        return {};
    return s;
}
}  // namespace

QString displayForm(const QString& t) {
    // These whole-text cases must come before the loop, which would turn a lone CR+LF into
    // "[CR][LF]" instead of "CRLF". A lone Tab has no case here and becomes "[Tb]".
    if (t == u" ")
        return QStringLiteral("Sp(Space)");
    if (t == u"\u3000")
        return QStringLiteral("SJ(Space JapanChrctr)");
    if (t == u"\n")
        return QStringLiteral("LF(Code)");
    if (t == u"\r")
        return QStringLiteral("CR(CarriageReturn Code)");
    if (t == u"\r\n")
        return QStringLiteral("CRLF");
    QString out;
    out.reserve(t.size() + 8);
    for (QChar c : t) {
        switch (c.unicode()) {
        case u' ': out += u"[Sp]"; break;
        case 0x3000: out += u"[SJ]"; break;
        case u'&': out += u"[\uFF06]"; break;
        case u'\r': out += u"[CR]"; break;
        case u'\n': out += u"[LF]"; break;
        case u'\t': out += u"[Tb]"; break;
        default: out += c;
        }
    }
    return out;
}

PreparedSearch prepareSearch(const QString& typed, bool codeSearch) {
    if (!codeSearch)
        return {typed, displayForm(typed)};
    if (!isHexDigits(typed))
        return {};
    // "41" becomes "0041" and is shown as "A  0041 (65)  "; "82A05" is cut to "82A0".
    QString digits = typed.toUpper();
    if (digits.size() < 4)
        digits = QString(4 - digits.size(), u'0') + digits;
    else if (digits.size() < 8)
        digits = digits.left(4);
    else
        digits = digits.left(8);
    const uint first = digits.left(4).toUInt(nullptr, 16);
    const uint second = digits.size() == 8 ? digits.mid(4).toUInt(nullptr, 16) : 0;
    if (first == 0)
        return {};
    QString find = codeCharacter(first);
    if (find.isEmpty())
        return {};
    QString codes = QString::number(first);
    if (second != 0) {
        const QString two = codeCharacter(second);
        if (two.isEmpty())
            return {};
        find += two;
        codes += u' ' + QString::number(second);
    }
    return {find, displayForm(find) + QStringLiteral("  ") + digits + QStringLiteral(" (") + codes + QStringLiteral(")  ")};
}

namespace {
bool isNamedSymbol(QChar c) {
    return QStringView(u"[]{}\\^_`~|").contains(c);
}
bool isSeparator(QChar c) {
    const char16_t u = c.unicode();
    // The range 32 to 64 takes in the digits as well as the blank and punctuation, so a word ends
    // at a digit: "abc12" gives "abc".
    return isNamedSymbol(c) || u == 0x3000 || u == 0x3002 || u == u'\t' || u == u'\n' || u == u'\r' ||
           (u >= 32 && u <= 64);
}
}  // namespace

QString initialSearchText(QStringView text, qsizetype caret, qsizetype selectionLength) {
    if (text.isEmpty())
        return {};
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    if (selectionLength > 0)
        return text.mid(caret, selectionLength).toString();
    const QStringView piece = text.mid(caret, 100);
    if (piece.isEmpty())
        return {};
    qsizetype end = 0;
    while (end < piece.size() && !isSeparator(piece[end]))
        ++end;
    if (end > 0)
        return piece.left(end).toString();
    const QChar c = piece[0];
    // Digits pass this test too, so with the caret before "12" the result is "1".
    if (isNamedSymbol(c) || (c.unicode() >= 33 && c.unicode() <= 64))
        return QString(c);
    return {};
}

SearchArea searchArea(int chNZPM, qsizetype base, qsizetype limit, qsizetype length) {
    // std::clamp needs a lower bound that is not above the upper one, so an empty text counts as
    // length 1 here; the std::min calls below bring the indexes back to 0.
    const qsizetype b = std::clamp<qsizetype>(base, 1, std::max<qsizetype>(length, 1));
    const qsizetype l = std::clamp<qsizetype>(std::max(limit, b), 1, std::max<qsizetype>(length, 1));
    SearchArea a;
    if (chNZPM == -1) {
        a.start = 0;
        a.end = std::min(b, length);
        a.caption = QStringLiteral("FrontArea ( 1--%1 )").arg(b);
    } else if (chNZPM == 1) {
        // The base character belongs to both areas: with base 5, limit 3 and length 10 the front
        // area is [0, 5), and the rear area, its limit raised to 5, is [4, 5).
        a.start = std::min(b - 1, length);
        a.end = std::min(l, length);
        a.caption = QStringLiteral("RearArea ( %1--%2 )").arg(b).arg(l);
    } else {
        a.start = 0;
        a.end = length;
        a.caption = QStringLiteral("AllArea ( 1--%1 )").arg(length);
    }
    return a;
}

qsizetype findFrom(QStringView text, QStringView what, qsizetype from, Qt::CaseSensitivity cs) {
    // A search string longer than the text makes the right side negative, so that case ends here
    // too.
    if (what.isEmpty() || from < 0 || from > text.size() - what.size())
        return -1;
    return text.indexOf(what, from, cs);
}

qsizetype countHits(QStringView text, QStringView what, Qt::CaseSensitivity cs) {
    qsizetype n = 0;
    for (qsizetype at = findFrom(text, what, 0, cs); at >= 0; at = findFrom(text, what, at + what.size(), cs))
        ++n;
    return n;
}

QString replaceHits(QStringView text, QStringView what, QStringView with, Qt::CaseSensitivity cs,
                    qsizetype* count) {
    qsizetype n = 0;
    QString out;
    qsizetype done = 0;
    // The search goes on in the source text behind the last hit, not in the output: "aa" replaced
    // by "b" in "aaa" gives "ba" and a count of 1.
    for (qsizetype at = findFrom(text, what, 0, cs); at >= 0; at = findFrom(text, what, done, cs)) {
        // Room for 16 growing replacements is only a first guess; the string grows by itself
        // beyond that.
        if (n == 0)
            out.reserve(text.size() + std::max<qsizetype>(0, with.size() - what.size()) * 16);
        out.append(text.mid(done, at - done));
        out.append(with);
        done = at + what.size();
        ++n;
    }
    if (count)
        *count = n;
    if (n == 0)
        return text.toString();
    out.append(text.mid(done));
    return out;
}
