// Cursor moves of the program box as one table of texts, moves and the cursor display they
// leave, plus the stored positions of the three units, the page keys and the move prompts.
#include "support/test_bench.h"
#include "core/cursor_display.h"
#include "core/prompt_box.h"
#include "search/search_state.h"
#include "text/cursor_moves.h"
#include "text/paged_text.h"
#include <gtest/gtest.h>
#include <Qt>
#include <functional>

namespace {
// Drives the program box through the cursor-move functions and reads back what they leave in the
// workbench: the caret, the shown page and the status labels. The fixture holds one bench, so a
// second call of text() or threePages() in a test replaces the whole text and the page length.
// Character, row and column numbers count from 1, while the caret of the box (selStart) and its
// first visible row count from 0. Later steps of a test often start from the position or unit an
// earlier step left, so their order matters.
struct Moves : ::testing::Test {
    TestBench bench;
    // A reference into bench, so it must stay declared below it: members are initialised in the
    // order of declaration.
    Workbench& wb = bench.wb();
    void text(const QString& t, int pageLength = 20100) {
        // The page length goes in first, so it already holds when the text is stored. With 20100
        // the short texts stay on one page and the display ends in 1/1[P].
        wb.settings.cur.TxtEx = pageLength;
        setWholeProgramText(wb, t);
        // The display adds "Changed " for a modified box, so the mark is cleared here to keep it
        // out of the expected strings.
        wb.f.TFX->setModified(false);
    }
    // 2500 characters over three pages of 1000, rows ending at 850 and 1900.
    void threePages() {
        // Indexes 849 and 850 become CR and LF, which are characters 850 and 851, so row 2 starts
        // at character 852. In the same way row 3 starts at 1902. Two characters replace two, so
        // the length stays 2500.
        QString t(2500, QChar(u'x'));
        t.replace(849, 2, QStringLiteral("\r\n"));
        t.replace(1899, 2, QStringLiteral("\r\n"));
        text(t, 1000);
    }
    QString display() { return wb.f.Lbl[1].text(); }
};
}  // namespace

TEST_F(Moves, MovesAndTheDisplayTheyLeave) {
    // Both CR and LF count as characters: abcd is 1 to 4, CR 5, LF 6, e 7, i 13, m 19 and n 20. A
    // cursor is never left between CR and LF, so character 12, the second LF, becomes 11, which is
    // column 5 of row 2.
    const QString abc = QStringLiteral("abcd\r\nefgh\r\nijkl\r\nmn");
    struct Case {
        const char* what;
        QString text;
        std::function<void(Workbench&)> move;
        QString shown;
    };
    const Case cases[] = {
        {"character 12 is the LF: before the line end", abc, [](Workbench& w) { moveToCharacter(w, 12); },
         QStringLiteral("11[Chrctr]  2[Row]  5[Column]  1/1[P]")},
        {"character 16: row 3 column 4", abc, [](Workbench& w) { moveToCharacter(w, 16); },
         QStringLiteral("16[Chrctr]  3[Row]  4[Column]  1/1[P]")},
        {"below 1", abc, [](Workbench& w) { moveToCharacter(w, -7); }, QStringLiteral("1[Chrctr]  1[Row]  1[Column]  1/1[P]")},
        {"past the end: before the last character", abc, [](Workbench& w) { moveToCharacter(w, 999); },
         QStringLiteral("20[Chrctr]  4[Row]  2[Column]  1/1[P]")},
        {"row 1", abc, [](Workbench& w) { moveToRow(w, 1); }, QStringLiteral("1[Chrctr]  1[Row]  1[Column]  1/1[P]")},
        {"row 3", abc, [](Workbench& w) { moveToRow(w, 3); }, QStringLiteral("13[Chrctr]  3[Row]  1[Column]  1/1[P]")},
        {"past the last row: the last character", abc, [](Workbench& w) { moveToRow(w, 40); },
         QStringLiteral("20[Chrctr]  4[Row]  2[Column]  1/1[P]")},
        {"an empty text", QString(), [](Workbench& w) { moveToRow(w, 5); }, QStringLiteral("1[Chrctr]  1[Row]  1[Column]  1/1[P]")},
        {"column counts bytes: after あa", QString::fromUtf16(u"あab"), [](Workbench& w) { moveToCharacter(w, 3); },
         QStringLiteral("3[Chrctr]  1[Row]  4[Column]  1/1[P]")},
        {"byte column 3 on あab: after あ", QString::fromUtf16(u"xx\r\nあab"),
         [](Workbench& w) {
             // The column move works inside the row the cursor is on, so row 2 has to be reached
             // first. あ fills byte columns 1 and 2, which makes column 3 the a: character 6, after
             // x, x, CR, LF and あ.
             moveToRow(w, 2);
             moveToByteColumn(w, 3);
         },
         QStringLiteral("6[Chrctr]  2[Row]  3[Column]  1/1[P]")},
        {"byte column 2 cannot split あ", QString::fromUtf16(u"あab"), [](Workbench& w) { moveToByteColumn(w, 2); },
         QStringLiteral("2[Chrctr]  1[Row]  3[Column]  1/1[P]")},
        {"byte column past the row: its end", QString::fromUtf16(u"ab\r\ncd"), [](Workbench& w) { moveToByteColumn(w, 50); },
         QStringLiteral("3[Chrctr]  1[Row]  3[Column]  1/1[P]")},
    };
    for (const Case& c : cases) {
        // Storing the text anew gives each case a fresh box, so no case depends on where the one
        // before left the cursor.
        text(c.text);
        c.move(wb);
        EXPECT_EQ(display(), c.shown) << c.what;
    }
    // The changed mark follows the box.
    text(abc);
    // Typing Z through the selection marks the box as modified. The move that follows must show
    // that mark and not clear it.
    wb.f.TFX->setSelStart(0);
    wb.f.TFX->setSelText(QStringLiteral("Z"));
    moveToCharacter(wb, 1);
    EXPECT_EQ(display(), QStringLiteral("1[Chrctr]  1[Row]  1[Column]  1/1[P]  Changed "));
}

TEST_F(Moves, PagedTextsShowThePageOfTheTarget) {
    threePages();
    moveToCharacter(wb, 2400);
    EXPECT_EQ(wb.f.T32PgNo, 3);
    EXPECT_EQ(cursorCharacter(wb), 2400);
    // Row 3 starts at character 1902, so the column is 2400 - 1902 + 1 = 499. Character and row
    // are counted over the whole text, not from the top of page 3.
    EXPECT_EQ(display(), QStringLiteral("2400[Chrctr]  3[Row]  499[Column]  3/3[P]"));
    moveToRow(wb, 2);   // starts page 2
    EXPECT_EQ(wb.f.T32PgNo, 2);
    EXPECT_EQ(cursorCharacter(wb), 852);
    // The target row at the top of the box.
    QString many;
    for (int i = 0; i < 200; ++i)
        many += QStringLiteral("row\r\n");
    // 200 rows of 5 characters are 1000 characters. The call also puts the page length back to
    // 20100, so all rows lie on one page and only the scrolling is tested.
    text(many);
    moveToRow(wb, 120);
    // firstVisibleRow() counts from 0, so row 120 at the top of the box reads 119.
    EXPECT_EQ(wb.f.TFX->firstVisibleRow(), 119);
    // Keep leaves the scroll position alone even though row 3 is far above the visible part. The
    // default view would have put row 3 at the top.
    moveToRow(wb, 3, MoveView::Keep);
    EXPECT_EQ(wb.f.TFX->firstVisibleRow(), 119);
}

TEST_F(Moves, PageKeys) {
    threePages();
    struct Case { PageKey key; bool atEnd; int fromPage; int page; bool caretAtEnd; bool caretAtStart; };
    const Case cases[] = {
        {PageKey::First, true, 3, 1, true, false},   // Shift+Alt+Home: page 1, caret at its end
        {PageKey::Last, false, 1, 3, false, true},   // Alt+End: the last page
        {PageKey::Previous, false, 3, 2, false, true},
        {PageKey::Next, true, 2, 3, true, false},
        {PageKey::Next, false, 3, 3, false, true},
        {PageKey::Previous, false, 1, 1, false, true},
    };
    for (const Case& c : cases) {
        showPage(wb, c.fromPage);
        // Caret 5 is neither the start nor the end of a page, so a key that changes no page, such
        // as Next on page 3, must still be seen to move the caret.
        wb.f.TFX->setSelStart(5);
        pageKey(wb, c.key, c.atEnd);
        EXPECT_EQ(wb.f.T32PgNo, c.page) << int(c.key) << " from " << c.fromPage;
        if (c.caretAtEnd)
            EXPECT_EQ(wb.f.TFX->selStart(), wb.f.TFX->length());
        if (c.caretAtStart)
            EXPECT_EQ(wb.f.TFX->selStart(), 0);
    }
    // A single page: Alt+End and Alt+Home put the caret at the text start.
    text(QStringLiteral("one\r\ntwo"));
    // Index 6 lies inside "two", so the 0 below can only come from the key. The end is 8: three
    // letters, CR, LF and three letters.
    wb.f.TFX->setSelStart(6);
    pageKey(wb, PageKey::Last, false);
    EXPECT_EQ(wb.f.TFX->selStart(), 0);
    pageKey(wb, PageKey::Last, true);
    EXPECT_EQ(wb.f.TFX->selStart(), 8);
}

TEST_F(Moves, StoredPositionsOfTheThreeUnits) {
    text(QString::fromUtf16(u"first\r\nあab\r\nthird row"));
    auto& s = wb.settings.cur;
    struct Case { const char* unit; int move; const char* recorded; const char* restored; const char* shown; };
    // Character 10 is the b of row 2, and its byte column is 4 because あ takes two. Unit J stores
    // the 10 itself. Unit G stores only the row, so a move to 15 comes back as 13, the start of
    // row 3. Unit R stores only column 4 and applies it to the row the cursor is on, here row 1,
    // which gives character 4.
    const Case cases[] = {
        {"J", 10, "ChrctrNumber  M4 = 10", "ChrctrNumber  10 ( M4 )", "10[Chrctr]  2[Row]  4[Column]  1/1[P]"},
        {"G", 15, "RowNumber  M4 = 3", "RowNumber  3 ( M4 )", "13[Chrctr]  3[Row]  1[Column]  1/1[P]"},
        {"R", 10, "ColumnNumber  M4 = 4", "ColumnNumber  4 ( M4 )", "4[Chrctr]  1[Row]  4[Column]  1/1[P]"},
    };
    for (const Case& c : cases) {
        s.CrsMv = QString::fromLatin1(c.unit);
        moveToCharacter(wb, c.move);
        recordCursorPosition(wb, 4);
        EXPECT_EQ(wb.f.Lbl[2].text(), QString::fromUtf8(c.recorded)) << c.unit;
        moveToCharacter(wb, 3);   // row 1, where the column move then acts
        moveToStoredPosition(wb, 4);
        EXPECT_EQ(wb.f.Lbl[2].text(), QString::fromUtf8(c.restored)) << c.unit;
        EXPECT_EQ(display(), QString::fromUtf8(c.shown)) << c.unit;
    }
    // The unit is still R from the last case, which is why the status speaks of the column.
    recordCursorPosition(wb, 12);   // outside 0..9: memory 1
    EXPECT_TRUE(wb.f.Lbl[2].text().startsWith(QStringLiteral("ColumnNumber  M1 = ")));

    // The unit cycles J -> G -> R -> J with the label and its status.
    s.CrsMv = QStringLiteral("J");
    const char* captions[] = {"RwNm", "ClmnNm", "ChrctrNm"};
    const char* statuses[] = {"RowNumber(Text MostFront Critera)", "ColumnNumber(Row MostFront Critera)",
                              "ChrctrNumber(Text MostFront  Critera)"};
    // Three steps make a full round, so the unit has to be back at J afterwards.
    for (int i = 0; i < 3; ++i) {
        cycleCursorMoveUnit(wb);
        EXPECT_EQ(wb.f.LCrMv.text(), QString::fromLatin1(captions[i]));
        EXPECT_EQ(wb.f.Lbl[2].text(), QString::fromLatin1(statuses[i]));
    }
    EXPECT_EQ(s.CrsMv, QStringLiteral("J"));
    // A click on LCrMv while the search labels are hidden only shows them; the next one cycles.
    SrchLblShwOFF(wb);
    // Emptied so that the check after the first click shows it wrote no status. A click that
    // cycled the unit would have written one.
    wb.f.Lbl[2].clear();
    cursorMoveLabelClick(wb);
    EXPECT_EQ(wb.f.FSrch.SrchLblShwSw, 1);
    EXPECT_EQ(s.CrsMv, QStringLiteral("J"));
    EXPECT_EQ(wb.f.LCrMv.text(), QStringLiteral("ChrctrNm"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QString());
    cursorMoveLabelClick(wb);
    EXPECT_EQ(s.CrsMv, QStringLiteral("G"));
    EXPECT_EQ(wb.f.LCrMv.text(), QStringLiteral("RwNm"));

    // This field holds a character number for the whole text, which the move takes as its target.
    wb.f.CrsrTBxDTBx2 = 8;
    moveToExchangeCursor(wb);
    EXPECT_EQ(cursorCharacter(wb), 8);
}

TEST_F(Moves, PromptsMoveAndStep) {
    threePages();
    CrsrMvJ_Click(wb);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("CursorMove[ ChrctrNmbr ]  -->  1~X, Enter Key"));
    EXPECT_EQ(wb.f.TInput.width, 1550);
    wb.f.TInput.box->setText(QStringLiteral("-2300"));   // the magnitude
    promptEnter(wb);
    EXPECT_EQ(cursorCharacter(wb), 2300);
    EXPECT_EQ(wb.f.Lbl[3].text(), QStringLiteral("[ChrctrNumber]  2300"));
    EXPECT_TRUE(wb.f.TInput.isOpen()) << "the prompt stays for the next number";

    CrsrMvG_Click(wb);
    EXPECT_EQ(wb.f.TInput.width, 1150);
    wb.f.TInput.box->setText(QStringLiteral("5"));
    // One press steps by ten and stops at 1: 5 goes to 1, then two presses down give 11 and 21.
    // The text has only three rows, so the row prompt does not hold the number to the row count
    // while stepping; the move on Enter does that.
    EXPECT_TRUE(promptKey(wb, Qt::Key_Up));
    EXPECT_EQ(wb.f.TInput.box->text(), QStringLiteral("1"));
    EXPECT_TRUE(promptKey(wb, Qt::Key_Down));
    EXPECT_TRUE(promptKey(wb, Qt::Key_Down));
    EXPECT_EQ(wb.f.TInput.box->text(), QStringLiteral("21"));
    wb.f.TInput.box->setText(QStringLiteral("2"));
    promptEnter(wb);
    EXPECT_EQ(cursorCharacter(wb), 852);
    EXPECT_EQ(wb.f.Lbl[3].text(), QStringLiteral("[RowNumber]  2"));

    CrsrMvP_Click(wb);
    EXPECT_EQ(wb.f.TInput.width, 850);
    // Unlike the row prompt, the page prompt is held between 1 and the page count, and its keys
    // show the page at once, without Enter.
    EXPECT_TRUE(promptKey(wb, Qt::Key_End));
    EXPECT_EQ(wb.f.T32PgNo, 3);
    EXPECT_TRUE(promptKey(wb, Qt::Key_PageDown));   // not beyond the page count
    EXPECT_EQ(wb.f.TInput.box->text(), QStringLiteral("3"));
    EXPECT_TRUE(promptKey(wb, Qt::Key_PageUp));
    EXPECT_EQ(wb.f.T32PgNo, 2);
    EXPECT_TRUE(promptKey(wb, Qt::Key_Home));
    EXPECT_EQ(wb.f.T32PgNo, 1);
    wb.f.TInput.box->setText(QStringLiteral("0"));
    promptEnter(wb);
    EXPECT_EQ(wb.f.T32PgNo, 1);
    wb.f.TInput.box->setText(QStringLiteral("3"));
    promptEnter(wb);
    EXPECT_EQ(wb.f.T32PgNo, 3);
    // A key the prompt has no use for returns false.
    EXPECT_FALSE(promptKey(wb, Qt::Key_Left));
}
