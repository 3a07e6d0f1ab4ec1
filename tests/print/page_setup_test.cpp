// Page setup: the [Printer] load, the paper table and cycles, reading the boxes and the
// page geometry with its refusals.
#include "core/settings.h"
#include "print/page_setup.h"
#include <gtest/gtest.h>

namespace {

// Exercises the page setup from loading to finished geometry, starting from default settings.
// INIMainLoadPr turns the settings into a PageSetup, setupBoxes shows it as box texts, PaperSet
// reads edited texts back into it, and PprSzTr works out rows and characters or refuses with a
// message. Tests that change a setup take a new one from here, so a change stays within its case.
// The later tests cover the paper table and the functions that step through papers, slots, duplex
// and quality.
PageSetup a4() {
    SettingValues v;
    return INIMainLoadPr(v);
}

}  // namespace

TEST(PageSetup, DefaultA4Geometry) {
    PageSetup s = a4();
    EXPECT_EQ(s.PprSzX, 210);
    EXPECT_EQ(s.PprSzY, 297);
    EXPECT_EQ(paperLabel(s.PrntrPprSz), "A4 (9)");
    SetupBoxes b = setupBoxes(s);
    // In portrait the first size box holds the height and the second the width;
    // PaperTableAndOrientation checks that landscape turns this round.
    EXPECT_EQ(b.TPSz1, "297");
    EXPECT_EQ(b.TPSz2, "210");
    PageGeometry g = PprSzTr(s, 10.5, QStringLiteral("x"), QStringLiteral("a.txt"));
    ASSERT_FALSE(g.PprSzErSw) << g.message.toStdString();
    EXPECT_NEAR(g.FntHght, 4.22625, 1e-9);
    // The expected width is rounded to four decimals, hence the wider tolerance. As a cross-check,
    // 82 characters of 2.0569 take about 168.7 of the 210 width, and 60 rows of 4.22625 about
    // 253.6 of the 297 height.
    EXPECT_NEAR(g.FntWdth, 2.0569, 1e-4);
    EXPECT_EQ(g.PageLineN, 60);
    EXPECT_EQ(g.LineChrN, 82);
    EXPECT_EQ(g.LineChrN2Dv, 39);
    EXPECT_EQ(g.message, "1Page = 60 Row     1Row = 82 Character( HalfSize Character )        a.txt");
    EXPECT_EQ(g.pageLabel, "AllPageNumber ≒ 1 [P]    1 Row  ( 2 )");
}

TEST(PageSetup, SetupErrorsHaveTheirMessages) {
    struct Case {
        const char* what;
        // Makes the case's change on a fresh default setup, so the expected message comes from
        // that change or the font size. Lambdas without captures convert to this plain function
        // pointer.
        void (*change)(PageSetup&);
        double fontSize;
        const char* message;
    } cases[] = {
        {"first page 0", [](PageSetup& s) { s.PrPgNm1 = 0; }, 10.5, "1 >1 "},
        {"last before first", [](PageSetup& s) { s.PrPgNm1 = 3; s.PrPgNm2 = 2; }, 10.5,
         "MostRear Page < MostFront Page"},
        {"zero paper", [](PageSetup& s) { s.PprSzX = 0; }, 10.5, "FormSize"},
        {"paper too large", [](PageSetup& s) { s.PprSzY = 6000; }, 10.5, "FormSize"},
        {"margins eat the width", [](PageSetup& s) { s.PrLSp = 100; s.PrRSp = 110; }, 10.5, "MarginSet"},
        {"negative left start", [](PageSetup& s) { s.PrLSp = 5; s.PrLDf = -10; }, 10.5, "MarginSet"},
        {"under two characters", [](PageSetup& s) { s.PrLSp = 100; s.PrRSp = 100; }, 10.5, "MarginSet"},
        {"gaps eat the height", [](PageSetup& s) { s.PrSDf = 200; s.PrEDf = 100; }, 10.5,
         "None Space   Print Area"},
        {"font above the space", [](PageSetup& s) { s.PrSDf = 120; s.PrEDf = 120; }, 100,
         "None Space   Print Area"},
        {"font size 0", [](PageSetup&) {}, 0, "Font Size  Incorrect"},
        {"font size huge", [](PageSetup&) {}, 5000, "Font Size  Incorrect"},
        {"estimate before first page", [](PageSetup& s) { s.PrPgNm1 = 5; }, 10.5,
         "AllPageNumber < MostFront Page"},
    };
    // Several cases sit at or just past a limit: margins of 100 and 110 use up the whole width of
    // 210, and gaps of 200 and 100 exceed the height of 297.
    for (const Case& c : cases) {
        PageSetup s = a4();
        c.change(s);
        PageGeometry g = PprSzTr(s, c.fontSize, QStringLiteral("text"), {});
        EXPECT_TRUE(g.PprSzErSw) << c.what;
        EXPECT_EQ(g.message, QString::fromUtf8(c.message)) << c.what;
    }
    // An empty text is not an error.
    PageGeometry g = PprSzTr(a4(), 10.5, {}, {});
    EXPECT_FALSE(g.PprSzErSw);
    // The message is filled although there is no error, so callers must look at PprSzErSw and not
    // at whether the message is empty.
    EXPECT_EQ(g.message, "Text    None Character");
}

TEST(PageSetup, BadBoxTextsNeverCrashAndKeepSane) {
    const char* inputs[] = {"abc", "-5", "1e300", "", "0", "3.7", "99999999999"};
    for (const char* in : inputs) {
        // Tries each text in each box, 7 times 14 combinations. The bound must equal the number of
        // pointers in boxes, or the index runs past the array or leaves a box untested.
        for (int field = 0; field < 14; ++field) {
            PageSetup s = a4();
            SetupBoxes b = setupBoxes(s);
            QString* boxes[] = {&b.TUSp, &b.TDSp, &b.TLSp, &b.TRSp, &b.TUDf, &b.TLDf, &b.TSDf,
                                &b.TEDf, &b.TPSz1, &b.TPSz2, &b.TPagS, &b.TPagE, &b.TStPgNmbr,
                                &b.TLNo};
            *boxes[field] = QString::fromLatin1(in);
            PaperSet(s, b);
            PageGeometry g = PprSzTr(s, 10.5, QString(200, u'x'), {});
            // Either outcome is accepted, as long as it is complete: at least one row and two
            // characters, or a refusal that gives its reason.
            if (!g.PprSzErSw) {
                EXPECT_GE(g.PageLineN, 1) << in << " in box " << field;
                EXPECT_GE(g.LineChrN, 2) << in << " in box " << field;
            } else {
                EXPECT_FALSE(g.message.isEmpty());
            }
        }
    }
    PageSetup s = a4();
    SetupBoxes b = setupBoxes(s);
    b.TLSp = QStringLiteral("-5");
    PaperSet(s, b);
    // The sign is dropped, so "-5" is read as a margin of 5 and not refused or set to 0.
    EXPECT_EQ(s.PrLSp, 5);
}

TEST(PageSetup, LastPageToTheEndOrANumberTheSameFromTheBoxAndTheSettings) {
    // "E", empty or a negative number print to the end; what is recorded reads back the same.
    struct Case { const char* text; int page; const char* recorded; };
    // The value is rounded before its sign is looked at: "-0.4" becomes page 0, while "-5" stays
    // negative and becomes -1, the mark for printing to the end. "3.7" rounds up to 4.
    const Case cases[] = {
        {"E", -1, "E"}, {"e", -1, "E"}, {"", -1, "E"}, {"-5", -1, "E"}, {"-0.4", 0, "0"},
        {"3", 3, "3"}, {"3.7", 4, "4"},
    };
    for (const Case& c : cases) {
        PageSetup s = a4();
        SetupBoxes b = setupBoxes(s);
        b.TPagE = QString::fromLatin1(c.text);
        PaperSet(s, b);
        EXPECT_EQ(s.PrPgNm2, c.page) << c.text;
        EXPECT_EQ(s.PrEPg, QString::fromLatin1(c.recorded)) << c.text;
        SettingValues ini;
        // Loads what PaperSet recorded, then below the raw text itself; both ways must end at the
        // same page.
        ini.PrEPg = s.PrEPg;
        EXPECT_EQ(INIMainLoadPr(ini).PrPgNm2, c.page) << c.text;
        ini.PrEPg = QString::fromLatin1(c.text);
        if (*c.text)   // the settings file turns an empty value into "E" before this
            EXPECT_EQ(INIMainLoadPr(ini).PrPgNm2, c.page) << c.text;
    }
    // 0 is a last page before the first.
    PageSetup s = a4();
    SetupBoxes b = setupBoxes(s);
    b.TPagE = QStringLiteral("0");
    PaperSet(s, b);
    EXPECT_EQ(PprSzTr(s, 10.5, QStringLiteral("x"), {}).message, "MostRear Page < MostFront Page");
}

TEST(PageSetup, PaperTableAndOrientation) {
    PageSetup s = a4();
    // These two pairs supply the size for codes without a fixed one: 256 and unknown codes take
    // 111 by 222, code 292 takes 123 by 321.
    s.PrSUW = 111;
    s.PrSUH = 222;
    s.PrSCW = 123;
    s.PrSCH = 321;
    struct Row { int code; const char* name; double w, h; } rows[] = {
        {1, "USLetter", 216, 279}, {2, " SmallLetter", 216, 279}, {13, "B5 (JIS)", 182, 257},
        {35, "Eenvelope B6", 176, 125}, {61, "A5", 148, 210}, {24, "C Size Sheet", 0, 0},
        {277, "OccidentLongType4号Eenvelope", 0, 0}, {264, "RoundTrip Postcard", 200, 148},
        {256, "UserDefinitionSize", 111, 222}, {292, "CustomSize", 123, 321},
        {9999, "Unidentified", 111, 222}, {-1, "Unidentified", 111, 222},
    };
    for (const Row& r : rows) {
        PaperRow p = paperRow(s, r.code);
        EXPECT_EQ(p.name, QString::fromUtf8(r.name)) << r.code;
        EXPECT_EQ(p.width, r.w) << r.code;
        EXPECT_EQ(p.height, r.h) << r.code;
    }
    s.PrntrPprSz = 13;
    s.PrDrc = 2;
    // Refreshes the paper size after the code and direction have changed. B5 is 182 by 257 in the
    // table, and direction 2 swaps it to 257 by 182.
    PaperSz(s);
    EXPECT_EQ(s.PprSzX, 257);
    EXPECT_EQ(s.PprSzY, 182);
    SetupBoxes b = setupBoxes(s);
    EXPECT_EQ(b.TPSz1, "257");   // landscape: the first box is the width
    b.TPSz1 = QStringLiteral("300");
    PaperSet(s, b);
    EXPECT_EQ(s.PprSzX, 300);
}

TEST(PageSetup, CyclesBothWays) {
    const std::vector<int> standard{9, 34, 13, 42, 12, 260, 70, 61, 11};
    const std::vector<int> other{43, 263, 69, 264, 73, 272, 74, 273, 291, 256};
    auto check = [](const std::vector<int>& list, int (*step)(int, bool)) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The remainder closes the ring: after 11, the last standard code, comes 9 again, and
            // one step back from 9 gives 11.
            EXPECT_EQ(step(list[i], true), list[(i + 1) % list.size()]);
            EXPECT_EQ(step(list[(i + 1) % list.size()], false), list[i]);
        }
    };
    check(standard, standardPaperStep);
    check(other, otherPaperStep);
    // A code that is not in the list enters it at a fixed place whatever the direction: 9 for the
    // standard papers, 256 for the others.
    EXPECT_EQ(standardPaperStep(43, true), 9);
    EXPECT_EQ(standardPaperStep(-7, false), 9);
    EXPECT_EQ(otherPaperStep(9, true), 256);
    EXPECT_EQ(otherPaperStep(9, false), 256);

    EXPECT_EQ(slotStep(0), 1);
    EXPECT_EQ(slotStep(3), 0);
    EXPECT_EQ(slotStep(17), 0);
    EXPECT_EQ(slotCaption(2), "PageNumber");
    EXPECT_EQ(duplexStep(1), 2);
    EXPECT_EQ(duplexStep(2), 0);
    EXPECT_EQ(duplexStep(0), 1);
    EXPECT_EQ(duplexCaption(0), "Bothfaces 0  ");
    EXPECT_EQ(qualityStep(-3), -4);
    EXPECT_EQ(qualityStep(-4), -1);
    EXPECT_EQ(qualityStep(-1), -2);
    EXPECT_EQ(qualityStep(-2), -3);
    // A value outside -4 to -1, such as a resolution of 600, starts the ring again at -1.
    EXPECT_EQ(qualityStep(600), -1);
    EXPECT_EQ(qualityCaption(-4), "Quality 4 ");
    EXPECT_EQ(qualityCaption(600), "600[dpi]");
}

// Kinds run from 0 to 3. Values on either side, here 7 and -2, load as 0, while 3 is the highest
// that is kept.
TEST(PageSetup, SlotValuesOutsideTheKindsAreNone) {
    SettingValues v;
    v.PrPUL = 7;
    v.PrPDR = -2;
    v.PrPDC = 3;
    PageSetup s = INIMainLoadPr(v);
    EXPECT_EQ(s.slotKinds[SlotUL], 0);
    EXPECT_EQ(s.slotKinds[SlotDR], 0);
    EXPECT_EQ(s.slotKinds[SlotDC], 3);
}
