// Empty first and last columns added to and removed from CSV files: the bytes of every case,
// the refusals, encodings, and the commands on the open data file.
#include "core/text_decode.h"
#include "db/csv_columns.h"
#include "db_window_fixture.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {
// The end decides where the comma goes. At the front, a record gains its value and a comma before
// its first byte; at the rear, a comma and the value go after its last byte but before its line
// end. Only the header gets the name, so the other records gain a lone comma.
constexpr auto F = CsvColumnEnd::Front;
constexpr auto R = CsvColumnEnd::Rear;
using S = CsvColumnResult::Status;

// The length is taken up to the first zero byte, so a case holding a zero byte needs the
// QByteArray form with an explicit size.
QByteArray b(const char* s) { return QByteArray(s); }
}  // namespace

TEST(DbCsvColumns, AddGivesEveryRecordAnEmptyValue) {
    // A line end closes a record and does not open another: "a,b\r\n" gives "n,a,b\r\n" with no
    // lone comma after it. An empty line between two line ends is a record, so "a\n\n" with a rear
    // column becomes "a,n\n,\n".
    const struct { QByteArray in; CsvColumnEnd end; const char* name; QByteArray out; } cases[] = {
        {b("a,b\r\n1,2\r\n"), F, "n", b("n,a,b\r\n,1,2\r\n")},
        {b("a,b\r\n1,2"), F, "n", b("n,a,b\r\n,1,2")},          // no final line end: keeps its last byte
        {b("a\n1\n"), F, "n", b("n,a\n,1\n")},                  // LF line ends stay LF
        {b("a\r\n1\n2\r3"), F, "n", b("n,a\r\n,1\n,2\r,3")},    // mixed line ends keep each its own
        {b("a,b\r\n\"x\r\ny\",2\r\n"), F, "n", b("n,a,b\r\n,\"x\r\ny\",2\r\n")},   // quoted line end
        {b("a,b\r\n"), F, "n", b("n,a,b\r\n")},                // header only
        {b("a\r\n\r\n1\r\n"), F, "n", b("n,a\r\n,\r\n,1\r\n")},  // an empty record gets its value too
        {b("\xEF\xBB\xBF" "a\r\n1\r\n"), F, "n", b("\xEF\xBB\xBF" "n,a\r\n,1\r\n")},   // after the BOM
        {b("a\r\n1\r\n"), F, "x,\"y", b("\"x,\"\"y\",a\r\n,1\r\n")},   // the name quoted when needed
        {b("a,b\r\n1,2\r\n"), R, "n", b("a,b,n\r\n1,2,\r\n")},
        {b("a,b\r\n1,2"), R, "n", b("a,b,n\r\n1,2,")},          // the unterminated last record too
        {b("a,b\r\n\"x\r\ny\",2"), R, "n", b("a,b,n\r\n\"x\r\ny\",2,")},
        {b("a\n\n"), R, "n", b("a,n\n,\n")},
    };
    for (const auto& c : cases) {
        QByteArray out;
        const CsvColumnResult r = addCsvColumn(c.in, out, QString::fromUtf8(c.name), c.end);
        EXPECT_EQ(r.status, S::Done) << c.in.toStdString();
        EXPECT_EQ(out, c.out) << c.in.toStdString();
    }
}

TEST(DbCsvColumns, DeleteRemovesOnlyAnEmptyColumn) {
    // Deleting takes the column's own comma with it: ",2" becomes "2" and "1," becomes "1". An
    // empty record has no comma to lose and passes unchanged, as the last one of "a,b\n1,\n\n"
    // shows. Names are compared with case, so "B" does not match "b", and a header with a single
    // column is refused because it has no comma.
    const struct { QByteArray in; CsvColumnEnd end; const char* name; S status; QByteArray out; } cases[] = {
        {b("a,b\r\n,2\r\n,3"), F, "a", S::Done, b("b\r\n2\r\n3")},
        {b("\"a\",b\r\n,2\r\n"), F, "a", S::Done, b("b\r\n2\r\n")},          // the name compared unquoted
        {b("a,b\r\n,\"x\r\n,y\"\r\n,3\r\n"), F, "a", S::Done, b("b\r\n\"x\r\n,y\"\r\n3\r\n")},
        {b("a,b\r\n1,\r\n2,"), R, "b", S::Done, b("a\r\n1\r\n2")},          // the last line: no stray comma
        {b("a,b\n1,\n\n"), R, "b", S::Done, b("a\n1\n\n")},
        {b("a,b\r\n1,2\r\n"), F, "a", S::DataExists, {}},
        {b("a,b\r\n,2\r\n\"\",3\r\n"), F, "a", S::DataExists, {}},          // "" is a value
        {b("a,b\r\n1,2\r\n"), R, "b", S::DataExists, {}},
        {b("a,b\r\n1,\r\n2,3"), R, "b", S::DataExists, {}},                 // the last line counts
        {b("a,b\r\n,2\r\n"), F, "b", S::NameMismatch, {}},
        {b("a,b\r\n1,\r\n"), R, "B", S::NameMismatch, {}},
        {b("a\r\n\r\n"), F, "a", S::NoComma, {}},
    };
    for (const auto& c : cases) {
        QByteArray out;
        const CsvColumnResult r = deleteCsvColumn(c.in, out, QString::fromUtf8(c.name), c.end);
        EXPECT_EQ(r.status, c.status) << c.in.toStdString();
        // The refused cases list {} as their output, so this also checks that a refusal hands back
        // no bytes, even when the value that blocks it stands in the last record.
        EXPECT_EQ(out, c.out) << c.in.toStdString();
    }
}

TEST(DbCsvColumns, FilesWithoutARecordEnd) {
    // A line end within quotes belongs to the value, so "\"a\r\nb" counts as having none. A line
    // end as the very first thing is a separate refusal, whatever follows it.
    const struct { QByteArray in; S status; const char* message; } cases[] = {
        {b(""), S::NoLineEnd, "None CRLF"},
        {b("a,b"), S::NoLineEnd, "None CRLF"},
        {b("\"a\r\nb"), S::NoLineEnd, "None CRLF"},   // the only line end is inside quotes
        {b("\r\na,b\r\n"), S::LineEndFirst, "CRLF Only"},
        {b("\na"), S::LineEndFirst, "CRLF Only"},
    };
    for (const auto& c : cases)
        for (bool add : {true, false}) {
            QByteArray out;
            // The shape of the file is checked before the name. Deleting "a" at the rear of "a,b"
            // would otherwise be a name mismatch, since the last column is "b", yet NoLineEnd is
            // expected.
            const CsvColumnResult r = add ? addCsvColumn(c.in, out, QStringLiteral("a"), F)
                                          : deleteCsvColumn(c.in, out, QStringLiteral("a"), R);
            EXPECT_EQ(r.status, c.status) << c.in.toStdString();
            EXPECT_EQ(csvColumnMessage(r), QString::fromUtf8(c.message));
        }
}

TEST(DbCsvColumns, AddThenDeleteRestoresTheBytes) {
    // The mixed file shows that each record keeps its own line end: with a front column
    // "a\n\n1\r\n2\r" becomes "new,a\n,\n,1\r\n,2\r" and has to come back exactly. The last file
    // already ends in an empty column, so after a rear add its record reads "1,," and the delete
    // may take just one of the two commas.
    const QByteArray files[] = {
        b("a,b\r\n1,2\r\n3,4\r\n"), b("a,b\r\n1,2\r\n3,4"), b("a\n\n1\r\n2\r"), b("a,\"b\r\nc\"\r\n\"1,\r\n\",2\r\n"),
        b("a,b\r\n1,\r\n"),
    };
    for (const QByteArray& f : files)
        for (CsvColumnEnd end : {F, R}) {
            QByteArray added, back;
            // ASSERT ends the test here, because after a failed add the delete and the comparison
            // would only report follow-on errors.
            ASSERT_EQ(addCsvColumn(f, added, QStringLiteral("new"), end).status, S::Done);
            ASSERT_EQ(deleteCsvColumn(added, back, QStringLiteral("new"), end).status, S::Done) << added.toStdString();
            EXPECT_EQ(back, f) << f.toStdString();
        }
}

TEST(DbCsvColumns, NamesInTheFilesEncoding) {
    // The calls below pass no encoding, so it has to be found from the bytes. The first value of
    // the data row is already empty, which is why one more column gives ",,1".
    const QByteArray sjisFile = encodeText(QStringLiteral("名前,値\r\n,1\r\n"), TextEncoding::Windows31J);
    QByteArray out;
    ASSERT_EQ(addCsvColumn(sjisFile, out, QStringLiteral("番号"), F).status, S::Done);
    EXPECT_EQ(out, encodeText(QStringLiteral("番号,名前,値\r\n,,1\r\n"), TextEncoding::Windows31J));
    // Deleting compares the decoded name.
    QByteArray back;
    ASSERT_EQ(deleteCsvColumn(out, back, QStringLiteral("番号"), F).status, S::Done);
    EXPECT_EQ(back, sjisFile);
    // A character windows-31j cannot hold is refused, nothing written.
    const CsvColumnResult r = addCsvColumn(sjisFile, out, QStringLiteral("a€"), R);
    EXPECT_EQ(r.status, S::NoCode);
    // The message quotes just the character without a code; the "a" before it can be encoded and
    // is left out.
    EXPECT_EQ(csvColumnMessage(r), QStringLiteral("Character  No Code [€]"));
    // The array still held the result of the first add, so a refusal has to clear it and not
    // merely leave it alone.
    EXPECT_TRUE(out.isEmpty());
    // UTF-8 files take the name in UTF-8.
    ASSERT_EQ(addCsvColumn(b("é\r\n1\r\n"), out, QStringLiteral("€"), R).status, S::Done);
    EXPECT_EQ(out, QStringLiteral("é,€\r\n1,\r\n").toUtf8());
    // UTF-16 files are decoded and encoded again, with their byte-order mark.
    const QByteArray utf16 = encodeText(QStringLiteral("a,b\r\n1,2\r\n"), TextEncoding::Utf16LE);
    ASSERT_EQ(addCsvColumn(utf16, out, QStringLiteral("n"), F).status, S::Done);
    EXPECT_EQ(out, encodeText(QStringLiteral("n,a,b\r\n,1,2\r\n"), TextEncoding::Utf16LE));
}

namespace {
// The base class makes w.sqlite in the temporary folder and applies the settings; the CSV file is
// then written beside it and opened as the data file. Table x only gives the base a schema to
// create.
struct CsvWindow : DbWindowBench {
    QString csv;
    explicit CsvWindow(const QByteArray& bytes) : DbWindowBench({QStringLiteral("CREATE TABLE x (k INTEGER)")}) {
        csv = dir.filePath(QStringLiteral("data.csv"));
        QFile f(csv);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // QFile buffers what is written, so the file is closed before the window opens it by its
        // path.
        f.close();
        openDataFile(wb(), csv);
    }
    // Commands 1 and 2 add at the front and rear, 3 and 4 delete there. TInputRtrn is not told the
    // command, so csvColumnMenu has to run first and leave its choice in the workbench.
    void enter(int command, const QString& text) {
        csvColumnMenu(wb(), command);
        d().TInputDtBs.setText(text);
        TInputRtrn(wb());
    }
    // Hidden files are listed too, so a temporary file left behind would show up. QDir sorts by
    // name, which fixes the order the tests compare with.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};
}  // namespace

TEST(DbCsvColumns, CommandsOnTheOpenDataFile) {
    CsvWindow w(b("a,b\r\n1,2\r\n"));
    csvColumnMenu(w.wb(), 2);
    EXPECT_EQ(w.d().LMssg2.text(), QStringLiteral("MostRear  ColumnName＋EnterKey"));
    EXPECT_TRUE(w.d().TInputDtBs.isVisible());
    // Enter with an empty box does nothing.
    TInputRtrn(w.wb());
    EXPECT_EQ(DbWindowBench::bytesOf(w.csv), b("a,b\r\n1,2\r\n"));

    w.enter(1, QStringLiteral("n"));
    EXPECT_EQ(DbWindowBench::bytesOf(w.csv), b("n,a,b\r\n,1,2\r\n"));
    EXPECT_EQ(w.d().LMssg2.text(), QStringLiteral("MostFront   Column Add ") + w.csv + QStringLiteral("  OverWrite Complet"));
    EXPECT_FALSE(w.d().TInputDtBs.isVisible());
    EXPECT_EQ(w.d().DtBsFlOpnSw, 3);   // the file is read again
    w.enter(3, QStringLiteral("n"));
    EXPECT_EQ(DbWindowBench::bytesOf(w.csv), b("a,b\r\n1,2\r\n"));
    EXPECT_EQ(w.d().LMssg2.text(), QStringLiteral("MostFront Column  Delete  ") + w.csv + QStringLiteral(" OverWrite Complet"));
    // Column b holds 2, so the delete is refused and the file must keep its bytes.
    w.enter(4, QStringLiteral("b"));
    EXPECT_EQ(w.d().LMssg2.text(), QStringLiteral("Column  Data Exist"));
    EXPECT_EQ(DbWindowBench::bytesOf(w.csv), b("a,b\r\n1,2\r\n"));
    EXPECT_EQ(w.files(), QStringList{QStringLiteral("data.csv")} + QStringList{QStringLiteral("w.sqlite")});
}

TEST(DbCsvColumns, FileErrorsAndOtherTypes) {
    CsvWindow w(b("a,b\r\n1,2\r\n"));
    // A file that vanished.
    QFile::remove(w.csv);
    w.enter(2, QStringLiteral("n"));
    EXPECT_EQ(w.d().LMssg2.text(), QStringLiteral("None File"));
    // Opening a missing file for writing would create it, so the refusal must come before that.
    EXPECT_FALSE(QFile::exists(w.csv));
    // A SQLite data file is no CSV file.
    w.open();
    w.enter(1, QStringLiteral("n"));
    EXPECT_EQ(w.d().LMssg2.text(), QStringLiteral("*.CSV, *.TXTでない"));
}

TEST(DbCsvColumns, AReadOnlyFileIsLeftAsItIs) {
    CsvWindow w(b("a,b\r\n1,2\r\n"));
    QFile::setPermissions(w.csv, QFileDevice::ReadOwner);
    if (QFileInfo(w.csv).isWritable())
        GTEST_SKIP() << "running with rights that ignore file modes";
    w.enter(2, QStringLiteral("n"));
    // A file that cannot be written gives the same message as a missing one, so the text alone
    // does not tell the two apart.
    EXPECT_EQ(w.d().LMssg2.text(), QStringLiteral("None File"));
    EXPECT_EQ(DbWindowBench::bytesOf(w.csv), b("a,b\r\n1,2\r\n"));
    EXPECT_EQ(w.files(), QStringList{QStringLiteral("data.csv")} + QStringList{QStringLiteral("w.sqlite")});
}
