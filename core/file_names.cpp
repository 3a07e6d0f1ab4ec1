// FlNmTr, FlExtTyp, FlPthSprt and the dialog filters.
#include "core/file_names.h"
#include <QStringList>

namespace {
bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

// Blanks around the text, then one pair of quotes around all of it.
QString trimName(const QString& in) {
    QString s = in.trimmed();
    // The size test keeps a single quote character from counting as a pair. A quote of the same
    // kind inside means the outer two need not belong together, so "a" "b" keeps them.
    if (s.size() >= 2 && isQuote(s.front()) && s.back() == s.front() &&
        !QStringView(s).mid(1, s.size() - 2).contains(s.front()))
        s = s.mid(1, s.size() - 2).trimmed();
    return s;
}

// "*.[bB][mM][pP]" for "Bmp".
QString anyCasePattern(const QString& suffix) {
    QString p = QStringLiteral("*.");
    for (QChar c : suffix) {
        // Letters get a bracket pair and other characters stand as they are: "Mp3" gives
        // "*.[mM][pP]3".
        if (c.isLetter())
            p += u'[' + c.toLower() + c.toUpper() + u']';
        else
            p += c;
    }
    return p;
}

QString filterEntry(const QString& name, const QStringList& suffixes) {
    QStringList patterns;
    for (const QString& s : suffixes)
        patterns << anyCasePattern(s);
    return name + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

const QString kAll = QStringLiteral("All( *.* ) (*)");
}  // namespace

CleanedName FlNmTr(const QString& text, bool runMark) {
    CleanedName r;
    QString s = trimName(text);
    if (s.size() >= 2 && s.endsWith(u'#')) {
        const QChar d = s.at(s.size() - 2);
        // The digit must stand apart, so "prog 3#" carries a mark while "prog3#" is a name that
        // stays whole.
        const bool alone = s.size() == 2 || s.at(s.size() - 3).isSpace() || isQuote(s.at(s.size() - 3));
        // isDigit also accepts digits of other scripts; the limit of 128 leaves just 0 to 9, for
        // which the subtraction below holds.
        if (d.isDigit() && d.unicode() < 128 && alone) {
            r.FlFrmSz = d >= u'0' && d <= u'5' ? d.unicode() - u'0' : 0;
            // Trimming again can now remove quotes that enclosed just the path: "a b.txt" 3#
            // becomes a b.txt with FlFrmSz 3.
            s = trimName(s.left(s.size() - 2));
        }
    }
    // Tested after the window mark is gone, so "prog.txt * 2#" yields both marks. In "prog.txt 2#
    // *" the "2#" stays in the text.
    if (runMark && s.endsWith(u'*')) {
        r.LdDlPgSt = 1;
        s = trimName(s.left(s.size() - 1));
    }
    r.text = s;
    return r;
}

int FlExtTyp(const QString& path) {
    QString s = path;
    // A closing quote or blank would otherwise become part of the suffix and miss the table.
    while (!s.isEmpty() && (s.back().isSpace() || isQuote(s.back())))
        s.chop(1);
    // Without a "/" lastIndexOf gives -1, so the name starts at 0. Cutting the folder off first
    // keeps a dot in a folder name from counting.
    const QString name = s.mid(s.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Covers no dot (-1), a dot in front (0) and a dot at the end, as in "name.".
    if (dot <= 0 || dot + 1 >= name.size())
        return ftype::None;
    const QString ext = name.mid(dot + 1).toUpper();
    static const struct { const char* ext; int code; } table[] = {
        {"TXT", ftype::Txt}, {"RTF", ftype::Rtf}, {"INI", ftype::Ini}, {"BMP", ftype::Bmp},
        {"JPG", ftype::Jpg}, {"JPEG", ftype::Jpg}, {"GIF", ftype::Gif}, {"WAV", ftype::Wav},
        {"AVI", ftype::Avi}, {"WMA", ftype::Wma}, {"MPA", ftype::Mpa}, {"CDA", ftype::Cda},
        {"MP3", ftype::Mp3}, {"MP4", ftype::Mp4}, {"MPG", ftype::Mpg}, {"MDB", ftype::Mdb},
        {"CSV", ftype::Csv}, {"XLS", ftype::Xls}, {"DB", ftype::Db},   {"DBF", ftype::Dbf},
        {"SQLITE", ftype::SQLite}, {"SQLITE3", ftype::SQLite}, {"DB3", ftype::SQLite}, {"DSN", ftype::Dsn},
    };
    // The whole suffix must match, so the order of "DB", "DBF" and "DB3" does not matter.
    for (const auto& e : table)
        if (ext == QLatin1String(e.ext))
            return e.code;
    return ftype::Other;
}

PathParts FlPthSprt(const QString& path) {
    // Without a slash this is -1, which gives an empty folder and the whole path as name. The two
    // parts joined give the path again.
    const qsizetype slash = path.lastIndexOf(u'/');
    return {path.left(slash + 1), path.mid(slash + 1)};
}

QString withTrailingSlash(const QString& dir) {
    // An empty folder must stay empty, since adding the slash would turn it into the root folder.
    if (dir.isEmpty() || dir.endsWith(u'/'))
        return dir;
    return dir + u'/';
}

QString dialogFilter(DialogFilter which) {
    switch (which) {
    case DialogFilter::All:
        return QStringLiteral("All ( *.* ) (*)");
    case DialogFilter::TxtIC:
        return kAll + QStringLiteral(";;") + filterEntry(QStringLiteral("TXT, INI, CSV"), {"Txt", "Ini", "Csv"});
    case DialogFilter::Txt:
        return kAll + QStringLiteral(";;") + filterEntry(QStringLiteral("TXT"), {"Txt"});
    case DialogFilter::Pctr:
        return kAll + QStringLiteral(";;") +
               filterEntry(QStringLiteral("BMP, JPG, GIF"), {"Bmp", "Jpg", "Jpeg", "Gif"});
    case DialogFilter::Mdia:
        // Here the media patterns come before the general entry, while the other lists start with
        // it; a Qt file dialog preselects the first entry unless told otherwise.
        return filterEntry(QStringLiteral("WAV, WMA, MPA, AVI, MP3, MP4, MPG"),
                           {"Wav", "Wma", "Mpa", "Avi", "Mp3", "Mp4", "Mpg"}) +
               QStringLiteral(";;") + kAll;
    case DialogFilter::DB:
        return kAll + QStringLiteral(";;") +
               filterEntry(QStringLiteral("SQLITE, DSN, MDB, XLS, DBF, CSV, TXT"),
                           {"Sqlite", "Sqlite3", "Db3", "Db", "Dsn", "Mdb", "Xls", "Dbf", "Csv", "Txt"});
    }
    return kAll;
}
