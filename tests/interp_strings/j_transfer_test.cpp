// J memories and the other text stores: the data text box, the clipboard, the text
// memories TxtM0..TxtM3, and the page-length cut of memories above J9.
#include "strings_fixture.h"
#include "text/data_text_box.h"
#include <gtest/gtest.h>

// Moves text between J memories and the other stores in both directions, where "J" commands write
// to the store and "j" commands read from it. Several runs share one bench, so later checks build
// on the memories that earlier runs left.
TEST(JTransfer, DataTextBox) {
    StringsBench bench;
    Workbench& wb = bench.wb();
    bench.j(1, u8("一\r\n二"));
    // Hidden first, so that the visibility check below proves the run showed the box.
    wb.f.BxTxD->setVisible(false);
    RunResult r = bench.run(u8("1JD 2jD 3j[>] 3jD+ "));
    EXPECT_EQ(errorLine(r), QString());
    EXPECT_EQ(dataText(wb), u8("一\r\n二"));
    EXPECT_EQ(wb.f.DtFNm, u8("J1.TXT"));
    EXPECT_TRUE(wb.f.BxTxD->isVisible());
    EXPECT_EQ(bench.J(2), u8("一\r\n二"));
    EXPECT_EQ(bench.J(3), u8(">一\r\n二"));
    // Sending an empty memory clears the data text and reports it in the status line.
    r = bench.run(u8("9JD "));
    EXPECT_EQ(r.status, u8("J9 None Data"));
    EXPECT_EQ(dataText(wb), QString());
}

TEST(JTransfer, Clipboard) {
    StringsBench bench;
    bench.j(1, u8("ｸﾘｯﾌﾟ"));
    bench.fakes().clipboard.setText(u8("板"));
    // 1JCb comes last because it overwrites the clipboard text that the two reads need.
    const RunResult r = bench.run(u8("2jCb 2jCb+ 1JCb "));
    EXPECT_EQ(errorLine(r), QString());
    EXPECT_EQ(bench.J(2), u8("板板"));
    EXPECT_EQ(bench.fakes().clipboard.text(), u8("ｸﾘｯﾌﾟ"));
    EXPECT_EQ(r.tmp, 1);   // tmp unchanged
}

TEST(JTransfer, TextMemories) {
    StringsBench bench;
    Module& m = bench.wb().m;
    bench.j(1, u8("メモ")).j(2, u8("追加"));
    RunResult r = bench.run(u8("1J#2 2J&2 5j#2 5j&2 "));
    EXPECT_EQ(errorLine(r), QString());
    EXPECT_EQ(m.TxtM[2], u8("メモ追加"));
    EXPECT_EQ(m.TxtMF[2], u8("M2MJ.TXT"));
    EXPECT_EQ(bench.J(5), u8("メモ追加メモ追加"));
    // Reading from an empty text memory must leave the target J6 as it was.
    m.TxtM[3].clear();
    bench.j(6, u8("keep"));
    r = bench.run(u8("6j#3 "));
    EXPECT_EQ(r.status, u8("TxtM3 None Data"));
    EXPECT_EQ(bench.J(6), u8("keep"));

    struct Case { const char* program; const char* message; };
    const Case cases[] = {
        {"1J#0 ", "J#_ "}, {"1J#4 ", "J#_ "}, {"1J&x ", "J&_ "},
        {"1j#4 ", "j#_ "}, {"1j&x ", "j&_ "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorLine(bench.run(u8(c.program))), u8(c.message)) << c.program;
}

TEST(JTransfer, MemoriesAboveJ9AreCutToThePageLength) {
    StringsBench bench;
    Workbench& wb = bench.wb();
    // A limit below the 1500 characters of the source makes the cut visible; J9 is the last memory
    // that keeps them all.
    wb.settings.cur.TxtEx = 1000;
    const QString big(1500, QChar(u'字'));
    bench.j(1, big).j(2, u8("ab"));
    wb.m.TxtM[1] = big;
    bench.fakes().clipboard.setText(big);
    const RunResult r = bench.run(u8("9j=1 10j=1 11j#1 12jCb 13j+1,2 14j=2 14j&1 15j[x] 15j=1 15j&2 "));
    EXPECT_EQ(errorLine(r), QString());
    EXPECT_EQ(bench.J(9).size(), 1500);
    for (int i = 10; i <= 13; ++i)
        EXPECT_EQ(bench.J(i), big.left(1000)) << i;
    // The limit applies to the joined text: 2 characters are already there, so 998 of the appended
    // ones fit.
    EXPECT_EQ(bench.J(14), u8("ab") + big.left(998));
    EXPECT_EQ(bench.J(15).size(), 1000);
}
