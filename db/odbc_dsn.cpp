// Reading and editing ODBC file DSNs.
#include "db/odbc_dsn.h"
#include <QList>

// Turns the bytes of an INI-style DSN file into key and value pairs, a connection string or an
// edited copy of the file. splitLines cuts the text into lines that keep their own ends, and both
// readIniSection and setIniKeys walk them with isSection and keyOf, so the two agree on what a
// section or a key is. Reading checks no values; buildOdbcString and setIniKeys do so through
// isSafeOdbcValue and refuse the whole request over one bad pair.
QString odbcBadValueText() { return QStringLiteral("ODBC Value  Incorrect Character"); }

bool isSafeOdbcValue(const QString& value) {
    for (QChar c : value)
        if (c == u';' || c == u'{' || c == u'}' || c == u'=' || c == u'\0' || c == u'\r' || c == u'\n')
            return false;
    return !value.contains(QStringLiteral(".dsn"), Qt::CaseInsensitive);
}

namespace {
// Text and end joined give back the exact bytes of the line, which is what lets setIniKeys leave
// the other lines as they were.
struct Line {
    QByteArray text;   // without the line end
    QByteArray end;    // "\r\n", "\n" or "" for the last line
};

// "A\r\nB" gives {"A", "\r\n"} and {"B", ""}. An empty file gives no lines, and a line end at the
// very end of the file does not start another, empty line.
std::vector<Line> splitLines(const QByteArray& file) {
    std::vector<Line> lines;
    qsizetype p = 0;
    while (p < file.size()) {
        qsizetype nl = file.indexOf('\n', p);
        if (nl < 0) {
            lines.push_back({file.mid(p), QByteArray()});
            break;
        }
        // The test nl > p keeps the look at the byte before from reaching index -1 when the file
        // begins with a line feed.
        qsizetype endStart = (nl > p && file[nl - 1] == '\r') ? nl - 1 : nl;
        lines.push_back({file.mid(p, endStart - p), file.mid(endStart, nl + 1 - endStart)});
        p = nl + 1;
    }
    return lines;
}

QString sectionName(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']')
        return QString::fromUtf8(t.mid(1, t.size() - 2)).trimmed();
    return QString();
}

bool isSection(const QByteArray& line) { return !sectionName(line).isNull() && line.trimmed().startsWith('['); }

// Key of a "key=value" line, or a null QString.
QString keyOf(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.front() == ';' || t.front() == '#')
        return QString();
    const qsizetype eq = t.indexOf('=');
    // Position 0 means the line starts with "=" and has no key; -1 means there is no "=" at all.
    if (eq <= 0)
        return QString();
    return QString::fromUtf8(t.left(eq)).trimmed();
}
}  // namespace

OdbcPairs readIniSection(const QByteArray& file, const QString& section) {
    OdbcPairs pairs;
    bool inside = false;
    for (const Line& l : splitLines(file)) {
        if (isSection(l.text)) {
            inside = sectionName(l.text).compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inside)
            continue;
        const QString key = keyOf(l.text);
        if (key.isNull())
            continue;
        const QByteArray t = l.text.trimmed();
        // Only the first "=" divides the line: "Driver=a=b" gives the value "a=b", which
        // buildOdbcString refuses later. Repeated keys are all kept.
        pairs.emplace_back(key, QString::fromUtf8(t.mid(t.indexOf('=') + 1)).trimmed());
    }
    return pairs;
}

bool buildOdbcString(const OdbcPairs& pairs, QString& out) {
    QString s;
    for (const auto& [key, value] : pairs) {
        if (key.isEmpty() || !isSafeOdbcValue(key) || !isSafeOdbcValue(value))
            return false;
        if (!s.isEmpty())
            s += u';';
        s += key + u'=' + value;
    }
    out = s;
    return true;
}

// Unlike buildOdbcString this checks nothing and cannot fail, so its result is for showing, not
// for connecting.
QString shownOdbcString(const OdbcPairs& pairs) {
    QString s;
    for (const auto& [key, value] : pairs) {
        if (!s.isEmpty())
            s += u';';
        const bool secret = key.compare(u"PWD", Qt::CaseInsensitive) == 0
            || key.compare(u"PASSWORD", Qt::CaseInsensitive) == 0;
        s += key + u'=' + (secret ? QStringLiteral("****") : value);
    }
    return s;
}

bool setIniKeys(QByteArray& file, const QString& section, const OdbcPairs& keys) {
    for (const auto& [key, value] : keys)
        if (key.isEmpty() || !isSafeOdbcValue(key) || !isSafeOdbcValue(value))
            return false;
    std::vector<Line> lines = splitLines(file);
    // New lines take the line end of the file's first line; an empty file, or a single line
    // without an end, gets CR LF.
    const QByteArray eol = (!lines.empty() && lines.front().end == "\n") ? QByteArray("\n") : QByteArray("\r\n");
    std::vector<bool> done(keys.size(), false);
    qsizetype sectionEnd = -1;   // index after the section's last key line
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (isSection(lines[i].text)) {
            inside = sectionName(lines[i].text).compare(section, Qt::CaseInsensitive) == 0;
            if (inside)
                sectionEnd = qsizetype(i) + 1;
            continue;
        }
        if (!inside)
            continue;
        const QString key = keyOf(lines[i].text);
        if (key.isNull())
            continue;
        sectionEnd = qsizetype(i) + 1;
        // The key keeps the spelling it has in the file, but blanks around the key and "=" are
        // dropped. Every repeated line of the same key gets the new value.
        for (size_t k = 0; k < keys.size(); ++k) {
            if (key.compare(keys[k].first, Qt::CaseInsensitive) == 0) {
                lines[i].text = key.toUtf8() + '=' + keys[k].second.toUtf8();
                done[k] = true;
            }
        }
    }
    std::vector<Line> added;
    for (size_t k = 0; k < keys.size(); ++k)
        if (!done[k])
            added.push_back({keys[k].first.toUtf8() + '=' + keys[k].second.toUtf8(), eol});
    // A missing section is added even when `keys` is empty. The last line needs an end first, or
    // the header would be joined to it.
    if (sectionEnd < 0) {
        if (!lines.empty() && lines.back().end.isEmpty())
            lines.back().end = eol;
        lines.push_back({'[' + section.toUtf8() + ']', eol});
        sectionEnd = qsizetype(lines.size());
    }
    // New keys go right after the last key line, before blank lines or remarks that close the
    // section: in "[ODBC]", "DBQ=a", "", "[X]" they are inserted at index 2.
    if (!added.empty()) {
        if (sectionEnd == qsizetype(lines.size()) && lines.back().end.isEmpty())
            lines.back().end = eol;
        lines.insert(lines.begin() + sectionEnd, added.begin(), added.end());
    }
    QByteArray out;
    for (const Line& l : lines)
        out += l.text + l.end;
    file = out;
    return true;
}
