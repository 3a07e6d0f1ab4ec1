// The cursor display of Lbl1: character number, row, byte column, page and changed mark, and
// the places that refresh it (run end, HLT, error report).
#include "support/test_bench.h"
#include "core/cursor_display.h"
#include <gtest/gtest.h>
#include <cstring>

TEST(CursorDisplay, PositionRowAndByteColumn) {
    struct Case { const char16_t* text; int caret; int character; int row; int column; };
    const Case cases[] = {
        {u"", 0, 1, 1, 1},
        {u"abc", 3, 4, 1, 4},
        {u"ab\r\ncd", 4, 5, 2, 1},          // just after the line end
        {u"ab\r\ncd", 5, 6, 2, 2},
        {u"a\r\n\r\nxy", 6, 7, 3, 2},
        {u"\u3042\u3044x", 2, 3, 1, 5},     // two double-byte characters before the caret
        {u"\uFF71b", 1, 2, 1, 2},           // half-width katakana is one byte
        // Characters the code page lacks: one byte each, two when East Asian wide.
        {u"\u00E9\u4E02z", 2, 3, 1, 4},
        {u"\U0001F600z", 2, 3, 1, 3},
        {u"\u00E9z", 1, 2, 1, 2},
    };
    for (const Case& c : cases) {
        MemoryTextBox box;
        box.setText(QString::fromUtf16(c.text));
        box.setSelStart(c.caret);
        const CursorPosition p = cursorPosition(box);
        const std::string name = QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(p.character, c.character) << name;
        EXPECT_EQ(p.row, c.row) << name;
        EXPECT_EQ(p.column, c.column) << name;
    }
}

TEST(CursorDisplay, LabelTextAndChangedMark) {
    TestBench bench;
    Workbench& wb = bench.wb();
    wb.f.TFX->setText(QStringLiteral("12+3\r\n\u3042bc"));
    wb.f.TFX->setSelStart(8);
    wb.f.TFX->setModified(false);
    updateCursorDisplay(wb);
    EXPECT_EQ(wb.f.Lbl[1].text(), QStringLiteral("9[Chrctr]  2[Row]  4[Column]  1/1[P]"));
    EXPECT_EQ(wb.f.CrsrTxtPt, 9);
    EXPECT_EQ(wb.f.CrsrPtLine, 2);
    EXPECT_EQ(wb.f.CrsrPLnBytN, 4);
    wb.f.TFX->setModified(true);
    CrsrPtShw(wb);
    EXPECT_EQ(wb.f.Lbl[1].text(), QStringLiteral("9[Chrctr]  2[Row]  4[Column]  1/1[P]  Changed "));
}

TEST(CursorDisplay, FollowsTheCursorAtRunEndHaltAndError) {
    struct Case { const char* program; int endCr; int hltCr; bool resume; const char* lbl1; };
    const Case cases[] = {
        {"1+2 '\n3 '", 2, 0, true, "11[Chrctr]  2[Row]  4[Column]  1/1[P]"},   // run end after the text
        {"1+2 '\n3 '", 1, 0, true, "1[Chrctr]  1[Row]  1[Column]  1/1[P]"},    // back to the start
        {"4 , 5 '", 0, 1, false, "3[Chrctr]  1[Row]  3[Column]  1/1[P]"},      // the HLT position
        {"1\n TW8 12:00%G1", 0, 0, true, "5[Chrctr]  2[Row]  2[Column]  1/1[P]"},  // the timer error
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        wb.settings.cur.EndCr = c.endCr;
        wb.settings.cur.HltCr = c.hltCr;
        bench.run(QString::fromUtf8(c.program), c.resume);
        EXPECT_EQ(wb.f.Lbl[1].text().left(std::strlen(c.lbl1)), QString::fromUtf8(c.lbl1)) << c.program;
    }
}
