// The editor's tools: the recent-file list (adding, loading with its faults, Record and
// reload), the row comparison, the CSV column move, the fixed row length, the path list,
// the font and colour dialogs, and the keys of the program box.
#include "support/test_bench.h"
#include "app/key_dispatch.h"
#include "app/recent_files_load.h"
#include "app/settings_record.h"
#include "core/prompt_box.h"
#include "text/data_text_box.h"
#include "text/editor_keys.h"
#include "text/paged_text.h"
#include "text/recent_files.h"
#include "text/text_files.h"
#include "text/text_look.h"
#include "text/text_tools.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "text/file_bench.h"
#include <gtest/gtest.h>

namespace {
struct Tools : FileBench {
    // Taking the log also empties it, so each call returns what was printed since the one before.
    // The row comparison checks its steps one by one on that basis.
    QStringList printed() { return wb.f.BxPctrF.takePrintLog(); }
    // Stands for typing a line and pressing Enter, so a command has to have opened its prompt
    // first. Several calls may follow one opening, as the column move does after a refused entry.
    void enter(const QString& text) {
        wb.f.TInput.box->setText(text);
        promptEnter(wb);
    }
};
}  // namespace

TEST_F(Tools, RecentListKeepsTenNewestWithoutDuplicates) {
    // Eleven paths, 0 to 10, go into a list of ten. The newest takes number 0 and the oldest,
    // /f/0.txt, falls out, which leaves /f/1.txt as number 9.
    for (int i = 0; i < 11; ++i)
        AddMenu(wb, QStringLiteral("/f/%1.txt").arg(i), QStringLiteral("T"));
    QStringList entries = recentEntries(wb);
    ASSERT_EQ(entries.size(), 10);
    EXPECT_EQ(entries.first(), QStringLiteral("0 /f/10.txt  T"));
    EXPECT_EQ(entries.last(), QStringLiteral("9 /f/1.txt  T"));
    // Before this the order is 10, 9, 8, 7, 6, 5, 4 and so on, with 5.txt at number 5. Moving it
    // to the top pushes the five above it down by one, while 4.txt and those below keep their
    // places, so number 6 is still /f/4.txt.
    AddMenu(wb, QStringLiteral("/f/5.txt"), QStringLiteral("T"));   // again: moved to the top
    entries = recentEntries(wb);
    EXPECT_EQ(entries.size(), 10);
    EXPECT_EQ(entries[0], QStringLiteral("0 /f/5.txt  T"));
    EXPECT_EQ(entries[6], QStringLiteral("6 /f/4.txt  T"));
    // The letter after the path is part of what makes an entry a duplicate, so the T entry is not
    // replaced but moves down to number 1.
    AddMenu(wb, QStringLiteral("/f/5.txt"), QStringLiteral("P"));   // another kind is another entry
    EXPECT_EQ(recentEntries(wb)[1], QStringLiteral("1 /f/5.txt  T"));
    EXPECT_EQ(recentPath(recentEntries(wb)[0]), QStringLiteral("/f/5.txt"));

    // Opening an entry: a file gone shows "None File" and changes nothing.
    setWholeProgramText(wb, QStringLiteral("kept"));
    // Entry 1 is /f/5.txt, which does not exist on disk. The program text set just before shows
    // that the failed opening leaves the box alone.
    openRecentEntry(wb, 1);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("None File"));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("kept"));
    SprtFl_Click(wb);
    EXPECT_TRUE(recentEntries(wb).isEmpty());
}

TEST_F(Tools, RecentListRecordedAndLoadedBack) {
    write(QStringLiteral("a.txt"), "a\n");
    write(QStringLiteral("b b.txt"), "b\n");
    wb.iniPath = path(QStringLiteral("QMX.INI"));
    // The file already has sections and a note when the settings are recorded. Loading stops at
    // [Comment], so the list can come back only if its section is written ahead of that one.
    write(QStringLiteral("QMX.INI"), "[Main]\nTmDfT=200\n[Comment]\nnote\n");
    ASSERT_TRUE(TxtFOpnTr(wb, path(QStringLiteral("a.txt"))));
    // The blank in the name tests the entry's layout, in which one blank follows the number and
    // two stand before the kind letter. A split at the first blank after the path's start would
    // cut the name short.
    ASSERT_TRUE(TxtFOpnTr(wb, path(QStringLiteral("b b.txt"))));
    const QStringList before = recentEntries(wb);
    recordSettings(wb);
    // Empties the list in memory, so that what PrvsFile brings back must have come from the INI
    // file.
    SprtFl_Click(wb);
    PrvsFile(wb);
    EXPECT_EQ(recentEntries(wb), before);
    // Opening entry 1 opens a.txt.
    openRecentEntry(wb, 1);
    // The file holds "a" and a bare LF; opening it turns the row end into CRLF, the form the box
    // text uses.
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("a\r\n"));
}

TEST_F(Tools, RecentListFaultsLeaveItEmpty) {
    wb.iniPath = path(QStringLiteral("QMX.INI"));
    // A missing section keeps the old list of one entry, while a faulty section empties it.
    // Section and key names match in any case, as [file] and file0 show. File1=2 is a format fault
    // because key and value disagree on the number; File2 straight after File0 is an order fault;
    // a section that starts at File1 counts as having no data.
    const struct { const char* file; const char* message; int entries; } cases[] = {
        {"[Main]\n[Comment]\n", "[File]   None Section", 1},
        {"[file]\nX=1\n[Comment]\n", "[File] Section None Data", 0},
        {"[File]\nFile0=0 /a  T\nFile1=2 /b  T\n", "[File] Section  書式  Incorrect", 0},
        {"[File]\nFile0=0 /a  T\nFile2=2 /b  T\n", "[File] Section  順序  Incorrect", 0},
        {"[File]\nFile1=1 /a  T\n", "[File] Section None Data", 0},
        {"[File]\nFile0=0 /a\n", "[File] Section  書式  Incorrect", 0},
        // Without [Comment] the entries run to the end of the file; after it they are not taken.
        {"[File]\nfile0=0 /a  T\nFile1=1 /b  P\n", nullptr, 2},
        {"[File]\nFile0=0 /a  T\n[Comment]\nFile1=1 /b  T\n", nullptr, 1},
    };
    for (const auto& c : cases) {
        // One old entry is put in before each round, so a size of 0 means the load cleared the
        // list and not that it was empty from the start.
        setRecentEntries(wb, {QStringLiteral("0 /old  T")});
        wb.f.Lbl[2].clear();
        // The colour is set to a value no message uses, so finding Lbl2Clr afterwards shows that
        // the message set it.
        wb.f.Lbl[2].setColour(-1);
        write(QStringLiteral("QMX.INI"), c.file);
        PrvsFile(wb);
        // The rows with a null message are well formed, and for them the number of entries is the
        // whole check.
        if (c.message) {
            EXPECT_EQ(wb.f.Lbl[2].text(), QString::fromUtf8(c.message)) << c.file;
            EXPECT_EQ(wb.f.Lbl[2].colour(), wb.f.Lbl2Clr) << c.file;
        }
        EXPECT_EQ(recentEntries(wb).size(), c.entries) << c.file;
    }
}

TEST_F(Tools, RowComparison) {
    const QString five = QStringLiteral("a\r\nb\r\nc\r\nd\r\ne");
    setWholeProgramText(wb, five);
    DTxt32Rc(wb, five);
    CmprsnTr_Click(wb);
    EXPECT_EQ(printed(), QStringList{QStringLiteral("Compare End 5Row  Same")});

    // Differing rows: a Tab, blanks, an empty row, each shown by Alt+N in turn.
    DTxt32Rc(wb, QStringLiteral("a\r\n\t\r\nc\r\n  \r\n"));
    // The data text has the rows a, Tab, c, two blanks and, after the last CRLF, an empty fifth
    // row. Against a, b, c, d, e the rows 1 and 3 agree, so the stops come at 2, 4 and 5.
    CmprsnTr_Click(wb);
    EXPECT_EQ(printed(), (QStringList{QStringLiteral("DataTextBox"), QString(), QStringLiteral("2Row"), QStringLiteral("Tab")}));
    EXPECT_EQ(wb.f.CrsrPtLine, 2);
    EXPECT_FALSE(wb.f.BxTxD->isVisible());
    // CmprsnSw stays 1 while a comparison waits at a difference, and NextCmprsn_Click goes on from
    // there. It returns to 0 once the last row has been passed.
    EXPECT_EQ(wb.f.editor.CmprsnSw, 1);
    NextCmprsn_Click(wb);
    EXPECT_EQ(printed(), (QStringList{QString(), QStringLiteral("4Row"), QStringLiteral("Space")}));
    NextCmprsn_Click(wb);
    EXPECT_EQ(printed(), (QStringList{QString(), QStringLiteral("5Row"), QStringLiteral("None Character")}));
    // No difference is left after row 5, so this step prints the closing line. Its brackets tell
    // it from the "5Row  Same" of two equal texts.
    NextCmprsn_Click(wb);
    EXPECT_EQ(printed(), (QStringList{QString(), QStringLiteral("Compare End [5Row]")}));
    EXPECT_EQ(wb.f.editor.CmprsnSw, 0);

    // An empty side.
    DTxt32Rc(wb, QString());
    CmprsnTr_Click(wb);
    EXPECT_TRUE(printed().value(0).startsWith(QStringLiteral("DataTextBox None Data")));
    // The data box is still empty from above, so both sides are empty now and the message shows
    // that the program box is reported first.
    setWholeProgramText(wb, QString());
    CmprsnTr_Click(wb);
    EXPECT_TRUE(printed().value(0).startsWith(QStringLiteral("TextBox  None Data")));
}

TEST_F(Tools, CsvColumnMove) {
    // Columns count from 1 and the second number is the place the field has after the move: 1 to 3
    // turns a,b,c,d into b,c,a,d. A row without a comma passes unchanged. Commas, doubled quotes
    // and row ends inside quotes belong to the field, and a last row without CRLF gets one.
    const struct { const char16_t* in; int a, b; const char16_t* out; } moved[] = {
        {u"a,b,c,d", 1, 3, u"b,c,a,d\r\n"},
        {u"a,b,c,d", 3, 1, u"c,a,b,d\r\n"},
        {u"plain row\r\na,b,c", 1, 3, u"plain row\r\nb,c,a\r\n"},
        {u"\"x,y\",b,c", 1, 3, u"b,c,\"x,y\"\r\n"},
        {u"\"line\r\nbreak\",b,c\r\n1,2,3\r\n", 1, 2, u"b,\"line\r\nbreak\",c\r\n2,1,3\r\n"},
        {u"\"say \"\"hi\"\"\",b", 2, 1, u"b,\"say \"\"hi\"\"\"\r\n"},
    };
    for (const auto& c : moved) {
        const CsvMove r = moveCsvColumn(QString::fromUtf16(c.in), c.a, c.b);
        EXPECT_EQ(int(r.outcome), int(CsvMove::Outcome::Moved)) << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(r.text, QString::fromUtf16(c.out)) << QString::fromUtf16(c.in).toStdString();
    }
    const CsvMove few = moveCsvColumn(u"a,b,c\r\nx,y\r\n", 1, 3);
    EXPECT_EQ(int(few.outcome), int(CsvMove::Outcome::TooFewFields));
    // Counted from 1, the short row x,y covers characters 8 to 10, so 11 is the place just behind
    // it where the third field is missing.
    EXPECT_EQ(few.at, 11);
    const CsvMove open = moveCsvColumn(u"a,b\r\nc,\"d,e\r\n", 1, 2);
    EXPECT_EQ(int(open.outcome), int(CsvMove::Outcome::OpenQuote));
    // The 8th character is the quote that is not closed; the position points to where the field
    // opens and not to the end of the text.
    EXPECT_EQ(open.at, 8);

    // Through the prompt: the whole text replaced, or left with the status and the caret.
    setWholeProgramText(wb, QStringLiteral("a,b,c,d\r\nx,y"));
    wb.f.TFX->setModified(false);
    CVSFldMv_Click(wb);
    enter(QStringLiteral("1,3"));
    // The 13 is again the place behind the short row: seven characters, CRLF, then x,y make 12.
    // The first row has enough fields, yet it too stays as it was, since a fault in one row stops
    // the whole move.
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Movement     ColumnNumber Over13"));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("a,b,c,d\r\nx,y"));
    enter(QStringLiteral("0,2"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("0 < Column順位 "));
    enter(QStringLiteral("2,1"));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("b,a,c,d\r\ny,x\r\n"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Column Move End"));
    EXPECT_TRUE(wb.f.TFX->isEdited());
    // The accepted entry is remembered; the refused "1,3" and "0,2" came before it in the same
    // prompt.
    EXPECT_EQ(wb.f.editor.CVSFldMvVS, QStringLiteral("2,1"));
}

TEST_F(Tools, FixedRowLength) {
    // A row end that already stands where the cut falls is not doubled, so "abc", CRLF, "defghij"
    // gives the same rows as the unbroken text. A length of 0 changes nothing. The last case cuts
    // one unit late, after four UTF-16 units, as a cut after three would split the pair.
    const struct { const char16_t* in; int n; const char16_t* out; } cases[] = {
        {u"abcdefghij", 3, u"abc\r\ndef\r\nghi\r\nj"},
        {u"abc\r\ndefghij", 3, u"abc\r\ndef\r\nghi\r\nj"},
        {u"abcdefghij", 20, u"abcdefghij"},
        {u"abcdefghij", 0, u"abcdefghij"},
        {u"ab\U0001F600cd", 3, u"ab\U0001F600\r\ncd"},   // the pair stays whole
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixedRowLength(QString::fromUtf16(c.in), c.n), QString::fromUtf16(c.out)) << c.n;
    setWholeProgramText(wb, QStringLiteral("abcdefghij"));
    InptCRLFPt_Click(wb);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Every FixedChrctrNmbr NewLine  -->  1~X, Enter Key"));
    enter(QStringLiteral("4"));
    // Ten characters in rows of four leave a short last row of two, and no row end is added after
    // it.
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("abcd\r\nefgh\r\nij"));
}

TEST_F(Tools, FilePathList) {
    for (const char* name : {"b.txt", "A.txt", "c.TXT", ".hidden.txt", "notes.md"})
        write(QString::fromLatin1(name), "x");
    // The folder's name fits *.txt, so its absence from the list must come from its being a folder
    // and not from the pattern.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("b.txt")), path(QStringLiteral("link.txt"))));
    const QString d = dir.path() + u'/';
    // The pattern respects case, which leaves c.TXT out, and it does not reach names that begin
    // with a dot. A link to a file is listed like a file.
    EXPECT_EQ(filePathList(d + QStringLiteral("*.txt")),
              (QStringList{d + "A.txt", d + "b.txt", d + "link.txt"}));
    // Dot files come up once the pattern itself begins with a dot; the entries "." and ".." fit it
    // too but are folders.
    EXPECT_EQ(filePathList(d + QStringLiteral(".*")), QStringList{d + ".hidden.txt"});
    EXPECT_TRUE(filePathList(d + QStringLiteral("*.none")).isEmpty());
    // Starts as true, so the false checked below must have been written by the call.
    bool found = true;
    EXPECT_TRUE(filePathList(d + QStringLiteral("*/x.txt"), &found).isEmpty());   // "*" in the folder is a name
    EXPECT_FALSE(found);
    EXPECT_TRUE(filePathList(d + QStringLiteral("$(touch pwned)*")).isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("pwned"))));

    setWholeProgramText(wb, QStringLiteral("before"));
    wb.f.TFX->setEdited(false);
    FPthLst_Click(wb);
    EXPECT_EQ(wb.f.TInput.box->text(), QDir::homePath() + QStringLiteral("/*"));
    enter(d + QStringLiteral("*.none"));
    // A pattern that matches nothing in an existing folder leaves the program text standing
    // instead of replacing it with an empty list.
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("before"));
    enter(d + QStringLiteral("*.*"));   // every file, folders left out, in name order whatever the case
    EXPECT_EQ(wholeProgramText(wb),
              d + "A.txt\r\n" + d + "b.txt\r\n" + d + "c.TXT\r\n" + d + "link.txt\r\n" + d + "notes.md");
    EXPECT_EQ(wb.f.TFXFNm, QStringLiteral("FilePathList.TXT"));
    EXPECT_EQ(wb.f.editor.LstFlPth, QStringLiteral("FilePathList.TXT"));
    enter(d + QStringLiteral("nowhere/*"));
    EXPECT_EQ(wb.f.Lbl[2].text(), d + QStringLiteral("nowhere None Directory"));
}

TEST_F(Tools, FontsAndColoursOnBothBoxes) {
    auto& s = wb.settings.cur;
    // Set before the font dialog so the test can tell whether choosing a font disturbs the colour.
    // The status shows the value in hex, so it reappears as 123456.
    s.TFClr = 0x123456;
    QFont font(QStringLiteral("Monospace"));
    font.setPointSizeF(14);
    font.setBold(true);
    font.setUnderline(true);
    dialogs.queueFont(font);
    TFnt_Click(wb);
    EXPECT_EQ(s.TFnNm, QStringLiteral("Monospace"));
    EXPECT_EQ(s.TFnSz, 14);
    // The styles go into one decimal number: bold and underline together are stored as 1010.
    EXPECT_EQ(s.TFnOt, 1010);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("  TFnSz=14  TFClr=123456"));
    EXPECT_EQ(wb.f.TFX->look().font.family(), QStringLiteral("Monospace"));
    // The two boxes share one look, which is why the later checks may read either of them.
    EXPECT_EQ(wb.f.BxTxD->look(), wb.f.TFX->look());
    EXPECT_EQ(wb.f.TFX->look().foreColour, 0x123456) << "the font dialog keeps the text colour";

    dialogs.queueColour(0x00FF00);
    TFClr_Click(wb);
    EXPECT_EQ(wb.f.BxTxD->look().foreColour, 0x00FF00);
    dialogs.queueColour(0xABCDEF);
    TBClr_Click(wb);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("  TFnSz=14  TBClr=ABCDEF"));
    EXPECT_EQ(wb.f.TFX->look().backColour, 0xABCDEF);

    // Cancel changes nothing.
    const TextBoxLook look = wb.f.TFX->look();
    // An empty optional plays the cancelled dialog. The word "status" is there to be overwritten
    // if one of the three commands reports something after a cancel.
    wb.f.Lbl[2].setText(QStringLiteral("status"));
    dialogs.queueFont(std::nullopt);
    TFnt_Click(wb);
    dialogs.queueColour(std::nullopt);
    TFClr_Click(wb);
    dialogs.queueColour(std::nullopt);
    TBClr_Click(wb);
    EXPECT_EQ(wb.f.TFX->look(), look);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("status"));

    FntChngVrfy_Click(wb);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral(" #PrFSE, #PrFnt  Execute"));
}

TEST_F(Tools, FontChangeVerifyPrintsEveryRowAndResetsTheFonts) {
    // Rows 2 and 3 designated: row 2 without a font of its own (entry 0), row 3 in Mono.
    wb.f.PrRowFnt = {{QStringLiteral("Serif"), 0xFF, 12, 0}, {}, {QStringLiteral("Mono"), 0xFF00, 9, 1000}};
    wb.f.PrFntRow = 2;
    // The third row is empty on purpose: it is printed as a single blank, so the log still has one
    // line for each row of the text.
    setWholeProgramText(wb, QStringLiteral("one\r\ntwo\r\n\r\nfour"));
    // Moves the size away from the start value, without which the reset checked at the end could
    // not be seen.
    wb.settings.cur.TFnSz = 30;
    printed();
    FntChngVrfy_Click(wb);
    EXPECT_EQ(printed(), (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral(" "), QStringLiteral("four")}));
    // The box names the fonts that were set, two blanks before each; the entry without a font of
    // its own adds nothing, so three entries give two names.
    EXPECT_EQ(wb.f.BxTxD->text(), QStringLiteral("  Serif  Mono"));
    EXPECT_EQ(wb.settings.cur.TFnSz, wb.settings.ini.TFnSz);
}

TEST_F(Tools, KeysOfTheProgramBox) {
    using M = Qt::KeyboardModifier;
    const Qt::KeyboardModifiers shiftAlt = M::ShiftModifier | M::AltModifier;
    // The window's rows of the program box keys (both digit rows) and the box's own Insert.
    QString rows;
    for (int i = 0; i < 30; ++i)
        rows += QStringLiteral("row %1\r\n").arg(i, 2, 10, QLatin1Char('0'));   // 8 a row
    // The mark of 100 falls inside the 13th row, and a page ends at a row end, so the first page
    // keeps 12 rows of 8. The 240 characters make pages of 96, 96 and 48.
    wb.settings.cur.TxtEx = 100;
    setWholeProgramText(wb, rows);   // pages of 96 characters
    wb.settings.cur.CrsMv = QStringLiteral("J");
    placeCursor(wb, 50);
    EXPECT_TRUE(runWindowKey(wb, Qt::Key_7, M::AltModifier | M::KeypadModifier));
    EXPECT_EQ(wb.settings.cur.CrPtJ[7], 50);
    placeCursor(wb, 1);
    // Recorded with the keypad 7 and fetched with the 7 of the main row: both reach the same slot.
    // The caret was put at 1 in between, so arriving at 50 takes a real jump.
    EXPECT_TRUE(runWindowKey(wb, Qt::Key_7, M::ControlModifier));
    EXPECT_EQ(cursorCharacter(wb), 50);
    EXPECT_TRUE(runWindowKey(wb, Qt::Key_End, M::AltModifier));
    EXPECT_EQ(wb.f.T32PgNo, wb.f.T32PgCnt);
    // Alt+End has just moved to the last page, so Home has somewhere to go. With Shift added the
    // caret lands at the end of the page rather than its start.
    EXPECT_TRUE(runWindowKey(wb, Qt::Key_Home, shiftAlt));
    EXPECT_EQ(wb.f.T32PgNo, 1);
    EXPECT_EQ(wb.f.TFX->selStart(), wb.f.TFX->length());
    wb.f.CrsrTBxDTBx2 = 20;
    EXPECT_TRUE(runWindowKey(wb, Qt::Key_A, M::ControlModifier));
    EXPECT_EQ(cursorCharacter(wb), 20);
    EXPECT_TRUE(runWindowKey(wb, Qt::Key_C, M::AltModifier));
    EXPECT_EQ(wb.settings.cur.CrsMv, QStringLiteral("G"));
    EXPECT_EQ(wholeProgramText(wb), rows);
    // The plain Insert key alone is turned into overwrite here; with Shift the same key yields
    // None.
    EXPECT_EQ(int(editorKey(Qt::Key_Insert, {}).command), int(EditorKey::Overwrite));
    EXPECT_EQ(int(editorKey(Qt::Key_Insert, M::ShiftModifier).command), int(EditorKey::None));

    // Insert toggles overwrite on the box with "Ovrwrt" in Lbl5; typing then replaces.
    setWholeProgramText(wb, QStringLiteral("abc\r\nd"));
    runEditorKey(wb, editorKey(Qt::Key_Insert, {}));
    EXPECT_EQ(wb.f.Lbl[5].text(), QStringLiteral("Ovrwrt"));
    EXPECT_TRUE(wb.f.TFX->overwrite());
    wb.f.memTFX.type(u'x');
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("xbc\r\nd"));
    // Position 3 is right before the CRLF. Replacing there would eat the row end and join the two
    // rows, so the y is inserted and the text grows by one.
    wb.f.TFX->setSelStart(3);
    wb.f.memTFX.type(u'y');   // at a row end it inserts
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("xbcy\r\nd"));
    wb.f.memTFX.backspace();
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("xbc\r\nd"));
    runEditorKey(wb, editorKey(Qt::Key_Insert, {}));
    EXPECT_EQ(wb.f.Lbl[5].text(), QString());
    EXPECT_FALSE(wb.f.TFX->overwrite());
}
