// Search and replace on the workbench: the sweep with its messages and wrap, the areas, the
// case option, counting, the replacement at the cursor and of every hit, paged texts, and
// the flags that an error report and a timer command clear.
#include "core/errors.h"
#include "search/search_commands.h"
#include "support/test_bench.h"
#include "text/paged_text.h"
#include <gtest/gtest.h>

namespace {
struct Search : ::testing::Test {
    TestBench bench;
    Workbench& wb = bench.wb();
    SearchState& s = wb.f.FSrch;
    std::vector<int> focus;
    void SetUp() override {
        QObject::connect(&s.form, &SearchForm::focusRequested, [this](int f) { focus.push_back(f); });
    }
    void text(const QString& t, int caret = 1) {
        setWholeProgramText(wb, t);
        placeCursor(wb, caret);
    }
    bool f3(const QString& find) {
        s.form.setFindText(find);
        return searchNext(wb, SearchFrom::F3);
    }
    QString lbl(int i) const { return wb.f.Lbl[size_t(i)].text(); }
    QString msg() const { return s.form.LMssg.text(); }
};
}  // namespace

TEST_F(Search, SweepWrapsWithSummary) {
    text(QStringLiteral("abcab"));
    ASSERT_TRUE(f3(QStringLiteral("ab")));
    EXPECT_EQ(lbl(2), QStringLiteral("1    1 Pieces Search    CriteraPosition"));   // base 1
    EXPECT_EQ(lbl(4), QStringLiteral("2[Chrctr] ab"));
    ASSERT_TRUE(f3(QStringLiteral("ab")));
    EXPECT_EQ(lbl(2), QStringLiteral("4    2 Pieces Search"));
    EXPECT_EQ(msg(), lbl(2));
    EXPECT_EQ(s.FndSrch, 4);
    EXPECT_EQ(s.BackFChN, 1);
    EXPECT_EQ(wb.f.CrsrTxtPt, 4);
    // The end of the sweep: the summary, then the hit at 1 counted 1; Lbl3 and Lbl4 keep it.
    ASSERT_TRUE(f3(QStringLiteral("ab")));
    const QString summary = QStringLiteral("4    合計 2 Pieces Search   [2] ab");
    EXPECT_EQ(lbl(3), summary);
    EXPECT_EQ(lbl(4), summary);
    EXPECT_EQ(s.FndCnt, 1);
    EXPECT_EQ(s.FndSrch, 1);
    EXPECT_TRUE(lbl(2).startsWith(QStringLiteral("1    1 Pieces Search")));
    EXPECT_EQ(s.SrchLblShwSw, 1);
    EXPECT_EQ(lbl(6), QStringLiteral("1"));
    EXPECT_EQ(s.FndON, 0);
    EXPECT_EQ(s.SrchF3, 0);
}

TEST_F(Search, AreasCaseAndBase) {
    struct Case {
        const char16_t* text; const char16_t* find; int area; int base; int limit; int strCmp;
        std::vector<int> hits; const char16_t* none;
    };
    const Case cases[] = {
        {u"abcab", u"ab", 1, 3, 4, 0, {4, 4}, nullptr},
        {u"abcab", u"ab", 1, 3, 3, 0, {}, u"None   CriteraPosition ->    MostRear <-   Search"},
        {u"abcab", u"ab", 1, 3, 1, 0, {}, u"None   CriteraPosition ->    MostRear <-   Search"},   // limit below base
        {u"ab ab ab", u"ab", -1, 4, 0, 0, {1, 4, 1}, nullptr},   // front: the start at or before the base
        {u"xxab", u"ab", -1, 2, 0, 0, {}, u"None   MostFront ->    CriteraPosition <-   Search"},
        {u"AB", u"ab", 0, 1, 0, 1, {1, 1}, nullptr},
        {u"AB", u"ab", 0, 1, 0, 0, {}, u"None   MostFront ->    MostRear <-   Search"},
        {u"aaaa", u"aa", 0, 1, 0, 0, {1, 2, 3, 1}, nullptr},    // F3 hits may overlap
        {u"ab", u"8140", 0, 1, 0, 0, {}, u"None   MostFront ->    MostRear <-   Search"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString() + " area " + std::to_string(c.area));
        text(QString::fromUtf16(c.text));
        setSearchArea(wb, c.area);
        setSearchCase(wb, c.strCmp);
        s.ChNCrPt = c.base;
        s.SrRrArLmtChN = c.limit;
        s.SrchSw = QStringView(c.find) == u"8140" ? 2 : 1;
        placeCursor(wb, 2);
        std::vector<int> got;
        for (size_t i = 0; i < std::max<size_t>(c.hits.size(), 1); ++i) {
            f3(QString::fromUtf16(c.find));
            if (c.none) {
                EXPECT_EQ(lbl(2), QString::fromUtf16(c.none));
                EXPECT_EQ(msg(), QString::fromUtf16(c.none));
                EXPECT_EQ(cursorCharacter(wb), 2);   // the cursor back where it was
            } else {
                got.push_back(int(s.FndSrch));
            }
        }
        if (!c.none) {
            EXPECT_EQ(got, c.hits);
        }
    }
}

TEST_F(Search, HitAtTheBaseIsMarked) {
    text(QStringLiteral("abcab"));
    s.ChNCrPt = 4;
    f3(QStringLiteral("ab"));
    EXPECT_EQ(lbl(2), QStringLiteral("1    1 Pieces Search"));
    f3(QStringLiteral("ab"));
    EXPECT_EQ(lbl(2), QStringLiteral("4    2 Pieces Search    CriteraPosition"));
}

TEST_F(Search, CountsInEachArea) {
    text(QStringLiteral("aaaa"));
    s.form.setFindText(QStringLiteral("aa"));
    EXPECT_EQ(countInArea(wb), 2);
    EXPECT_EQ(msg(), QStringLiteral("aa    2 Pieces"));
    EXPECT_EQ(s.LMssgCptn, QStringLiteral("AllArea ( 1--4 )"));
    text(QStringLiteral("ab ab ab"));
    s.form.setFindText(QStringLiteral("ab"));
    setSearchArea(wb, -1);
    s.ChNCrPt = 4;
    EXPECT_EQ(countInArea(wb), 1);   // the hit at 4 does not lie wholly in the first 4
    EXPECT_EQ(s.LMssgCptn, QStringLiteral("FrontArea ( 1--4 )"));
    setSearchArea(wb, 1);
    s.SrRrArLmtChN = 2;
    EXPECT_EQ(countInArea(wb), 0);
    EXPECT_EQ(s.LMssgCptn, QStringLiteral("RearArea ( 4--4 )"));
    s.SrRrArLmtChN = 8;
    EXPECT_EQ(countInArea(wb), 2);
}

TEST_F(Search, ReplaceAtTheCursor) {
    text(QStringLiteral("xx ab ab"));
    s.form.setFindText(QStringLiteral("ab"));
    s.form.setReplaceText(QStringLiteral("QQQ"));
    // Outside replace mode nothing.
    placeCursor(wb, 4);
    EXPECT_FALSE(RplcTr(wb));
    s.RplcON = 1;
    // Off the search text nothing.
    placeCursor(wb, 2);
    EXPECT_FALSE(RplcTr(wb));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("xx ab ab"));
    // On it: replaced, the caret at its start, the count up.
    placeCursor(wb, 4);
    EXPECT_TRUE(RplcTr(wb));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("xx QQQ ab"));
    EXPECT_EQ(cursorCharacter(wb), 4);
    EXPECT_EQ(lbl(3), QStringLiteral("4    1 Pieces Replace  ab"));
    EXPECT_TRUE(wb.f.TFX->isModified());
    placeCursor(wb, 8);
    EXPECT_TRUE(RplcTr(wb));
    EXPECT_EQ(lbl(3), QStringLiteral("8    2 Pieces Replace  ab"));
    // Another replacement text counts from 0 again; a selection is what is compared.
    s.form.setFindText(QStringLiteral("xx"));
    s.form.setReplaceText(QString());
    wb.f.TFX->setSelStart(0);
    wb.f.TFX->setSelLength(2);
    EXPECT_TRUE(RplcTr(wb));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral(" QQQ QQQ"));
    EXPECT_EQ(s.RplcCnt, 1);
    // During a run nothing.
    wb.f.PgON = 1;
    s.form.setFindText(QStringLiteral(" "));
    placeCursor(wb, 1);
    EXPECT_FALSE(RplcTr(wb));
    wb.f.PgON = 0;
    // A search for the text last replaced that finds none shows the replacement summary.
    s.form.setFindText(QStringLiteral("xx"));
    f3(QStringLiteral("xx"));
    EXPECT_EQ(lbl(3), QStringLiteral("1    1 Pieces Replace  xx"));
}

TEST_F(Search, ReplaceAllPerArea) {
    struct Case { int area; int base; int limit; const char16_t* with; const char16_t* want; };
    const Case cases[] = {
        {0, 1, 0, u"X", u"X X X"},
        {-1, 5, 0, u"X", u"X X ab"},
        {-1, 4, 0, u"X", u"X ab ab"},
        {1, 4, 5, u"X", u"ab X ab"},
        {1, 4, 2, u"X", u"ab ab ab"},            // limit below base: the area is character 4 alone
        {1, 7, 99, u"X", u"ab ab X"},
        {0, 1, 0, u"", u"  "},                   // deletion
        {0, 1, 0, u"abababababababababab", u"abababababababababab abababababababababab abababababababababab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area) + " base " + std::to_string(c.base));
        text(QStringLiteral("ab ab ab"));
        s.form.setReplaceForm(true);
        setSearchArea(wb, c.area);
        s.ChNCrPt = c.base;
        s.SrRrArLmtChN = c.limit;
        s.SrRrArLmtSw = 1;
        s.form.setFindText(QStringLiteral("ab"));
        s.form.setReplaceText(QString::fromUtf16(c.with));
        s.FndCnt = 3;
        const bool changed = QString::fromUtf16(c.want) != u"ab ab ab";
        EXPECT_EQ(RplcAllTr(wb), changed);
        EXPECT_EQ(wholeProgramText(wb), QString::fromUtf16(c.want));
        if (changed) {
            EXPECT_TRUE(msg().endsWith(QStringLiteral(" Replace    ab")));
            EXPECT_EQ(cursorCharacter(wb), std::min<int>(c.base, int(wholeProgramText(wb).size()) + 1));
            EXPECT_EQ(s.FndCnt, 0);
            EXPECT_TRUE(wb.f.TFX->isModified());
        } else {
            EXPECT_EQ(msg(), QStringLiteral("ab    0 Pieces"));
        }
        EXPECT_EQ(wb.m.BsySw, 0);
        wb.f.TFX->setModified(false);
    }
    // Not in search form, and not while busy.
    text(QStringLiteral("ab"));
    s.form.setReplaceForm(false);
    EXPECT_FALSE(RplcAllTr(wb));
    s.form.setReplaceForm(true);
    wb.m.BsySw = 1;
    EXPECT_FALSE(RplcAllTr(wb));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("ab"));
}

TEST_F(Search, ReplacementsKeepLineEndsWhole) {
    // Rows ending in CR get a suffix, rows after a LF a prefix; a replacement that would
    // leave a lone CR or LF gives CR LF instead.
    struct Case { const char16_t* find; const char16_t* with; const char16_t* want; };
    const Case cases[] = {
        {u"\r", u";\r", u"a;\r\nb;\r\nc"},
        {u"\n", u"\n>", u"a\r\n>b\r\n>c"},
        {u"\r\n", u"\r", u"a\r\nb\r\nc"},
        {u"b", u"\n", u"a\r\n\r\n\r\nc"},
    };
    for (const Case& c : cases) {
        text(QStringLiteral("a\r\nb\r\nc"));
        setSearchArea(wb, 0);
        s.form.setReplaceForm(true);
        s.form.setFindText(QString::fromUtf16(c.find));
        s.form.setReplaceText(QString::fromUtf16(c.with));
        RplcAllTr(wb);
        EXPECT_EQ(wholeProgramText(wb), QString::fromUtf16(c.want)) << QString::fromUtf16(c.with).toStdString();
    }
}

TEST_F(Search, PagedTexts) {
    wb.settings.cur.TxtEx = 1000;
    // Three pages; the only hit on page 3, and a search text with CR LF across the cut
    // between pages 1 and 2.
    QString t(2600, u'x');
    t.replace(998, 2, QStringLiteral("\r\n"));
    t.replace(2400, 3, QStringLiteral("abc"));
    text(t);
    ASSERT_EQ(wb.f.T32PgCnt, 3);
    f3(QStringLiteral("abc"));
    EXPECT_EQ(wb.f.T32PgNo, 3);
    EXPECT_EQ(wb.f.CrsrTxtPt, 2401);
    EXPECT_EQ(cursorCharacter(wb), 2401);
    f3(QStringLiteral("x\r\nx"));
    EXPECT_EQ(s.FndSrch, 998);
    EXPECT_EQ(wb.f.T32PgNo, 1);
    // F4 compares in the whole text, so a search text running past the page end matches.
    s.RplcON = 1;
    s.form.setReplaceText(QStringLiteral("-"));
    EXPECT_TRUE(RplcTr(wb));
    EXPECT_EQ(wholeProgramText(wb).mid(996, 3), QStringLiteral("x-x"));
    EXPECT_EQ(cursorCharacter(wb), 998);

    // 1,000 searches over hits spread across 500 pages rebuild the whole text only after
    // an edit of the page.
    QString many;
    for (int p = 0; p < 500; ++p)
        many += QString(990, u'y') + QStringLiteral("hit\r\n") + QString(5, u'y');
    text(many);
    ASSERT_GE(wb.f.T32PgCnt, 500);
    const int64_t rebuilds = wb.f.T32Rebuilds;
    for (int i = 0; i < 1000; ++i)
        f3(QStringLiteral("hit"));
    EXPECT_EQ(wb.f.T32Rebuilds, rebuilds);
    wb.f.TFX->setSelStart(0);
    wb.f.TFX->setSelText(QStringLiteral("z"));
    f3(QStringLiteral("hit"));
    f3(QStringLiteral("hit"));
    EXPECT_EQ(wb.f.T32Rebuilds, rebuilds + 1);
}

TEST_F(Search, BadInput) {
    // Empty search text and empty text: the search box takes the focus, nothing else.
    text(QString());
    focus.clear();
    EXPECT_FALSE(f3(QStringLiteral("a")));
    EXPECT_EQ(msg(), QStringLiteral("TextBox   None Character"));
    EXPECT_EQ(s.SrchIX, 1);
    EXPECT_EQ(focus, std::vector<int>{int(SearchForm::Focus::FindBox)});
    text(QStringLiteral("abc"));
    s.form.LMssg.clear();
    EXPECT_FALSE(f3(QString()));
    EXPECT_EQ(msg(), QString());
    EXPECT_EQ(lbl(2), QString());
    // A bad code: no search, as for an empty text.
    s.SrchSw = 2;
    EXPECT_FALSE(f3(QStringLiteral("4G")));
    s.SrchSw = 1;
    // Text edited between two searches so that the last hit lies past the end: a new sweep.
    text(QStringLiteral("a a a a a"));
    f3(QStringLiteral("a"));
    f3(QStringLiteral("a"));
    f3(QStringLiteral("a"));
    ASSERT_EQ(s.FndSrch, 5);
    setWholeProgramText(wb, QStringLiteral("a a"));
    f3(QStringLiteral("a"));
    EXPECT_EQ(s.FndSrch, 1);
    EXPECT_EQ(s.FndCnt, 1);
    // A search while one runs does not start.
    s.FndON = 1;
    EXPECT_FALSE(f3(QStringLiteral("a")));
    s.FndON = 0;
    // One 5 MB row without line ends: the hit at its end.
    QString row(5 * 1024 * 1024, u'r');
    row += QStringLiteral("end");
    text(row);
    f3(QStringLiteral("end"));
    EXPECT_EQ(s.FndSrch, row.size() - 2);
    EXPECT_EQ(cursorCharacter(wb), row.size() - 2);
}

TEST_F(Search, ErrorReportAndTimerClearTheSearchFlags) {
    s.FndON = 1;
    s.SrchF3 = 1;
    reportError(wb, QStringLiteral("Test"), QStringLiteral("x"));
    EXPECT_EQ(s.FndON, 0);
    EXPECT_EQ(s.SrchF3, 0);
    s.FndON = 1;
    bench.run(QStringLiteral("2T*, 5 '"), false);
    EXPECT_EQ(s.FndON, 0);
}

TEST_F(Search, OptionsBaseAndLimit) {
    text(QStringLiteral("abcdef"));
    s.FndCnt = 2;
    nextSearchArea(wb);
    EXPECT_EQ(s.ChNZPM, -1);
    EXPECT_EQ(s.L7Cptn, QStringLiteral("FrontArea"));
    EXPECT_EQ(s.FndCnt, 0);
    nextSearchArea(wb);
    nextSearchArea(wb);
    EXPECT_EQ(s.ChNZPM, 0);
    toggleSearchCase(wb);
    EXPECT_EQ(s.L8Cptn, QStringLiteral("Same Chrctr"));
    placeCursor(wb, 7);
    s.FndCnt = 1;
    setBaseToCursor(wb);
    EXPECT_EQ(s.ChNCrPt, 6);   // at most the text length
    EXPECT_EQ(s.FndCnt, 0);
    EXPECT_EQ(lbl(6), QStringLiteral("6"));
    placeCursor(wb, 3);
    setLimitToCursor(wb);
    EXPECT_EQ(s.SrRrArLmtChN, 3);
    EXPECT_EQ(wb.f.LSrRrArLmt.text(), QStringLiteral("3"));
    setWholeProgramText(wb, QStringLiteral("abcdefgh"));
    EXPECT_EQ(s.SrRrArLmtChN, 3);   // fixed by the user
    resetLimit(wb);
    EXPECT_EQ(s.SrRrArLmtChN, 8);
    setWholeProgramText(wb, QStringLiteral("abcdefghij"));
    EXPECT_EQ(s.SrRrArLmtChN, 10);
    resetBase(wb);
    EXPECT_EQ(s.ChNCrPt, 1);
    cursorToLimit(wb);
    EXPECT_EQ(cursorCharacter(wb), 10);
    cursorToBase(wb);
    EXPECT_EQ(cursorCharacter(wb), 1);
    toggleReplaceMode(wb);
    EXPECT_EQ(s.RplcON, 1);
    EXPECT_EQ(lbl(9), QStringLiteral("Replace"));
    toggleReplaceMode(wb);
    EXPECT_EQ(lbl(9), QString());
}

TEST_F(Search, WindowLife) {
    text(QStringLiteral("foo(bar"));
    openSearchWindow(wb, false);
    EXPECT_EQ(s.form.findText(), QStringLiteral("foo"));
    EXPECT_EQ(s.form.list(SearchForm::FindBox).entries(), QStringList{"foo"});
    EXPECT_EQ(s.form.caption(), QStringLiteral("Search"));
    EXPECT_EQ(wb.f.LstFrm, QStringLiteral("FSrch"));
    EXPECT_EQ(lbl(2), QStringLiteral("F3 --> Search ( CalculateWindow )"));
    EXPECT_EQ(s.FSrchEnbl, 1);
    EXPECT_EQ(s.FSrchVsbl, 1);
    EXPECT_EQ(s.RplcON, 0);
    switchSearchForm(wb);
    EXPECT_EQ(s.form.caption(), QStringLiteral("Replace"));
    EXPECT_EQ(s.RplcON, 1);
    EXPECT_EQ(lbl(9), QStringLiteral("Replace"));
    // Cancel: labels hidden, replace mode suspended; shown again by Shift+F2.
    cancelSearchWindow(wb);
    EXPECT_EQ(s.RplcON, 2);
    EXPECT_EQ(s.SrchLblShwSw, 0);
    EXPECT_EQ(lbl(9), QString());
    EXPECT_EQ(s.FSrchVsbl, 0);
    wb.f.PgON = 1;
    FSrchReShow(wb);
    EXPECT_EQ(lbl(2), QStringLiteral("Program End Need"));
    EXPECT_EQ(s.FSrchVsbl, 0);
    wb.f.PgON = 0;
    FSrchReShow(wb);
    EXPECT_EQ(s.RplcON, 1);
    EXPECT_EQ(lbl(9), QStringLiteral("Replace"));
    EXPECT_EQ(s.FSrchVsbl, 1);
    // Close ends the use; the database window takes LstFrm when it is in use.
    wb.f.FDtBsEnbl = 1;
    closeSearchWindow(wb);
    EXPECT_EQ(s.FSrchEnbl, 0);
    EXPECT_EQ(wb.f.LstFrm, QStringLiteral("FDtBs"));
    // Right click: code search and its caption.
    toggleCodeSearch(wb);
    EXPECT_EQ(s.form.caption(), QStringLiteral("CodeSearch"));
    EXPECT_EQ(s.SrchSw, 2);
}
