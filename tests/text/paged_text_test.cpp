// The paged program text: the page cut on generated texts, showing pages with edits kept,
// the caret as a whole-text position, the cursor display, and runs of a three-page program.
#include "support/test_bench.h"
#include "core/cursor_display.h"
#include "interp/run.h"
#include "text/paged_text.h"
#include "text/text_memories.h"
#include <gtest/gtest.h>
#include <random>

namespace {
// A text of `length` characters made of random rows: letters, some double-byte and
// surrogate-pair characters, CR LF, lone CR (LF-free rows of up to maxRow characters; 0: none).
QString generated(std::mt19937& rng, qsizetype length, int maxRow) {
    QString t;
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> row(0, std::max(maxRow, 1));
    int left = row(rng);
    while (t.size() < length) {
        if (maxRow > 0 && left-- <= 0) {
            t += u"\r\n";
            left = row(rng);
            continue;
        }
        const int k = kind(rng);
        if (k == 0)
            t += QString::fromUtf16(u"\U0001F600");   // a surrogate pair
        else if (k == 1)
            t += QChar(0x3042);
        else
            t += QChar(u'a' + k);
    }
    return t;
}

// Texts whose line ends or surrogate pairs lie just at, before or after the nominal cuts.
QString atCuts(int L, int pages, QStringView around) {
    QString t(qsizetype(L) * pages, QChar(u'x'));
    for (int k = 1; k < pages; ++k)
        t.replace(qsizetype(L) * k - 1, around.size(), around.toString());
    return t;
}

void checkCuts(const QString& t, int L, const std::string& what) {
    const std::vector<qsizetype> c = pageCuts(t, L);
    const qsizetype n = t.isEmpty() ? 1 : (t.size() + L - 1) / L;
    ASSERT_EQ(qsizetype(c.size()), n + 1) << what;
    EXPECT_EQ(c.front(), 0) << what;
    EXPECT_EQ(c.back(), t.size()) << what;
    QString joined;
    for (size_t k = 1; k < c.size(); ++k) {
        ASSERT_LE(c[k - 1], c[k]) << what;
        const QString page = t.mid(c[k - 1], c[k] - c[k - 1]);
        joined += page;
        // Each page alone is valid text: no half of a pair, no LF torn from its CR.
        if (!page.isEmpty()) {
            EXPECT_FALSE(page.front().isLowSurrogate()) << what << " page " << k;
            EXPECT_FALSE(page.back().isHighSurrogate()) << what << " page " << k;
            EXPECT_FALSE(page.front() == u'\n' && k > 1 && t[c[k - 1] - 1] == u'\r') << what;
        }
        if (k + 1 < c.size()) {
            const qsizetype nominal = qsizetype(L) * qsizetype(k);
            EXPECT_GE(c[k], nominal - 201) << what;
            EXPECT_LE(c[k], nominal + 1) << what;
            // A CR in the last 201 characters of the nominal page always decides the cut.
            const qsizetype cr = t.lastIndexOf(u'\r', nominal - 1);
            if (cr >= nominal - 201) {
                EXPECT_EQ(c[k], cr + 1 + (cr + 1 < t.size() && t[cr + 1] == u'\n')) << what;
            }
        }
    }
    EXPECT_EQ(joined, t) << what;
}
}  // namespace

TEST(PageCut, GeneratedTextsConcatenateToTheWhole) {
    std::mt19937 rng(16);
    for (int L : {1000, 20100, 30000}) {
        for (int maxRow : {0, 40, 150, 400}) {
            for (qsizetype length : {qsizetype(0), qsizetype(L), qsizetype(L) + 1, qsizetype(L) * 2,
                                     qsizetype(L) * 3 + 777}) {
                checkCuts(generated(rng, length, maxRow), L,
                          "L=" + std::to_string(L) + " row=" + std::to_string(maxRow) + " n=" + std::to_string(length));
            }
        }
        for (const char16_t* around : {u"\r\n", u"\r", u"ab\r\n", u"\U0001F600", u"x\U0001F600"})
            checkCuts(atCuts(L, 4, around), L, "around cuts, L=" + std::to_string(L));
    }
}

TEST(PageCut, EdgeCasesOfTheRule) {
    // 2500 characters, line ends only at characters 850 and 1900: three pages.
    for (bool withLf : {false, true}) {
        QString t(2500, QChar(u'x'));
        t[849] = u'\r';
        t[1899] = u'\r';
        if (withLf) {
            t[850] = u'\n';
            t[1900] = u'\n';
        }
        const std::vector<qsizetype> c = pageCuts(t, 1000);
        EXPECT_EQ(c, (std::vector<qsizetype>{0, 850 + withLf, 1900 + withLf, 2500})) << withLf;
    }
    // Exactly 2000 characters: two pages, the first cut hard at 1000 (no CR in range).
    EXPECT_EQ(pageCuts(QString(2000, QChar(u'x')), 1000), (std::vector<qsizetype>{0, 1000, 2000}));
    // A CR just outside the 201 characters looked at does not count.
    QString far(3000, QChar(u'x'));
    far[798] = u'\r';
    EXPECT_EQ(pageCuts(far, 1000)[1], 1000);
    far[799] = u'\r';
    EXPECT_EQ(pageCuts(far, 1000)[1], 800);
    // A CR LF across the nominal boundary: the LF stays with its CR on page 1.
    QString across(2500, QChar(u'x'));
    across[999] = u'\r';
    across[1000] = u'\n';
    EXPECT_EQ(pageCuts(across, 1000)[1], 1001);
    // A hard cut inside a surrogate pair goes one back.
    QString pair(2500, QChar(u'x'));
    pair.replace(999, 2, QString::fromUtf16(u"\U0001F600"));
    EXPECT_EQ(pageCuts(pair, 1000)[1], 999);
}

namespace {
struct Paged {
    TestBench bench;
    Workbench& wb = bench.wb();
    explicit Paged(int L = 1000) { wb.settings.cur.TxtEx = L; }
};

QString threePages() {
    QString t(2500, QChar(u'x'));
    t.replace(849, 2, QStringLiteral("\r\n"));
    t.replace(1899, 2, QStringLiteral("\r\n"));
    return t;
}
}  // namespace

TEST(PagedText, ShowsPagesWithTheSameBoundariesWhicheverIsShown) {
    Paged p;
    std::mt19937 rng(5);
    const QString t = generated(rng, 7321, 120);
    setWholeProgramText(p.wb, t);
    const std::vector<qsizetype> c = pageCuts(t, 1000);
    EXPECT_EQ(p.wb.f.T32PgNo, 1);
    EXPECT_EQ(p.wb.f.T32PgCnt, 8);
    EXPECT_EQ(p.wb.f.T32Len, 7321);
    for (int k : {3, 8, 1, 5, 2}) {
        showPage(p.wb, k);
        EXPECT_EQ(p.wb.f.T32PgNo, k);
        EXPECT_EQ(p.wb.f.T32BfrLen, c[size_t(k - 1)]);
        EXPECT_EQ(p.wb.f.TFX->text(), t.mid(c[size_t(k - 1)], c[size_t(k)] - c[size_t(k - 1)]));
        EXPECT_EQ(p.wb.f.T32StSh, 1000 * (k - 1) - c[size_t(k - 1)]);
        EXPECT_EQ(wholeProgramText(p.wb), t);
    }
    // Out of range: kept in 1..count.
    showPage(p.wb, 99);
    EXPECT_EQ(p.wb.f.T32PgNo, 8);
    // Short and empty texts: page 0 and -1, the whole text in the box.
    setWholeProgramText(p.wb, QStringLiteral("12 '"));
    EXPECT_EQ(p.wb.f.T32PgNo, 0);
    EXPECT_EQ(p.wb.f.TFX->text(), QStringLiteral("12 '"));
    setWholeProgramText(p.wb, QString());
    EXPECT_EQ(p.wb.f.T32PgNo, -1);
    EXPECT_EQ(p.wb.f.T32PgCnt, 1);
}

TEST(PagedText, EditsOnAPageAreKeptAndTypingNeverRebuilds) {
    Paged p;
    const QString t = threePages();
    setWholeProgramText(p.wb, t);
    showPage(p.wb, 2);
    p.wb.f.TFX->setModified(false);
    const int64_t before = p.wb.f.T32Rebuilds;
    // Typing on page 2: the whole text is not touched.
    p.wb.f.TFX->setSelStart(5);
    for (int i = 0; i < 50; ++i)
        p.wb.f.TFX->setSelText(QStringLiteral("Z"));
    EXPECT_EQ(p.wb.f.T32Rebuilds, before);
    // Page 1 and back: the edits and the changed mark are kept.
    showPage(p.wb, 1);
    EXPECT_EQ(p.wb.f.T32Rebuilds, before + 1);
    EXPECT_TRUE(p.wb.f.TFX->isModified());
    showPage(p.wb, 2);
    EXPECT_TRUE(p.wb.f.TFX->text().mid(5, 50) == QString(50, QChar(u'Z')));
    QString expected = t;
    expected.insert(851 + 5, QString(50, QChar(u'Z')));
    EXPECT_EQ(wholeProgramText(p.wb), expected);
    // Showing pages without edits rebuilds nothing.
    EXPECT_EQ(p.wb.f.T32Rebuilds, before + 1);
}

TEST(PagedText, AMemoryShortageWhilePagingIsReportedAndLosesNothing) {
    Paged p;
    const QString t = threePages();
    setWholeProgramText(p.wb, t);
    showPage(p.wb, 2);
    p.wb.f.TFX->setSelStart(3);
    p.wb.f.TFX->setSelText(QString(20, QChar(u'Z')));
    const QString page = p.wb.f.TFX->text();
    p.wb.f.T32Max = t.size() + 10;   // the edited text no longer fits: the allocation fails
    struct Step { const char* what; void (*act)(Paged&); };
    const Step steps[] = {
        {"page change", [](Paged& q) { showPage(q.wb, 1); }},
        {"record into TxtM1", [](Paged& q) { MRcTxt(q.wb, 1); }},
        {"run start", [](Paged& q) { q.bench.rerun(); }},
        {"a new text", [](Paged& q) { setWholeProgramText(q.wb, QString(3000, QChar(u'y'))); }},
    };
    for (const Step& s : steps) {
        p.wb.m.StopSw = 0;
        p.wb.f.BxPctrF.cls();
        s.act(p);
        EXPECT_NE(p.wb.m.StopSw, 0) << s.what;
        EXPECT_TRUE(p.wb.f.BxPctrF.printLog().value(0).startsWith(QStringLiteral("  (TxtEx を少なくする)")))
            << s.what << ": " << p.wb.f.BxPctrF.printLog().join(u'|').toStdString();
        // Page 2 stays shown with its edits; the whole text and the memory are as they were.
        EXPECT_EQ(p.wb.f.T32PgNo, 2) << s.what;
        EXPECT_EQ(p.wb.f.TFX->text(), page) << s.what;
        EXPECT_EQ(p.wb.f.T32All, t) << s.what;
        EXPECT_TRUE(p.wb.m.TxtM[1].isEmpty()) << s.what;
    }
    // With room again the edits reach the whole text.
    p.wb.f.T32Max = kMaxText;
    p.wb.m.StopSw = 0;
    showPage(p.wb, 1);
    EXPECT_EQ(p.wb.m.StopSw, 0);
    QString expected = t;
    expected.insert(851 + 3, QString(20, QChar(u'Z')));
    EXPECT_EQ(wholeProgramText(p.wb), expected);
}

TEST(PagedText, CaretIsAWholeTextPosition) {
    Paged p;
    QString t = threePages();
    t.replace(999, 2, QStringLiteral("\r\n"));   // a CR LF across the nominal end of page 1
    setWholeProgramText(p.wb, t);
    const std::vector<qsizetype> c = pageCuts(t, 1000);
    ASSERT_EQ(c[1], 1001);
    struct Case { int64_t n; int page; int caret; };
    const Case cases[] = {
        {1, 1, 0},      {1000, 1, 999},   // the CR
        {1001, 1, 999},                  // the LF of that CR: the caret stays before the line end
        {1002, 2, 0},   {2500, 3, int(2500 - 1 - c[2])},
        {99999, 3, int(2500 - c[2])},    // past the end: the end
        {-4, 1, 0},
    };
    for (const Case& k : cases) {
        placeCursor(p.wb, k.n);
        EXPECT_EQ(p.wb.f.T32PgNo, k.page) << k.n;
        EXPECT_EQ(p.wb.f.TFX->selStart(), k.caret) << k.n;
        if (k.n >= 1 && k.n <= 2500 && k.n != 1001) {
            EXPECT_EQ(cursorCharacter(p.wb), k.n);
        }
    }
}

TEST(PagedText, CursorDisplayCountsRowsAndPages) {
    Paged p;
    setWholeProgramText(p.wb, threePages());
    placeCursor(p.wb, 1905);   // page 3: after the second line end, 3 characters in
    updateCursorDisplay(p.wb);
    EXPECT_EQ(p.wb.f.Lbl[1].text(), QStringLiteral("1905[Chrctr]  3[Row]  4[Column]  3/3[P]"));
    placeCursor(p.wb, 900);
    updateCursorDisplay(p.wb);
    EXPECT_EQ(p.wb.f.Lbl[1].text(), QStringLiteral("900[Chrctr]  2[Row]  49[Column]  2/3[P]"));
}

TEST(PagedText, RearAreaLimitFollowsTheLengthUnlessFixed) {
    Paged p;
    p.wb.f.FSrch.SrchLblShwSw = 1;
    setWholeProgramText(p.wb, threePages());
    EXPECT_EQ(p.wb.f.FSrch.SrRrArLmtChN, 2500);
    EXPECT_EQ(p.wb.f.LSrRrArLmt.text(), QStringLiteral("2500"));
    p.wb.f.FSrch.SrRrArLmtSw = 1;
    p.wb.f.FSrch.SrRrArLmtChN = 7;
    setWholeProgramText(p.wb, QStringLiteral("abc"));
    EXPECT_EQ(p.wb.f.FSrch.SrRrArLmtChN, 7);
}

namespace {
// A program whose label is on page 1 and whose jump target, HLT and error are on page 3 of
// 1000-character pages; the padding is blanks and comment rows.
QString threePageProgram(bool paged) {
    QString pad;
    if (paged)
        for (int i = 0; i < 14; ++i)
            pad += QStringLiteral("; padding row %1 ").arg(i) + QString(60, QChar(u'.')) + QStringLiteral("\r\n");
    return QStringLiteral("1 ' G2 :L1 5 ' G3\r\n") + pad + QStringLiteral(":L2 2 ' G1\r\n") + pad +
           QStringLiteral(":L3 3 ' , 4 ' ?\r\n");
}
}  // namespace

TEST(PagedText, ThreePageProgramRunsAsItsOnePageForm) {
    const QString one = threePageProgram(false);
    const QString three = threePageProgram(true);
    ASSERT_EQ(pageCuts(three, 1000).size(), 4u);
    const RunResult expected = runProgram(one);
    ASSERT_EQ(expected.stopSw, 10000);
    Paged p;
    setWholeProgramText(p.wb, three);
    p.wb.f.TFX->setSelStart(0);
    const RunResult r = p.bench.rerun();
    ASSERT_EQ(r.printed.size(), expected.printed.size());
    EXPECT_EQ(r.printed.mid(0, r.printed.size() - 1), expected.printed.mid(0, expected.printed.size() - 1));
    // The error: page 3 shown, the caret before the "?".
    const qsizetype err = three.lastIndexOf(u'?');
    EXPECT_EQ(p.wb.f.T32PgNo, 3);
    EXPECT_EQ(cursorCharacter(p.wb), err + 1);
    EXPECT_TRUE(p.wb.f.Lbl[1].text().endsWith(QStringLiteral("3/3[P]"))) << p.wb.f.Lbl[1].text().toStdString();
    EXPECT_EQ(r.printed.last(), QStringLiteral("ErPt=%1  [EXE]").arg(err + 1));
}

TEST(PagedText, HaltShowsItsPage) {
    Paged p;
    p.wb.settings.cur.HltCr = 1;
    const QString three = threePageProgram(true);
    setWholeProgramText(p.wb, three);
    p.bench.rerun(false);
    ASSERT_NE(p.wb.f.HLTON, QStringLiteral("0"));
    EXPECT_EQ(p.wb.f.T32PgNo, 3);
    EXPECT_EQ(cursorCharacter(p.wb), three.lastIndexOf(u',') + 1);
}

TEST(PagedText, PageLengthSettingCutsAgainKeepingTheCaret) {
    TestBench bench;
    Workbench& wb = bench.wb();
    QString t = QStringLiteral("1000#TxtEx ;") + threePages().mid(12);
    t[851] = u';';    // comment rows
    t[1901] = u';';
    setWholeProgramText(wb, t);
    ASSERT_EQ(wb.f.T32PgNo, 0);
    wb.f.TFX->setSelStart(1950);
    wb.settings.cur.EndCr = 0;   // the caret stays where it was
    bench.rerun();
    EXPECT_EQ(wb.settings.cur.TxtEx, 1000);
    EXPECT_EQ(wb.f.T32PgCnt, 3);
    EXPECT_EQ(wb.f.T32PgNo, 3);
    EXPECT_EQ(cursorCharacter(wb), 1951);
    EXPECT_EQ(wholeProgramText(wb), t);
}
