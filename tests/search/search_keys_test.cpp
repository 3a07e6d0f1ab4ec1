// The key tables of the search: the tool window's keys in its boxes and elsewhere, and the
// search keys of the main window, on a workbench with fake services.
#include "app/key_dispatch.h"
#include "app/menu_table.h"
#include "search/search_commands.h"
#include "search/search_keys.h"
#include "search/search_labels.h"
#include "support/test_bench.h"
#include "text/paged_text.h"
#include <gtest/gtest.h>

namespace {
using M = Qt::KeyboardModifier;
const Qt::KeyboardModifiers kShiftAlt = M::ShiftModifier | M::AltModifier;

struct Keys : ::testing::Test {
    TestBench bench;
    Workbench& wb = bench.wb();
    SearchState& s = wb.f.FSrch;
    bool key(int k, Qt::KeyboardModifiers mods = M::NoModifier, SearchKeyPlace at = SearchKeyPlace::FindBox) {
        return FSrchKeyDown(wb, k, mods, at);
    }
    QString msg() const { return s.form.LMssg.text(); }
};
}  // namespace

TEST_F(Keys, AltLettersEditTheSearchText) {
    struct Case { int key; const char16_t* before; const char16_t* after; const char16_t* message; };
    const Case cases[] = {
        {Qt::Key_C, u"a", u"a\r", u"CarriageReturn Code  (CR)  Add"},
        {Qt::Key_L, u"a", u"a\n", u"LF Code  (LF)   Add"},
        {Qt::Key_T, u"a", u"a\t", u"Tab  Add"},
        {Qt::Key_R, u"a", u"a\r\n", u"CRLF(CR+LF)  Add"},
        {Qt::Key_F, u"a", u"\r\na", u"CRLF(CR+LF)\uFF0BCharacter"},
        {Qt::Key_K, u"a", u"\r\n", u"CRLF(CR+LF)"},
        {Qt::Key_V, u"a", u"\r\r", u"CR\uFF0BCR"},
        {Qt::Key_W, u"a", u"\n\n", u"LF\uFF0BLF"},
    };
    for (const Case& c : cases) {
        s.form.setFindText(QString::fromUtf16(c.before));
        s.FndCnt = 4;
        EXPECT_TRUE(key(c.key, M::AltModifier));
        EXPECT_EQ(s.form.findText(), QString::fromUtf16(c.after));
        EXPECT_EQ(msg(), QString::fromUtf16(c.message));
        EXPECT_EQ(s.FndCnt, 0);
    }
    // Alt+X exchanges the texts in replace form only; other Alt letters are taken, do nothing.
    s.form.setFindText(QStringLiteral("f"));
    s.form.setReplaceText(QStringLiteral("r"));
    EXPECT_TRUE(key(Qt::Key_X, M::AltModifier));
    EXPECT_EQ(s.form.findText(), QStringLiteral("f"));
    s.form.setReplaceForm(true);
    EXPECT_TRUE(key(Qt::Key_X, M::AltModifier));
    EXPECT_EQ(s.form.findText(), QStringLiteral("r"));
    EXPECT_EQ(s.form.replaceText(), QStringLiteral("f"));
    EXPECT_TRUE(key(Qt::Key_Q, M::AltModifier));
    EXPECT_TRUE(key(Qt::Key_B, kShiftAlt));
    EXPECT_FALSE(key(Qt::Key_Left, M::AltModifier));
}

TEST_F(Keys, ListKeysInTheBoxes) {
    s.form.setFindText(QStringLiteral("one"));
    EXPECT_TRUE(key(Qt::Key_Return));   // into the list, and a search
    s.form.setFindText(QStringLiteral("two"));
    s.form.list(SearchForm::FindBox).add(QStringLiteral("two"));
    EXPECT_TRUE(key(Qt::Key_Delete, M::ShiftModifier));
    EXPECT_EQ(msg(), QStringLiteral("two  Delete from List"));
    EXPECT_EQ(s.form.list(SearchForm::FindBox).entries(), QStringList{"one"});
    // Shift+F5: the rows of an LF-only clipboard text that end in a line end.
    bench.fakes().clipboard.setText(QStringLiteral("r1\nr2\n\nr3"));
    EXPECT_TRUE(key(Qt::Key_F5, M::ShiftModifier));
    EXPECT_EQ(msg(), QStringLiteral("2Item Record    ( ItemNumber <= 150 )"));
    EXPECT_EQ(s.form.list(SearchForm::FindBox).entries(), QStringList({"r1", "r2", "one"}));
    EXPECT_TRUE(key(Qt::Key_F6, M::ShiftModifier));
    EXPECT_EQ(bench.fakes().clipboard.text(), QStringLiteral("r1\r\nr2\r\none\r\n"));
    EXPECT_EQ(msg(), QStringLiteral("Search List  Copy to  ClirpBoard Copy"));
    EXPECT_TRUE(key(Qt::Key_F6, M::ShiftModifier, SearchKeyPlace::ReplaceBox));
    EXPECT_EQ(msg(), QStringLiteral("ReplaceList   Copy to Clipboard"));
    EXPECT_TRUE(key(Qt::Key_F9, M::ShiftModifier));
    EXPECT_EQ(msg(), QStringLiteral("SearchList  Delete"));
    EXPECT_EQ(s.form.list(SearchForm::FindBox).size(), 0);
    EXPECT_TRUE(key(Qt::Key_F9, M::ShiftModifier, SearchKeyPlace::ReplaceBox));
    EXPECT_EQ(msg(), QStringLiteral("ReplaceList  Delete"));
    // Outside the boxes the list keys do nothing.
    EXPECT_FALSE(key(Qt::Key_F9, M::ShiftModifier, SearchKeyPlace::Other));
    // Ctrl+Enter empties the box; Up and Down restart the count and go on to the box.
    s.FndCnt = 3;
    EXPECT_FALSE(key(Qt::Key_Down));
    EXPECT_EQ(s.FndCnt, 0);
    EXPECT_TRUE(key(Qt::Key_Return, M::ControlModifier));
    EXPECT_EQ(s.form.findText(), QString());
}

TEST_F(Keys, SearchCountReplaceAllAndClipboardSearch) {
    setWholeProgramText(wb, QStringLiteral("row\r\nrow\r\nx"));
    openSearchWindow(wb, false);
    s.form.setFindText(QStringLiteral("row"));
    EXPECT_TRUE(key(Qt::Key_F5));
    EXPECT_EQ(msg(), QStringLiteral("row    2 Pieces"));
    EXPECT_TRUE(key(Qt::Key_F3));
    EXPECT_EQ(s.FndSrch, 1);
    EXPECT_EQ(s.FSrchVsbl, 0);   // hidden after the search
    EXPECT_EQ(wb.m.BsySw, 0);
    // Ctrl+U searches the clipboard text whole; the list keeps its first 125 characters.
    QString big(1024 * 1024, u'q');
    setWholeProgramText(wb, QStringLiteral("ab") + big);
    bench.fakes().clipboard.setText(big);
    EXPECT_TRUE(key(Qt::Key_U, M::ControlModifier));
    EXPECT_EQ(s.FndSrch, 3);
    EXPECT_EQ(s.form.list(SearchForm::FindBox).entries().first().size(), 125);
    EXPECT_EQ(s.form.findText(), QStringLiteral("row"));
    // Shift+Alt+E and Shift+Alt+S add the replacement at row ends and row starts.
    setWholeProgramText(wb, QStringLiteral("a\r\nb\r\nc"));
    s.form.setReplaceForm(true);
    s.form.setReplaceText(QStringLiteral(";"));
    EXPECT_TRUE(key(Qt::Key_E, kShiftAlt));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("a;\r\nb;\r\nc"));
    s.form.setReplaceText(QStringLiteral(">"));
    EXPECT_TRUE(key(Qt::Key_S, kShiftAlt));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("a;\r\n>b;\r\n>c"));
    s.form.setFindText(QStringLiteral(";"));
    s.form.setReplaceText(QString());
    EXPECT_TRUE(key(Qt::Key_A, kShiftAlt));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("a\r\n>b\r\n>c"));
    EXPECT_EQ(msg(), QStringLiteral("AllArea ( 1--11 ) Replace    ;"));
}

TEST_F(Keys, EmergencyStopReportsUnderTheKeyHandler) {
    bench.run(QStringLiteral("2T*, 5 '"), false);
    wb.m.BsySw = 1;
    EXPECT_TRUE(key(Qt::Key_End, M::ControlModifier | M::AltModifier, SearchKeyPlace::Other));
    EXPECT_EQ(wb.f.PgON, 0);
    EXPECT_EQ(wb.m.BsySw, 0);
    EXPECT_EQ(wb.m.StopSw, 10000);
    EXPECT_TRUE(wb.f.BxPctrF.printLog().contains(QStringLiteral("TOVEX.EXE  ProcessStop")));
}

TEST_F(Keys, MainWindowSearchKeys) {
    // Through the window's key table: its own keys and the program box's.
    using Mods = Qt::KeyboardModifiers;
    auto window = [&](int k, Mods mods) { EXPECT_TRUE(runWindowKey(wb, k, mods)) << k; };
    auto box = window;

    setWholeProgramText(wb, QStringLiteral("ab ab ab"));
    openSearchWindow(wb, false);
    s.form.setFindText(QStringLiteral("ab"));
    placeCursor(wb, 4);
    window(Qt::Key_K, M::AltModifier);
    EXPECT_EQ(s.ChNCrPt, 4);
    placeCursor(wb, 6);
    window(Qt::Key_Y, M::AltModifier);
    EXPECT_EQ(s.SrRrArLmtChN, 6);
    window(Qt::Key_F3, M::NoModifier);
    window(Qt::Key_F3, M::NoModifier);
    EXPECT_EQ(s.FndSrch, 4);
    EXPECT_EQ(s.FSrchVsbl, 0);   // F3 hides the tool window after a search
    box(Qt::Key_B, M::ControlModifier);
    EXPECT_EQ(cursorCharacter(wb), 1);
    box(Qt::Key_E, M::ControlModifier);
    EXPECT_EQ(cursorCharacter(wb), 6);
    box(Qt::Key_K, M::ControlModifier);
    EXPECT_EQ(cursorCharacter(wb), 4);
    box(Qt::Key_O, M::ControlModifier);
    EXPECT_EQ(s.FndSrch, 1);
    EXPECT_EQ(s.FndCnt, 1);
    window(Qt::Key_F3, M::ControlModifier | M::ShiftModifier);
    EXPECT_EQ(s.ChNZPM, -1);
    box(Qt::Key_F3, M::ControlModifier);
    EXPECT_EQ(s.ChNZPM, 1);
    box(Qt::Key_F3, M::ShiftModifier);
    EXPECT_EQ(s.StrCmpSw, 1);
    // Shift+F2 shows the window again.
    window(Qt::Key_F2, M::ShiftModifier);
    EXPECT_EQ(s.FSrchVsbl, 1);
    EXPECT_EQ(wb.f.LstFrm, QStringLiteral("FSrch"));
    // F4: replace mode on with Ctrl+R; refused during a run with "Program End Need".
    setSearchArea(wb, 0);
    s.form.setReplaceText(QStringLiteral("Z"));
    placeCursor(wb, 1);
    window(Qt::Key_F4, M::NoModifier);
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("ab ab ab"));
    box(Qt::Key_R, M::ControlModifier);
    EXPECT_EQ(s.RplcON, 1);
    wb.f.PgON = 1;
    window(Qt::Key_F4, M::NoModifier);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Program End Need"));
    wb.f.PgON = 0;
    window(Qt::Key_F4, M::NoModifier);
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("Z ab ab"));
    // The menu items are built.
    for (const char* id : {"SrchChr", "SrchRplc", "SrchNxt", "SrchCrRplc"}) {
        const MenuItem* item = findMenuItem(QString::fromLatin1(id));
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->disabledTip, nullptr) << id;
    }
}

TEST_F(Keys, StatusLabelClicksAndHover) {
    installSearchLabels(wb);
    EXPECT_EQ(wb.f.Lbl[6].toolTip(), QStringLiteral(" BasePosition of Search --> Alt + K "));
    EXPECT_EQ(wb.f.LSrRrArLmt.toolTip(), QStringLiteral(" RearArea LimitPositiont --> Alt + Y "));
    setWholeProgramText(wb, QStringLiteral("abcdef"));
    placeCursor(wb, 4);
    // While the labels are hidden a click only shows them.
    emit wb.f.Lbl[6].clicked();
    EXPECT_EQ(s.SrchLblShwSw, 1);
    EXPECT_EQ(s.ChNCrPt, 1);
    EXPECT_EQ(wb.f.Lbl[7].text(), QStringLiteral("All Area"));
    emit wb.f.Lbl[6].clicked();
    EXPECT_EQ(s.ChNCrPt, 4);
    EXPECT_EQ(wb.f.Lbl[6].text(), QStringLiteral("4"));
    s.FndCnt = 2;
    emit wb.f.Lbl[6].rightClicked(0);
    EXPECT_EQ(s.ChNCrPt, 1);
    EXPECT_EQ(s.FndCnt, 0);
    placeCursor(wb, 3);
    emit wb.f.LSrRrArLmt.clicked();
    EXPECT_EQ(s.SrRrArLmtChN, 3);
    EXPECT_EQ(s.SrRrArLmtSw, 1);
    emit wb.f.LSrRrArLmt.rightClicked(0);
    EXPECT_EQ(s.SrRrArLmtChN, 6);
    EXPECT_EQ(s.SrRrArLmtSw, 0);
    emit wb.f.Lbl[7].clicked();
    EXPECT_EQ(wb.f.Lbl[7].text(), QStringLiteral("FrontArea"));
    emit wb.f.Lbl[8].clicked();
    EXPECT_EQ(wb.f.Lbl[8].text(), QStringLiteral("Same Chrctr"));
    emit wb.f.Lbl[9].clicked();
    EXPECT_EQ(wb.f.Lbl[9].text(), QStringLiteral("Replace"));
    // The mouse over Lbl6: the search text's length and display form in Lbl4.
    s.form.setFindText(QStringLiteral("a b"));
    searchNext(wb, SearchFrom::Window);
    emit wb.f.Lbl[6].hovered();
    EXPECT_EQ(wb.f.Lbl[4].text(), QStringLiteral(" Search(3[Chrctr]) a[Sp]b"));
}
