// The prompt box: opening a mode, the range hint, Enter with one or more numbers, Esc and
// Tab, and a halted run that keeps its state over a prompt.
#include "core/prompt_box.h"
#include "interp/run.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>

// One prompt is taken through its whole life, and each step builds on the state left by the one
// before.
TEST(PromptBox, OpenEnterEscTab) {
    TestBench bench;
    Workbench& wb = bench.wb();
    PromptBox& p = wb.f.TInput;
    EXPECT_FALSE(p.isOpen());
    QStringList entered;
    // The callback records the text of every accepted Enter, so the size of entered tells how
    // often it was called.
    p.registerMode(QStringLiteral("TestMd"), PromptMode{QStringLiteral("1 ~ 9"),
                                                        [&](Workbench&, const QString& t) { entered << t; }, nullptr});
    openPrompt(wb, QStringLiteral("TestMd"), QStringLiteral("2.5"), QStringLiteral("Test Prompt"));
    EXPECT_TRUE(p.isOpen());
    EXPECT_EQ(p.box->selText(), QStringLiteral("2.5"));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Test Prompt"));
    promptMouseOver(wb);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("1 ~ 9"));

    // InputDX holds the number read from the text without its sign and trailing letters, here 7,
    // while the callback below still receives the raw "-7x".
    p.box->setText(QStringLiteral("-7x"));
    promptTextChanged(wb);
    EXPECT_EQ(p.InputDX, 7);
    promptEnter(wb);
    EXPECT_EQ(entered, QStringList{QStringLiteral("-7x")});
    EXPECT_TRUE(p.isOpen());                               // open for the next number
    EXPECT_EQ(p.box->selText(), QStringLiteral("-7x"));
    // An empty box must not reach the callback, hence the count stays at 1.
    p.box->setText(QString());
    promptEnter(wb);                                       // empty: nothing more
    EXPECT_EQ(entered.size(), 1);

    // The cast relies on the bench using a MemoryTextBox for TFX, which counts focus requests. Tab
    // and Esc each add one, but only Esc closes the prompt.
    auto* tfx = static_cast<MemoryTextBox*>(wb.f.TFX);
    const int focus = tfx->focusCount();
    promptTab(wb);
    EXPECT_EQ(tfx->focusCount(), focus + 1);
    EXPECT_TRUE(p.isOpen());
    promptEscape(wb);
    EXPECT_FALSE(p.isOpen());
    EXPECT_EQ(p.TInputSw, QString());
    EXPECT_EQ(wb.f.Lbl[2].text(), QString());
    EXPECT_EQ(tfx->focusCount(), focus + 2);
}

TEST(PromptBox, LineWidthModeReadsTwoNumbersAndClamps) {
    struct Case { const char* text; int axis; int graph; };
    // Signs are dropped, values rounded and then clamped to 1~1000: -2.4 gives 2 and 2000 gives
    // 1000. A missing or unreadable number ends at the lower limit, so "0" gives 1 and 1, and
    // "abc, 5.5" gives 1 and 6.
    const Case cases[] = {{"3, 7", 3, 7}, {" -2.4 , 2000", 2, 1000}, {"0", 1, 1}, {"abc, 5.5", 1, 6}};
    for (const Case& c : cases) {
        // A new bench for each row keeps widths set by an earlier row from satisfying this one.
        TestBench bench;
        Workbench& wb = bench.wb();
        openPrompt(wb, QStringLiteral("PctrLn"), QString(), QString());
        // The hint has to be checked before Enter, which overwrites Lbl[2] with the new widths.
        promptMouseOver(wb);
        EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Draw Line Size  [XY Axis , Graph]  1~1000[Pixel]"));
        wb.f.TInput.box->setText(QString::fromUtf8(c.text));
        promptEnter(wb);
        EXPECT_EQ(wb.settings.cur.PXYSz, c.axis) << c.text;
        EXPECT_EQ(wb.settings.cur.PGrSz, c.graph) << c.text;
        EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("PXYSz = %1 ,  PGrSz = %2").arg(c.axis).arg(c.graph));
    }
}

// The run is held at the "," with PgON 1. Entering widths must not release or end it, so the later
// QmxStVB still finds the rest of the program to run.
TEST(PromptBox, EnterDuringAHaltKeepsTheRun) {
    TestBench bench;
    Workbench& wb = bench.wb();
    bench.run(QStringLiteral("4 , 6 '"), false);
    openPrompt(wb, QStringLiteral("PctrLn"), QStringLiteral("2, 2"), QString());
    promptEnter(wb);
    EXPECT_EQ(wb.f.PgON, 1);
    QmxStVB(wb);
    EXPECT_EQ(wb.f.BxPctrF.printLog().join(u'|'), QStringLiteral(" 6 | 6 "));
}
