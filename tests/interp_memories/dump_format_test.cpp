// The memory-dump record format: accepted items and their stored cells, and the message
// naming the first faulty item.
#include "interp/dump_format.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>

// The items come in a fixed order: label, value, line width, field width, alignment, line mode,
// record length, destination. The formats share one bench because none may raise an error, which
// the final StopSw check confirms for all three.
TEST(DumpFormat, AcceptedFormats) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // Called without a text, the parser returns its default format.
    std::optional<DumpFormat> f = MDtRcTr(wb);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->label, QStringLiteral("MN"));
    EXPECT_EQ(f->value, QStringLiteral("0"));
    EXPECT_EQ(f->lineWidth, 80);
    EXPECT_EQ(f->fieldWidth, 0);
    EXPECT_EQ(f->alignment, QStringLiteral("RS"));
    EXPECT_EQ(f->lineMode, QStringLiteral("L"));
    EXPECT_EQ(f->recordLength, 0);
    EXPECT_EQ(f->destination, QStringLiteral("Z"));

    // Blanks around items are ignored, and so is the text after the last one. The line width is
    // settled first because the field width is limited by it: 5 becomes 10, and 30 is then cut to
    // 10.
    f = MDtRcTr(wb, QStringLiteral(" MN=, TCC, 5, 30, LS, #L, 2000, M+ trailing"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->label, QStringLiteral("MN="));
    EXPECT_EQ(f->value, QStringLiteral("TCC"));
    EXPECT_EQ(f->lineWidth, 10);       // below 10 becomes 10
    EXPECT_EQ(f->fieldWidth, 10);      // above the line width becomes the line width
    EXPECT_EQ(f->recordLength, 10);
    EXPECT_EQ(f->destination, QStringLiteral("M+"));

    // The upper limit of the line width is 1000; 12 and 3 lie below it and stay. The closing line
    // end is not part of the last item.
    f = MDtRcTr(wb, QStringLiteral("0,C,5000,12,LZ,+,3,TF\r\n"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->lineWidth, 1000);
    EXPECT_EQ(f->fieldWidth, 12);
    EXPECT_EQ(f->recordLength, 3);
    EXPECT_EQ(f->destination, QStringLiteral("TF"));
    EXPECT_EQ(wb.m.StopSw, 0);
}

// Items are checked from left to right, each before the comma that follows it. The number after
// "None ," counts commas: "MN,0,80" has two, so the third is missing. A line end stops the search,
// so "MN,0" followed by a line break lacks comma 2.
TEST(DumpFormat, FirstFaultyItemIsNamed) {
    struct Case { const char* format; const char* message; };
    const Case cases[] = {
        {"MN,0,80", "MDtRc  None ,3 "},
        {"", "MDtRc  None ,1 "},
        {"MN,0\r\n,80,D,RS,L,0,Z", "MDtRc  None ,2 "},
        {"X,0,80", "MDtRc Set   Incorrect 1 "},        // a bad item before the missing comma
        {"MN,Q,80,D,RS,L,0,Z", "MDtRc Set   Incorrect 2 "},
        {"MN,0,x80,D,RS,L,0,Z", "MDtRc Set   Incorrect 3 "},
        {"MN,0,80,E,RS,L,0,Z", "MDtRc Set   Incorrect 4 "},
        {"MN,0,80,D,RZ,L,0,Z", "MDtRc Set   Incorrect 5 "},
        {"MN,0,80,D,RS,-,0,Z", "MDtRc Set   Incorrect 6 "},
        {"MN,0,80,D,RS,L,,Z", "MDtRc Set   Incorrect 7 "},
        {"MN,0,80,D,RS,L,0,Q", "MDtRc Set   Incorrect 8 "},
        {"MN,0,80,D,RS,L,0,", "MDtRc Set   Incorrect 8 "},
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        // Marker values show that the parser gives the caller's work text and position back even
        // when it fails.
        wb.m.WkTxt = QStringLiteral("caller's text");
        wb.m.WkPt = 3;
        EXPECT_FALSE(MDtRcTr(wb, QString::fromLatin1(c.format))) << c.format;
        const QStringList& log = wb.f.BxPctrF.printLog();
        ASSERT_EQ(log.size(), 1) << c.format;              // no position: kind ErMsgNPg
        EXPECT_EQ(log.first(), QString::fromLatin1(c.message)) << c.format;
        EXPECT_EQ(wb.m.ErrKnd, QStringLiteral("ErMsgNPg"));
        EXPECT_EQ(wb.m.WkTxt, QStringLiteral("caller's text"));
        EXPECT_EQ(wb.m.WkPt, 3);
    }
}
