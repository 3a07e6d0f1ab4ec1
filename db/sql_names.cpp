// Identifier quoting and the one-statement check.
#include "db/sql_names.h"

// Puts identifiers into quotes and scans SQL text for a second statement. quoteIdent gives a null
// QString for what it cannot quote, so its result is tested with isNull() before it is joined into
// SQL. isSingleStatement walks the text once and jumps over comments and quoted stretches as a
// whole, so a ";" counts only outside them. The dialect decides what is jumped over: nested
// comments, E'...' escapes and dollar quotes are read for PostgreSQL, [name] for the others.
QString quoteIdent(const QString& name, QChar quote) {
    if (quote.isNull() || quote.isSpace() || name.contains(QChar(u'\0')))
        return QString();
    QString out;
    out.reserve(name.size() + 2);
    out += quote;
    for (QChar c : name) {
        out += c;
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}

namespace {
// The tag of a dollar quote starting at i ("$$" or "$tag$"), or empty when none starts there.
QStringView dollarTag(QStringView s, qsizetype i) {
    if (s[i] != u'$')
        return {};
    if (i > 0 && (s[i - 1].isLetterOrNumber() || s[i - 1] == u'_'))
        return {};   // "a$1$" is part of a name
    qsizetype j = i + 1;
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_')) {
        if (j == i + 1 && s[j].isDigit())
            return {};   // "$1" is a parameter
        ++j;
    }
    if (j < s.size() && s[j] == u'$')
        return s.mid(i, j - i + 1);
    return {};
}
}  // namespace

bool isSingleStatement(QStringView s, SqlDialect dialect) {
    const bool pg = dialect == SqlDialect::PostgreSQL;
    bool ended = false;   // a ";" was seen; only blanks and comments may follow
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (pg && s[i] == u'/' && i + 1 < n && s[i + 1] == u'*') {
                    ++depth;
                    i += 2;
                } else if (s[i] == u'*' && i + 1 < n && s[i + 1] == u'/') {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            if (depth > 0)
                return false;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Blanks and comments were passed over above, so what arrives here is real text: in "a; b"
        // the b ends the scan with false.
        if (ended)
            return false;
        if (c == u';') {
            ended = true;
            ++i;
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`' || (c == u'[' && !pg)) {
            const QChar close = c == u'[' ? QChar(u']') : c;
            // PostgreSQL's E'...' strings take backslash escapes.
            const bool backslash = pg && c == u'\'' && i > 0 && (s[i - 1] == u'E' || s[i - 1] == u'e');
            ++i;
            bool closed = false;
            while (i < n) {
                if (backslash && s[i] == u'\\') {
                    // A backslash as the last character moves i past n; the loop then ends with
                    // closed still false.
                    i += 2;
                    continue;
                }
                if (s[i] == close) {
                    if (close != u']' && i + 1 < n && s[i + 1] == close) {
                        i += 2;   // a doubled quote stands for itself
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                ++i;
            }
            if (!closed)
                return false;
            continue;
        }
        if (pg && c == u'$') {
            const QStringView tag = dollarTag(s, i);
            if (!tag.isEmpty()) {
                // The search starts behind the opening tag, so "$$" cannot match itself. Nothing
                // between the tags is looked at, and only the same tag closes: "$a$ $$ ; $a$" is
                // one quoted text.
                const qsizetype end = s.indexOf(tag, i + tag.size());
                if (end < 0)
                    return false;
                i = end + tag.size();
                continue;
            }
        }
        ++i;
    }
    return true;
}
