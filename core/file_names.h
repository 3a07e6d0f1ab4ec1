// File-name procedures shared by the command line and the file commands: cleaning a
// command line or path (FlNmTr), the file type code of a name (FlExtTyp), the folder/name
// split (FlPthSprt), folders with their trailing separator, and the file dialog filters.
#pragma once
#include <QString>

// A cleaned command line or path and the marks found at its end.
struct CleanedName {
    QString text;          // the path or command line without its marks
    int FlFrmSz = -10;     // window preset of a trailing "d#" (0..5; another digit gives 0); -10: none
    int LdDlPgSt = 0;      // 1: a trailing "*" asked to run the file in the engine
};

// Blanks around the text go, and one pair of quotes (" or ') when it encloses the whole text
// and holds no quote of its kind inside ("My Editor" -x stays as it is). Then a window mark,
// a digit and "#" standing alone at the end (after a blank, a quote or nothing), and after
// it, when `runMark` is set, a trailing "*". Each removal trims again.
CleanedName FlNmTr(const QString& text, bool runMark = true);

// File type codes of FlExtTyp.
namespace ftype {
inline constexpr int None = -10, Txt = 1, Rtf = 2, Ini = 11, Other = 10, Bmp = -1, Jpg = -11,
                     Gif = -12, Wav = -2, Avi = -3, Wma = -21, Mpa = -22, Cda = -23, Mp3 = -31,
                     Mp4 = -32, Mpg = -33, Mdb = 100, Csv = 101, Xls = 102, Db = 103, Dbf = 104,
                     SQLite = 107, Dsn = 108;
}
// Families of type codes: pictures (BMP, JPG, GIF); videos (AVI, CDA, MP4, MPG) and sounds
// (WAV, WMA, MPA), with MP3 the media types; the database window's files (MDB..DBF, SQLite, DSN).
inline bool isPictureType(int t) { return t == ftype::Bmp || t == ftype::Jpg || t == ftype::Gif; }
inline bool isVideoType(int t) { return t == ftype::Avi || t == ftype::Cda || t == ftype::Mp4 || t == ftype::Mpg; }
inline bool isSoundType(int t) { return t == ftype::Wav || t == ftype::Wma || t == ftype::Mpa; }
inline bool isMediaType(int t) { return isVideoType(t) || isSoundType(t) || t == ftype::Mp3; }
inline bool isDatabaseType(int t) {
    return (t >= ftype::Mdb && t <= ftype::Dbf) || t == ftype::SQLite || t == ftype::Dsn;
}
// The type code of a file name: the suffix after the last "." of the name part (any case;
// "JPEG" counts as JPG; "SQLITE", "SQLITE3" and "DB3" are SQLite files, "DSN" ODBC file DSNs). A name without a suffix, a dot file (".profile"), a suffix of no
// characters or a blank text give None; a suffix not listed gives Other.
int FlExtTyp(const QString& path);

// Folder (up to and including the last "/"; empty when there is none) and name (the rest).
struct PathParts {
    QString dir;
    QString name;
};
PathParts FlPthSprt(const QString& path);

// A folder with a trailing "/" added when missing (TempDrTr, PgDrTr, DtDrTr, DtBsDrTr);
// an empty folder stays empty.
QString withTrailingSlash(const QString& dir);

// The file dialog filters as Qt filter texts ("name (patterns);;..."); the patterns match
// their suffixes in any case (*.[bB][mM][pP]).
enum class DialogFilter { All, TxtIC, Txt, Pctr, Mdia, DB };
QString dialogFilter(DialogFilter which);
