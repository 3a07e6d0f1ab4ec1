// The size prompts: the values a text stores in each mode, the prompt opened with its current
// value, Enter applying the preset, Esc, and the guard of the prompt commands.
#include "app/frame_layout.h"
#include "core/menu_guard.h"
#include "core/frame_size.h"
#include "core/prompt_box.h"
#include "core/size_prompts.h"
#include "core/workbench.h"
#include "ui/fake_services.h"
#include <gtest/gtest.h>
#include <memory>

// Follows a size prompt from typed text to applied preset. sizePromptValue turns text into a value
// within the limits of its mode, openSizePrompt shows the current value, promptEnter stores the
// new one and lays the window out, and promptEscape closes the box. The table test needs no
// Workbench, while the window tests run the steps on one. A prompt has to be open before text is
// typed, since its mode decides which setting Enter changes.
TEST(SizePrompts, ValuesAndLimitsOfEveryMode) {
    struct Case { const char* mode; const char* text; bool used; double value; };
    // Text without a number counts as 0 and is then raised to the minimum, and trailing letters
    // are dropped. Outside the allowances the sign is dropped too. The SzScrMd rows treat whole
    // part and fraction apart, the whole capped at 5 and the fraction held between 0.2 and 0.99:
    // 7.3 gives 5.3, 3.1 gives 3.2, and -20 gives 5 + 0.2.
    const Case cases[] = {
        {"SzSmall", "0.5", true, 0.5},    {"SzSmall", "abc", true, 0.2},    {"SzSmall", "-20", true, 0.99},
        {"SzSmall", "1e300", true, 0.99}, {"SzSmall", "0.3x", true, 0.3},
        {"SzScrMd", "7.3", true, 5.3},    {"SzScrMd", "3.1", true, 3.2},    {"SzScrMd", "0.55", true, 0.55},
        {"SzScrMd", "abc", true, 0.2},    {"SzScrMd", "-20", true, 5.2},    {"SzScrMd", "1e300", true, 5.2},
        {"SzScrMd", "5.995", true, 5.99},
        {"SzXYRt", "0.1", true, 0.25},    {"SzXYRt", "9", true, 5},         {"SzXYRt", "-20", true, 5},
        {"SzRtStn", "0.01", true, 0.05},  {"SzRtTxt", "-0.5", true, 0.5},   {"SzRtPctr", "1e300", true, 0.95},
        {"SzRtSml", "abc", true, 0.05},   {"SzRtLrg", "0.6", true, 0.6},
        // The allowances keep their sign; 15 is the automatic allowance.
        {"SzVrTPAj", "-20", true, -15},   {"SzMxTPAj", "20", true, 15},     {"SzMxTPAj", "-2.5", true, -2.5},
        {"SzVrTPAj", "1e300", true, 15},  {"SzVrTPAj", "-1e300", true, -15}, {"SzVrTPAj", "abc", true, 0},
        {"PctrLn", "5", false, 0},        // not a size prompt
    };
    for (const Case& c : cases) {
        // Lies outside the range of every expected value, so a mode that reports success without
        // storing anything fails.
        double v = -99;
        EXPECT_EQ(sizePromptValue(QString::fromLatin1(c.mode), QString::fromLatin1(c.text), v), c.used)
            << c.mode << " " << c.text;
        if (c.used)
            EXPECT_NEAR(v, c.value, 1e-12) << c.mode << " " << c.text;
    }
}

namespace {
// Holds a Workbench with the layout installed and the fake window's reports connected, so that
// Enter in a prompt really resizes the window. menu() opens a prompt through the guard, and type()
// enters a value.
class SizePromptWindow : public testing::Test {
protected:
    SizePromptWindow() : wb_(std::make_unique<Workbench>(fakes_.services())) {
        installFrameLayout(*wb_);
        fakes_.window.onStateChange = [this](WindowState s) { frameStateChanged(*wb_, s); };
    }
    // The prompt command as its menu item runs it: program guard, StrtINI, busy latch.
    void menu(const char* id) {
        const QString mode = QString::fromLatin1(id);
        runMenuCommand(*wb_, MenuGuard::Program, [mode](Workbench& wb) { openSizePrompt(wb, mode); });
    }
    // Replaces the whole text, as typing over the selected text does, then presses Enter in
    // whichever prompt is open.
    void type(const char* text) {
        wb_->f.TInput.box->setText(QString::fromLatin1(text));
        promptEnter(*wb_);
    }
    Workbench& wb() { return *wb_; }
    FakeServices fakes_;
    std::unique_ptr<Workbench> wb_;
};
}  // namespace

TEST_F(SizePromptWindow, OpensWithTheCurrentValueAndAppliesItsPreset) {
    menu("SzScrMd");
    PromptBox& p = wb().f.TInput;
    EXPECT_EQ(p.TInputSw, QStringLiteral("SzScrMd"));
    EXPECT_EQ(p.width, 585);
    EXPECT_TRUE(p.box->isVisible());
    EXPECT_EQ(p.box->text(), QStringLiteral("0.55"));
    EXPECT_EQ(p.box->selLength(), 4);
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("0.2<= Standard Size <=5.99  ( OFF --> EscKey )"));
    // The latch covers the opening only; were it held while the prompt waits, the next menu
    // command would be ignored.
    EXPECT_EQ(wb().m.BsySw, 0);
    type("3.8");
    EXPECT_DOUBLE_EQ(wb().settings.cur.ScrMd, 3.8);
    EXPECT_EQ(wb().settings.cur.WndSt, 0);
    // 3.8 means 0.8 of 1024 pixels: 819.2 x 15 = 12288 twips, cut to the screen's width where that
    // is smaller.
    EXPECT_DOUBLE_EQ(wb().f.FMainW, std::min(12288.0, fakes_.window.screen.width));
    // The prompt stays open with its text selected for the next value.
    EXPECT_TRUE(p.box->isVisible());
    EXPECT_EQ(p.box->selLength(), 3);
    // An empty text is ignored.
    const int64_t layouts = wb().f.layouts;
    // Empty text is not read as 0, which would have stored the minimum 0.2 as "abc" does.
    type("");
    EXPECT_EQ(wb().f.layouts, layouts);
    EXPECT_DOUBLE_EQ(wb().settings.cur.ScrMd, 3.8);
    promptEscape(wb());
    EXPECT_FALSE(p.box->isVisible());
    EXPECT_EQ(p.TInputSw, QString());
    EXPECT_EQ(wb().f.Lbl[2].text(), QString());
}

// Most prompts lead to one fixed preset whatever was shown before. SzXYRt depends on it: from
// Reduced it stays at 5, from a maximised preset it goes to 0.
TEST_F(SizePromptWindow, PresetOfEachPrompt) {
    struct Case { const char* id; int wndStBefore; const char* text; int preset; };
    const Case cases[] = {
        {"SzSmall", 0, "0.5", 5},  {"SzXYRt", 5, "1", 5},   {"SzXYRt", 2, "1", 0},  {"SzRtSml", 0, "0.3", 5},
        {"SzRtStn", 5, "0.3", 0},  {"SzRtLrg", 0, "0.3", 2}, {"SzRtPctr", 0, "0.3", 3}, {"SzRtTxt", 0, "0.3", 4},
        {"SzVrTPAj", 2, "1", 0},   {"SzMxTPAj", 0, "1", 2},
    };
    for (const Case& c : cases) {
        FrmSz(wb(), c.wndStBefore, false);
        menu(c.id);
        type(c.text);
        EXPECT_EQ(wb().settings.cur.WndSt, c.preset) << c.id;
        promptEscape(wb());
    }
    // The allowance prompts offer 4 for the automatic allowance.
    wb().settings.cur.TPMSA = 15;
    menu("SzMxTPAj");
    EXPECT_EQ(wb().f.TInput.box->text(), QStringLiteral("4"));
    type("-20");
    EXPECT_DOUBLE_EQ(wb().settings.cur.TPMSA, -15);
    type("15");
    EXPECT_DOUBLE_EQ(wb().settings.cur.TPMSA, 15);
}

TEST_F(SizePromptWindow, RefusedDuringARun) {
    wb().f.PgON = 1;
    menu("SzSmall");
    EXPECT_FALSE(wb().f.TInput.box->isVisible());
    // This guard has its own wording; the preset menu's message also names the halt by code.
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Program End Need"));
    EXPECT_EQ(wb().f.Lbl[4].text(), QStringLiteral("Program End Need"));
}

TEST_F(SizePromptWindow, ClickPromptsFollowThePreset) {
    struct Case { int wndSt; const char* share; const char* allowance; };
    const Case cases[] = {{0, "SzRtStn", "SzVrTPAj"}, {5, "SzRtSml", "SzVrTPAj"}, {2, "SzRtLrg", "SzMxTPAj"},
                          {3, "SzRtPctr", "SzMxTPAj"}, {4, "SzRtTxt", "SzMxTPAj"}, {1, "", ""}};
    for (const Case& c : cases) {
        // Set directly, without a layout, because the two functions choose by WndSt. Presets 0 and
        // 5 share one allowance prompt and 2 to 4 the other; the icon preset has none.
        wb().settings.cur.WndSt = c.wndSt;
        EXPECT_EQ(sharePromptMode(wb()), QString::fromLatin1(c.share));
        EXPECT_EQ(allowancePromptMode(wb()), QString::fromLatin1(c.allowance));
    }
}
