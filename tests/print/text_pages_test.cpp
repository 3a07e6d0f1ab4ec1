// Text composition: line ends, breaks by columns, tabs, surrogate pairs, line numbers,
// two columns and the page range.
#include "core/settings.h"
#include "print/text_pages.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Holds the pages of one composition. col1() strings the first-column texts of all pages into one
// list in printing order, so a test can compare rows without regard to page breaks.
struct Composed {
    std::vector<ComposedPage> pages;
    std::vector<QString> col1() const {
        std::vector<QString> out;
        for (const ComposedPage& p : pages)
            for (const ComposedRow& r : p.rows)
                out.push_back(r.text1);
        return out;
    }
};

// Runs a text through default settings, text preparation, geometry and composer, and collects the
// pages. change edits the setup before the text and the geometry are made, since both are derived
// from it; as a plain function pointer it takes only lambdas without captures.
Composed compose(const QString& text, void (*change)(PageSetup&) = nullptr) {
    SettingValues v;
    PageSetup s = INIMainLoadPr(v);
    if (change)
        change(s);
    const QString t = FNameTxtPctr({}, text, s.PrnDv);
    PageGeometry g = PprSzTr(s, 10.5, t, {});
    EXPECT_FALSE(g.PprSzErSw) << g.message.toStdString();
    TextComposer c(t, s, g);
    Composed out;
    ComposedPage p;
    // nextPage() refills the same p; push_back stores a copy, so a later page does not overwrite
    // an earlier one.
    while (c.nextPage(p))
        out.pages.push_back(p);
    return out;
}

// Numbers are padded to three digits, so lines(1, 130) runs from L001 to L130. The separator
// stands only between lines, so no line end follows the last.
QString lines(int from, int to) {
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QStringLiteral("L%1").arg(i, 3, 10, QChar(u'0'));
    return l.join(u"\r\n");
}

}  // namespace

TEST(TextPages, LineBreaksByColumns) {
    const QString big = QString(50, QChar(0x5168));          // 全
    // This character lies outside the 16-bit range, so it takes two QChars; a break between them
    // would leave half a character on each row.
    const QString pair = QString::fromUcs4(U"\U00020B9F");
    struct Case {
        const char* what;
        QString text;
        // Expected rows at 82 half-width columns: 50 full-width characters of two columns each
        // give 41 and 9. A combining mark after a full row stays in that row. A line end after
        // exactly 82 characters adds no empty row, and two bare line ends give two rows, not
        // three.
        std::vector<QString> rows;
    } cases[] = {
        {"100 half-width", QString(100, u'a'), {QString(82, u'a'), QString(18, u'a')}},
        {"50 full-width", big, {big.left(41), big.mid(41)}},
        {"tab keeps the next character", QStringLiteral("a\tb"), {QStringLiteral("a    b")}},
        {"pair at the break", QString(81, u'a') + pair + QStringLiteral("z"), {QString(81, u'a') + pair, QStringLiteral("z")}},
        {"mark stays with its base", QString(82, u'a') + QChar(0x301) + QStringLiteral("z"),
         {QString(82, u'a') + QChar(0x301), QStringLiteral("z")}},
        {"LF only", QStringLiteral("one\ntwo\nthree"), {"one", "two", "three"}},
        {"CR, CR LF, U+2028, U+2029", QStringLiteral("a\rb\r\nc") + QChar(0x2028) + QStringLiteral("d") + QChar(0x2029) + QStringLiteral("e"),
         {"a", "b", "c", "d", "e"}},
        {"full line then its end", QString(82, u'a') + QStringLiteral("\r\nb"), {QString(82, u'a'), QStringLiteral("b")}},
        {"only line ends", QStringLiteral("\n\n"), {"", ""}},
        {"half-width katakana count one", QString(82, QChar(0xFF71)), {QString(82, QChar(0xFF71))}},
        {"latin-1 counts two", QString(42, QChar(0xE9)), {QString(41, QChar(0xE9)), QString(1, QChar(0xE9))}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compose(c.text).col1(), c.rows) << c.what;
}

// At 60 rows a page, 130 lines fill 60, 60 and 10 rows.
TEST(TextPages, PagesHoldPageLineNRowsAndTheRangeSelects) {
    Composed all = compose(lines(1, 130));
    ASSERT_EQ(all.pages.size(), 3u);
    EXPECT_EQ(all.pages[0].rows.front().text1, "L001");
    EXPECT_EQ(all.pages[0].rows.back().text1, "L060");
    EXPECT_EQ(all.pages[2].rows.size(), 10u);
    EXPECT_EQ(all.pages[2].rows.back().text1, "L130");

    Composed range = compose(lines(1, 130), [](PageSetup& s) { s.PrPgNm1 = 2; s.PrPgNm2 = 2; });
    ASSERT_EQ(range.pages.size(), 1u);
    // pageIndex keeps the page's place in the whole document, counted from 1, even when the range
    // yields a single page.
    EXPECT_EQ(range.pages[0].pageIndex, 2);
    EXPECT_EQ(range.pages[0].rows.front().text1, "L061");
}

// Rows are counted, not source lines: the 150 letters take rows 1 and 2, so number 5 stands beside
// L003 and number 10 beside L008.
TEST(TextPages, LineNumbersCountPrintedRows) {
    Composed c = compose(QString(150, u'x') + QStringLiteral("\r") + lines(1, 10),
                         [](PageSetup& s) { s.PrLNo = 5; });
    const auto& rows = c.pages[0].rows;
    // 75 characters per line after the number field: the long line takes two rows.
    EXPECT_EQ(rows[0].text1.size(), 75);
    std::vector<QString> numbers;
    for (const ComposedRow& r : rows)
        numbers.push_back(r.number1);
    EXPECT_EQ(numbers, (std::vector<QString>{"", "", "", "", "5", "", "", "", "", "10", "", ""}));
}

// Two columns of 60 hold 120 lines a page, so L121 to L130 take rows 0 to 9 of the second page and
// the tabbed line lands in row 10.
TEST(TextPages, TwoColumnsFillTheFirstColumnFirst) {
    Composed c = compose(lines(1, 130) + QStringLiteral("\r\tx"), [](PageSetup& s) { s.PrnDv = 2; });
    ASSERT_EQ(c.pages.size(), 2u);
    const auto& rows = c.pages[0].rows;
    ASSERT_EQ(rows.size(), 60u);
    EXPECT_EQ(rows[0].text1, "L001");
    EXPECT_EQ(rows[0].text2, "L061");
    EXPECT_EQ(rows[59].text2, "L120");
    EXPECT_EQ(c.pages[1].rows[10].text1, "  x");   // a tab is two blanks in two columns
    // Numbers continue into the second column.
    Composed n = compose(lines(1, 70), [](PageSetup& s) { s.PrnDv = 2; s.PrLNo = 10; });
    EXPECT_EQ(n.pages[0].rows[9].number1, "10");
    // Row 0 of the second column is number 61, no multiple of 10, so it stays blank; row 9 is
    // number 70.
    EXPECT_EQ(n.pages[0].rows[0].number2, "");
    EXPECT_EQ(n.pages[0].rows[9].number2, "70");
}

// A selection that is not empty replaces the whole text, and CR LF and LF both become a single CR.
// slotFileName() drops the folders and takes the second name when the path is empty.
TEST(TextPages, SelectionWinsAndFileNames) {
    EXPECT_EQ(FNameTxtPctr(QStringLiteral("sel"), QStringLiteral("whole"), 1), "sel");
    EXPECT_EQ(FNameTxtPctr({}, QStringLiteral("a\r\nb\n"), 1), "a\rb\r");
    EXPECT_EQ(slotFileName(QStringLiteral("/home/u/calc/prog.txt"), QStringLiteral("p.bmp")), "prog.txt");
    EXPECT_EQ(slotFileName({}, QStringLiteral("p.bmp")), "p.bmp");
}

TEST(TextPages, LongInputsEnd) {
    // A 100,000-character line and only tabs: composition ends with every character placed.
    Composed c = compose(QString(100000, u'y'));
    // The sum over all rows shows a lost or doubled character: at 82 a row, 1,219 full rows and
    // one of 42 make 100,000.
    qsizetype total = 0;
    for (const QString& r : c.col1())
        total += r.size();
    EXPECT_EQ(total, 100000);
    Composed tabs = compose(QString(1000, u'\t'));
    EXPECT_FALSE(tabs.pages.empty());
}
