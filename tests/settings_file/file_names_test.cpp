// Tests of the file-name procedures: cleaning command lines and paths, file type codes,
// the folder/name split and the dialog filters.
#include "core/file_names.h"
#include "interp/control_words.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Most cases here are tables of an input and its expected result walked by a loop, so a new rule
// is a new row. Each row of this first table holds a raw path or command line, the text left after
// cleaning, the preset taken from a closing digit and "#", and the flag set by a closing star. A
// preset of -10 means that none was given, which keeps it apart from a real preset 0. The later
// tests cover suffix codes, the split into folder and name, and the filter strings, which are
// taken apart and tried as patterns.
struct CleanCase {
    const char* in;
    const char* text;
    int frmSz;
    int run;
};

// A preset mark counts when it stands alone or after a blank, so "/a/x.qmx 3#" gives 3 while
// "/a/file5#" keeps its end. A star needs no blank before it. Both marks may stand together:
// "/a/x.qmx * 3#" gives run 1 and preset 3.
TEST(FileNames, FlNmTrCleansPathsAndMarks) {
    const CleanCase cases[] = {
        {"  /home/a/x.qmx  ", "/home/a/x.qmx", -10, 0},
        {"\"/home/a b/x.qmx\"", "/home/a b/x.qmx", -10, 0},
        {"'/a/x.txt'", "/a/x.txt", -10, 0},
        {"/a/x.qmx *", "/a/x.qmx", -10, 1},
        {"/a/x.qmx*", "/a/x.qmx", -10, 1},
        {"/a/x.qmx 3#", "/a/x.qmx", 3, 0},
        {"\"/a/x y.qmx\" 2#", "/a/x y.qmx", 2, 0},
        {"/a/x.qmx * 3#", "/a/x.qmx", 3, 1},
        {"/a/x.qmx 9#", "/a/x.qmx", 0, 0},      // a digit beyond 5 asks for preset 0
        {"5#", "", 5, 0},
        {"/a/file5#", "/a/file5#", -10, 0},     // a "#" inside the name is no mark
        {"/a/x#", "/a/x#", -10, 0},
        // A quoted program followed by its arguments keeps its quotes: they split the line.
        {"\"My Editor\" -x 2#", "\"My Editor\" -x", 2, 0},
        {"\"a\" \"b\"", "\"a\" \"b\"", -10, 0},
        {"", "", -10, 0},
        {"*", "", -10, 1},
    };
    // The input is printed with each failure, since the line number alone would not tell which row
    // broke.
    for (const CleanCase& c : cases) {
        const CleanedName r = FlNmTr(QString::fromUtf8(c.in));
        EXPECT_EQ(r.text, QString::fromUtf8(c.text)) << c.in;
        EXPECT_EQ(r.FlFrmSz, c.frmSz) << c.in;
        EXPECT_EQ(r.LdDlPgSt, c.run) << c.in;
    }
}

// For a command line, "no mark" is -1 and not the -10 of FlNmTr. The variable starts at -2, a
// value neither check expects, so a call that failed to set it would show.
TEST(FileNames, CommandLinesKeepTheirStarAndShareTheCleaner) {
    int mark = -2;
    // The outer blanks and the enclosing quotes go, but the star belongs to the shell command and
    // stays.
    EXPECT_EQ(trimCommandLine(QStringLiteral(" \"ls *\" "), &mark), QStringLiteral("ls *"));
    EXPECT_EQ(mark, -1);
    EXPECT_EQ(trimCommandLine(QStringLiteral("\"My Editor\" -x 2#"), &mark), QStringLiteral("\"My Editor\" -x"));
    EXPECT_EQ(mark, 2);
}

// Case is ignored and the suffix is what follows the last dot of the name. A suffix that is not in
// the list gives Other, while no suffix at all gives None.
TEST(FileNames, FlExtTypCodes) {
    const struct { const char* path; int code; } cases[] = {
        {"a.txt", ftype::Txt}, {"a.TXT", ftype::Txt}, {"a.Txt", ftype::Txt}, {"a.tXt", ftype::Txt},
        {"a.bMp", ftype::Bmp}, {"a.jpeg", ftype::Jpg}, {"a.JPG", ftype::Jpg}, {"a.gif", ftype::Gif},
        {"a.ini", ftype::Ini}, {"a.rtf", ftype::Rtf}, {"a.wav", ftype::Wav}, {"a.avi", ftype::Avi},
        {"a.wma", ftype::Wma}, {"a.mpa", ftype::Mpa}, {"a.cda", ftype::Cda}, {"a.mp3", ftype::Mp3},
        {"a.mp4", ftype::Mp4}, {"a.mpg", ftype::Mpg}, {"a.mdb", ftype::Mdb}, {"a.csv", ftype::Csv},
        {"a.xls", ftype::Xls}, {"a.db", ftype::Db}, {"a.dbf", ftype::Dbf},
        {"a.qmx", ftype::Other}, {"archive.tar.gz", ftype::Other},
        {"/home/u/my.dir/a.txt", ftype::Txt},      // the dot of a folder does not count
        {"/home/u/my.dir/readme", ftype::None},
        {"/home/u/.profile", ftype::None},         // a dot file has no suffix
        {"a.", ftype::None}, {"a", ftype::None}, {"", ftype::None}, {"   ", ftype::None},
        {"\"/x/a.txt\"  ", ftype::Txt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlExtTyp(QString::fromUtf8(c.path)), c.code) << c.path;
}

// The slash stays with the folder, so dir + name gives the input again. Without a slash the folder
// is empty.
TEST(FileNames, FlPthSprtSplitsAtTheLastSlash) {
    const struct { const char* path; const char* dir; const char* name; } cases[] = {
        {"/home/u/a.txt", "/home/u/", "a.txt"},
        {"a.txt", "", "a.txt"},
        {"/home/u/", "/home/u/", ""},
        {"/a.b/c.d/e", "/a.b/c.d/", "e"},
    };
    for (const auto& c : cases) {
        const PathParts p = FlPthSprt(QString::fromUtf8(c.path));
        EXPECT_EQ(p.dir, QString::fromUtf8(c.dir)) << c.path;
        EXPECT_EQ(p.name, QString::fromUtf8(c.name)) << c.path;
    }
    EXPECT_EQ(withTrailingSlash(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
    EXPECT_EQ(withTrailingSlash(QStringLiteral("/tmp/")), QStringLiteral("/tmp/"));
    // An empty path must stay empty: with a slash added it would name the root folder.
    EXPECT_EQ(withTrailingSlash(QString()), QString());
}

// The filter patterns, read as Qt reads them, match their suffixes in every case.
TEST(FileNames, DialogFiltersMatchAnyCase) {
    const QString pictures = dialogFilter(DialogFilter::Pctr);
    const QStringList entries = pictures.split(QStringLiteral(";;"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("All( *.* )")));
    // The label may hold parentheses of its own, as "All( *.* )" does, so the patterns start after
    // the last "(". chopped(1) then drops the closing ")".
    const QString patterns = entries[1].mid(entries[1].lastIndexOf(u'(') + 1).chopped(1);
    auto matches = [&](const QString& name) {
        for (const QString& p : patterns.split(u' ')) {
            // The expression is case-sensitive and anchored to the whole name, so a match for
            // "a.bMp" has to come from the pattern text itself.
            const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p));
            if (re.match(name).hasMatch())
                return true;
        }
        return false;
    };
    for (const char* name : {"a.bmp", "a.BMP", "a.bMp", "a.Jpg", "a.GIF"})
        EXPECT_TRUE(matches(QString::fromLatin1(name))) << name;
    // Guards the loop above, which a pattern matching every name would also pass.
    EXPECT_FALSE(matches(QStringLiteral("a.txt")));
    EXPECT_TRUE(dialogFilter(DialogFilter::Mdia).endsWith(QStringLiteral("All( *.* ) (*)")));
    // Each of these filters must offer the bare "*" pattern, so that files without a suffix can be
    // picked too.
    for (DialogFilter f : {DialogFilter::All, DialogFilter::TxtIC, DialogFilter::Txt, DialogFilter::DB})
        EXPECT_TRUE(dialogFilter(f).contains(QStringLiteral("(*)")));
}

}  // namespace
