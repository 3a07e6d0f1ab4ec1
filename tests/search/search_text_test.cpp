// The pure half of the search: code search and display forms, the initial search text, the
// areas, counting and replacing, and the two lists.
#include "search/search_history.h"
#include "search/search_text.h"
#include <gtest/gtest.h>

TEST(SearchText, CodeSearchAndDisplayForms) {
    struct Case { const char16_t* typed; bool code; const char16_t* find; const char16_t* shown; };
    const Case cases[] = {
        {u"41", true, u"A", u"A  0041 (65)  "},
        {u"8140", true, u"\u3000", u"SJ(Space JapanChrctr)  8140 (33088)  "},
        {u"00410042", true, u"AB", u"AB  00410042 (65 66)  "},
        {u"0041004299", true, u"AB", u"AB  00410042 (65 66)  "},   // more than eight digits: cut to eight
        {u"004100", true, u"A", u"A  0041 (65)  "},                // five to seven: cut to four
        {u"00410000", true, u"A", u"A  00410000 (65)  "},          // a second code of 0 adds nothing
        {u"a", true, u"\n" /* 000A */, u"LF(Code)  000A (10)  "},
        {u"0", true, u"", u""},
        {u"4G", true, u"", u""},
        {u"0080", true, u"", u""},
        {u"8540", true, u"", u""},
        {u"", true, u"", u""},
        {u" ", false, u" ", u"Sp(Space)"},
        {u"\u3000", false, u"\u3000", u"SJ(Space JapanChrctr)"},
        {u"\r\n", false, u"\r\n", u"CRLF"},
        {u"\r", false, u"\r", u"CR(CarriageReturn Code)"},
        {u"\n", false, u"\n", u"LF(Code)"},
        {u"a b&\t", false, u"a b&\t", u"a[Sp]b[\uFF06][Tb]"},
        {u"x\r\n\u3000", false, u"x\r\n\u3000", u"x[CR][LF][SJ]"},
    };
    for (const Case& c : cases) {
        const PreparedSearch p = prepareSearch(QString::fromUtf16(c.typed), c.code);
        EXPECT_EQ(p.find, QString::fromUtf16(c.find)) << QString::fromUtf16(c.typed).toStdString();
        if (!p.find.isEmpty()) {
            EXPECT_EQ(p.shown, QString::fromUtf16(c.shown)) << QString::fromUtf16(c.typed).toStdString();
        }
    }
    // Eight digits of two double-byte codes give two characters.
    EXPECT_EQ(prepareSearch(QStringLiteral("82A082A2"), true).find, QStringLiteral("\u3042\u3044"));
}

TEST(SearchText, InitialSearchText) {
    struct Case { const char16_t* text; int caret; int sel; const char16_t* want; };
    const Case cases[] = {
        {u"foo(bar", 0, 0, u"foo"},
        {u"foo(bar", 3, 0, u"("},
        {u"a[b", 1, 0, u"["},
        {u"a~b", 1, 0, u"~"},
        {u"a b", 1, 0, u""},
        {u"a\tb", 1, 0, u""},
        {u"a\r\nb", 1, 0, u""},
        {u"a\u3000b", 1, 0, u""},
        {u"a\u3002b", 1, 0, u""},
        {u"x=1", 1, 0, u"="},
        {u"foo(bar", 2, 3, u"o(b"},            // a selection is taken as it is
        {u"abc", 3, 0, u""},                   // caret at the end
        {u"", 0, 0, u""},
        {u"\u3042\u3044\u3002", 0, 0, u"\u3042\u3044"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(initialSearchText(QString::fromUtf16(c.text), c.caret, c.sel), QString::fromUtf16(c.want))
            << QString::fromUtf16(c.text).toStdString() << " at " << c.caret;
    // At most 100 characters from the caret.
    EXPECT_EQ(initialSearchText(QString(300, u'q'), 10, 0).size(), 100);
}

TEST(SearchText, AreasCountsAndReplacements) {
    const SearchArea all = searchArea(0, 3, 4, 10);
    EXPECT_EQ(all.caption, QStringLiteral("AllArea ( 1--10 )"));
    EXPECT_EQ(all.end - all.start, 10);
    const SearchArea front = searchArea(-1, 5, 7, 10);
    EXPECT_EQ(front.caption, QStringLiteral("FrontArea ( 1--5 )"));
    EXPECT_EQ(front.end, 5);
    // A limit below the base: the larger is used; a base beyond the text is clamped to it.
    const SearchArea rear = searchArea(1, 6, 2, 10);
    EXPECT_EQ(rear.caption, QStringLiteral("RearArea ( 6--6 )"));
    EXPECT_EQ(rear.start, 5);
    EXPECT_EQ(rear.end, 6);
    EXPECT_EQ(searchArea(1, 50, 80, 10).caption, QStringLiteral("RearArea ( 10--10 )"));

    EXPECT_EQ(countHits(u"aaaa", u"aa", Qt::CaseSensitive), 2);
    EXPECT_EQ(countHits(u"aAaA", u"aa", Qt::CaseInsensitive), 2);
    EXPECT_EQ(countHits(u"aAaA", u"aa", Qt::CaseSensitive), 0);
    // Full-width letters fold too, and the length of a hit never changes.
    EXPECT_EQ(findFrom(u"x\uFF21\uFF22", u"\uFF41\uFF42", 0, Qt::CaseInsensitive), 1);
    EXPECT_EQ(findFrom(u"abc", u"", 0, Qt::CaseSensitive), -1);
    EXPECT_EQ(findFrom(u"abc", u"c", 5, Qt::CaseSensitive), -1);

    qsizetype n = 0;
    EXPECT_EQ(replaceHits(u"aaaa", u"aa", u"b", Qt::CaseSensitive, &n), QStringLiteral("bb"));
    EXPECT_EQ(n, 2);
    // The inserted text is never searched again.
    EXPECT_EQ(replaceHits(u"ab ab", u"ab", u"abab", Qt::CaseSensitive, &n), QStringLiteral("abab abab"));
    EXPECT_EQ(replaceHits(u"ab ab", u"ab", u"", Qt::CaseSensitive, &n), QStringLiteral(" "));
    EXPECT_EQ(replaceHits(u"xyz", u"ab", u"q", Qt::CaseSensitive, &n), QStringLiteral("xyz"));
    EXPECT_EQ(n, 0);
}

TEST(SearchHistory, AddsNewestFirstWithinLimits) {
    SearchHistory h;
    for (int i = 1; i <= 150; ++i)
        EXPECT_TRUE(h.add(QString::number(i)));
    EXPECT_EQ(h.size(), 150);
    EXPECT_EQ(h.entries().first(), QStringLiteral("150"));
    // The 151st text drops the oldest.
    EXPECT_TRUE(h.add(QStringLiteral("new")));
    EXPECT_EQ(h.size(), 150);
    EXPECT_EQ(h.entries().last(), QStringLiteral("2"));
    // Equal to one of the first ten: not added; equal to the 11th: added again at the top,
    // the old entry stays.
    EXPECT_FALSE(h.add(QStringLiteral("142")));   // 10th entry
    EXPECT_EQ(h.entries().at(10), QStringLiteral("141"));
    EXPECT_TRUE(h.add(QStringLiteral("141")));
    EXPECT_EQ(h.entries().first(), QStringLiteral("141"));
    EXPECT_EQ(h.entries().count(QStringLiteral("141")), 2);
    EXPECT_FALSE(h.add(QString()));
    // A text over 126 characters is stored as its first 125; 126 are kept.
    EXPECT_TRUE(h.add(QString(130, u'x')));
    EXPECT_EQ(h.entries().first().size(), 125);
    EXPECT_FALSE(h.add(QString(131, u'x')));   // its stored form is already on top
    EXPECT_TRUE(h.add(QString(126, u'y')));
    EXPECT_EQ(h.entries().first().size(), 126);

    EXPECT_EQ(h.remove(QStringLiteral("141")), 2);
    SearchHistory rows;
    rows.add(QStringLiteral("old"));
    EXPECT_EQ(rows.addRows({QStringLiteral("r1"), QString(), QStringLiteral("r2")}), 2);
    EXPECT_EQ(rows.entries(), QStringList({"r1", "r2", "old"}));
    // Two places were free after the removal.
    EXPECT_EQ(h.addRows({QStringLiteral("full"), QStringLiteral("more"), QStringLiteral("over")}), 2);
    EXPECT_EQ(h.size(), 150);
    EXPECT_EQ(h.entries().first(), QStringLiteral("full"));
}
