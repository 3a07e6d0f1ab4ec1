// FrmSz on a simulated desktop: states, the presets to return to, the Icon rules, the
// guards of the menu and the direct keys, user resizes, re-entry and failures.
#include "app/frame_layout.h"
#include "app/size_menu.h"
#include "core/frame_size.h"
#include "core/workbench.h"
#include "ui/fake_services.h"
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {
// Drives the size presets through FrmSz, the menu, the direct keys and user resizes against a fake
// desktop, then reads back the window, WndSt and the layout counter. The fixture closes the loop
// between the two sides: a state set on the fake window, by the code or by a test acting as the
// user, comes back through onStateChange into frameStateChanged. Settings, labels and remembered
// presets live in one Workbench, so they carry from step to step inside a test, while each test
// starts with a new one.
class FrameSize : public testing::Test {
protected:
    FrameSize() : wb_(std::make_unique<Workbench>(fakes_.services())) {
        installFrameLayout(*wb_);
        // The window system reports every state change, as a desktop does.
        fakes_.window.onStateChange = [this](WindowState s) { frameStateChanged(*wb_, s); };
    }
    Workbench& wb() { return *wb_; }
    FakeWindow& win() { return fakes_.window; }
    // The number of the preset, not the window's state: 0 and 5 are normal windows, 2, 3 and 4 are
    // maximised ones, and 1 is the icon.
    int st() const { return wb_->settings.cur.WndSt; }

    // Must stay declared before wb_: members are built in this order and destroyed in reverse, so
    // the fakes exist when the Workbench takes their services and outlive it.
    FakeServices fakes_;
    std::unique_ptr<Workbench> wb_;
};
}  // namespace

TEST_F(FrameSize, NormalPresetSizesAndCentresTheWindow) {
    FrmSz(wb(), 0, false);
    EXPECT_EQ(win().state(), WindowState::Normal);
    EXPECT_EQ(st(), 0);
    EXPECT_DOUBLE_EQ(win().normal.width, wb().f.FMainW);
    EXPECT_DOUBLE_EQ(win().normal.height, wb().f.FMainH);
    EXPECT_DOUBLE_EQ(wb().f.FMainW, std::round(0.55 * win().screen.width));
    EXPECT_DOUBLE_EQ(win().normal.left, (win().screen.width - wb().f.FMainW) / 2);
    EXPECT_EQ(win().placeCount, 1);
    EXPECT_EQ(win().places[Ctl::TFX], wb().f.places[Ctl::TFX]);
    EXPECT_EQ(wb().f.TFXTp, 0);
    // One call gives one layout. A second pass, set off by the window's own change, would show
    // here.
    EXPECT_EQ(wb().f.layouts, 1);
}

// WndwStBfr05 remembers the last normal preset and WndwStBfr234 the last maximised one, so the
// window's own buttons can return to them. A maximise with no earlier maximised preset gives 2.
// The states run 5, 2, 5, 4, 5, 4.
TEST_F(FrameSize, ReducedMaximisedAndRestoredIsReducedAgain) {
    FrmSz(wb(), 5, false);
    EXPECT_EQ(wb().f.WndwStBfr05, 5);
    win().setState(WindowState::Maximised);   // the user's maximise button
    EXPECT_EQ(st(), 2);
    EXPECT_EQ(wb().f.WndwStBfr234, 2);
    win().setState(WindowState::Normal);      // and its restore button
    EXPECT_EQ(st(), 5);
    // TextBox Max restored and maximised again returns to TextBox Max.
    FrmSz(wb(), 4, false);
    win().setState(WindowState::Normal);
    EXPECT_EQ(st(), 5);
    win().setState(WindowState::Maximised);
    EXPECT_EQ(st(), 4);
}

TEST_F(FrameSize, IconFromMaxRestoresFirstAndKeepsTheNormalPreset) {
    FrmSz(wb(), 5, false);
    FrmSz(wb(), 3, false);
    ASSERT_EQ(win().state(), WindowState::Maximised);
    // Counted after both presets, so the check below sees the layouts of the Icon call alone.
    const int layouts = int(wb().f.layouts);
    win().tools[QStringLiteral("FPrnt")] = TwipRect{0, 0, 3000, 2000};
    win().toolShown[QStringLiteral("FPrnt")] = true;
    wb().f.FPrntVsbl = 1;
    wb().f.FDtBsVsbl = 1;
    FrmSz(wb(), 1, false);
    EXPECT_EQ(win().state(), WindowState::Minimised);
    EXPECT_EQ(st(), 5);   // laid out as the last normal preset, never 1
    // Leaving the maximised state and minimising are two state changes, both reported back, yet
    // they may add one layout between them.
    EXPECT_EQ(wb().f.layouts, layouts + 1);
    EXPECT_EQ(wb().f.FPrntVsbl, 0);
    EXPECT_EQ(wb().f.FDtBsVsbl, 0);
    EXPECT_FALSE(win().toolShown[QStringLiteral("FPrnt")]);
    // Placed near the bottom of the screen, centred.
    EXPECT_DOUBLE_EQ(win().normal.top, win().screen.bottom() - 0.12 * win().normal.height);
    EXPECT_DOUBLE_EQ(win().normal.left, (win().screen.width - win().normal.width) / 2);
    // Restoring lays it out by the normal rule.
    win().setState(WindowState::Normal);
    // The place near the bottom belongs to the icon step; restoring centres the window again on
    // its full height.
    EXPECT_EQ(st(), 5);
    EXPECT_DOUBLE_EQ(win().normal.top, (win().screen.height - wb().f.FMainH) / 2);
}

// With WndSt already 1 there is no normal preset to fall back on in the setting, so it stays 1 and
// nothing is laid out. Compare the test above, where WndSt 3 turned into 5.
TEST_F(FrameSize, StartUpIconPresetIsKeptInWndSt) {
    wb().settings.cur.WndSt = 1;
    FrmSz(wb(), 1, false);
    EXPECT_EQ(win().state(), WindowState::Minimised);
    EXPECT_EQ(st(), 1);
    EXPECT_EQ(wb().f.layouts, 0);
}

TEST_F(FrameSize, MenuPresetsWaitForTheRunTheDirectKeysDoNot) {
    FrmSz(wb(), 0, false);
    wb().f.PgON = 1;
    presetMenu<2>(wb());   // Ctrl+F6
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Program End or HLT(Code)   Need"));
    EXPECT_EQ(wb().f.Lbl[4].text(), QStringLiteral("Program End or HLT(Code)   Need"));
    EXPECT_EQ(st(), 0);
    EXPECT_EQ(win().state(), WindowState::Normal);
    // A run halted by its own code lets the menu command through.
    wb().f.HLTON = QStringLiteral("VBCode");
    presetMenu<3>(wb());
    EXPECT_EQ(st(), 3);
    // The halt is taken back so that the run counts as active again; the key's success then shows
    // that it passes by the guard which stopped the menu.
    wb().f.HLTON = QStringLiteral("0");
    presetKey<2>(wb());    // Ctrl+Shift+F6
    EXPECT_EQ(st(), 2);
    EXPECT_EQ(win().state(), WindowState::Maximised);
    EXPECT_EQ(wb().f.PgON, 1);
    // Another command busy: the menu does nothing, silently.
    wb().f.PgON = 0;
    wb().m.BsySw = 1;
    // Emptied first, so that an empty label afterwards proves the refusal wrote no text.
    wb().f.Lbl[2].clear();
    presetMenu<0>(wb());
    EXPECT_EQ(st(), 2);
    EXPECT_EQ(wb().f.Lbl[2].text(), QString());
}

TEST_F(FrameSize, DirectKeyClosesTheInputPrompt) {
    openPrompt(wb(), QStringLiteral("SzSmall"), QStringLiteral("0.4"), QStringLiteral("prompt"));
    presetKey<0>(wb());
    EXPECT_FALSE(wb().f.TInput.box->isVisible());
    // The mode has to go with the box, because TInputSw names the setting that Enter would change.
    EXPECT_EQ(wb().f.TInput.TInputSw, QString());
    EXPECT_EQ(wb().f.Lbl[2].text(), QString());
}

TEST_F(FrameSize, HeldKeyGivesOneLayoutPerPress) {
    FrmSz(wb(), 0, false);
    const int64_t before = wb().f.layouts;
    const int requests = win().stateRequests;
    for (int i = 0; i < 20; ++i)
        presetKey<2>(wb());
    // The first press also brings a state report back; a layout made for that report would give
    // 21.
    EXPECT_EQ(wb().f.layouts, before + 20);
    EXPECT_EQ(win().stateRequests, requests + 1);   // maximised once, then left alone
}

TEST_F(FrameSize, UserResizesRelayInPlaceAndNeverResize) {
    FrmSz(wb(), 0, false);
    const int requests = win().geometryRequests;
    const int64_t before = wb().f.layouts;
    for (int i = 0; i < 500; ++i) {
        // Widths run from 600 to 1099 pixels, i being 499 in the last pass; the TFX check below
        // uses that last width.
        win().normal.width = (600 + i) * kTwipsPerPixel;   // the user drags the edge
        frameResized(wb());
    }
    EXPECT_EQ(wb().f.layouts, before + 500);
    // A resize must not ask for a new geometry, or the layout would work against the user's drag.
    EXPECT_EQ(win().geometryRequests, requests);
    EXPECT_DOUBLE_EQ(wb().f.places[Ctl::TFX].width, 1099 * kTwipsPerPixel - 1.2 * wb().f.LblW);
    EXPECT_EQ(st(), 0);
    // A resize leaves the labels and the picture scale alone.
    wb().f.Lbl[4].setText(QStringLiteral("kept"));
    frameResized(wb());
    EXPECT_EQ(wb().f.Lbl[4].text(), QStringLiteral("kept"));
    // A minimised window is not laid out.
    win().setState(WindowState::Minimised);
    // Taken after minimising, so whatever the state change itself did is not counted.
    const int64_t minimised = wb().f.layouts;
    frameResized(wb());
    EXPECT_EQ(wb().f.layouts, minimised);
}

TEST_F(FrameSize, LayoutResetsPictureScaleAndPositionDisplay) {
    // Values unlike the expected ones are put in first, so that untouched defaults cannot pass for
    // a reset.
    wb().f.BxPctrF.setScale(-5, 5, 5, -5);
    wb().f.GrfPtSw = 2;
    wb().f.Lbl[2].setText(QStringLiteral("x"));
    wb().f.Lbl[3].setText(QStringLiteral("y"));
    wb().f.Lbl[4].setText(QStringLiteral("z"));
    FrmSz(wb(), 0, false);
    EXPECT_DOUBLE_EQ(wb().f.BxPctrF.scaleWidth(), 4000);
    EXPECT_DOUBLE_EQ(wb().f.BxPctrF.scaleHeight(), 2000);
    EXPECT_EQ(wb().f.GrfPtSw, 0);
    EXPECT_EQ(wb().f.Lbl[2].text() + wb().f.Lbl[3].text() + wb().f.Lbl[4].text(), QString());
}

TEST_F(FrameSize, CoordinateBoxesByInputAndScreen) {
    wb().f.GrfPSwTxt = 3;
    FrmSz(wb(), 0, false);
    EXPECT_TRUE(wb().f.TXYZ[1].isVisible());
    EXPECT_TRUE(wb().f.TXYZ[3].isVisible());
    // 480 x 15 = 7200 twips, under the limit, so the third box goes although the input still asks
    // for it. The new width also makes the label metrics be worked out again.
    win().screen = TwipRect{0, 0, 640 * kTwipsPerPixel, 480 * kTwipsPerPixel};   // below 8000 twips
    FrmSz(wb(), 0, false);
    EXPECT_TRUE(wb().f.TXYZ[2].isVisible());
    EXPECT_FALSE(wb().f.TXYZ[3].isVisible());
    EXPECT_TRUE(wb().f.places.TXYZ3Hidden);
    EXPECT_DOUBLE_EQ(wb().f.LblH, 0.02 * 480 * kTwipsPerPixel);   // the new screen's metrics
}

TEST_F(FrameSize, ToolWindowsFollowUnlessTheDesktopPlacesThem) {
    win().tools[QStringLiteral("FSrch")] = TwipRect{0, 0, 4500, 3000};
    FrmSz(wb(), 0, false);
    const TwipRect s = win().tools[QStringLiteral("FSrch")];
    EXPECT_DOUBLE_EQ(s.left, win().normal.left + (win().normal.width - 4500) / 2);
    EXPECT_DOUBLE_EQ(s.top, win().normal.bottom() - 3000 - 1.5 * wb().f.LblH);
    // Wayland: the size is set, no window is placed.
    win().canPlace = false;
    // The positions 1 and 7 are ones no layout would arrive at, so finding them again proves that
    // nothing was moved.
    win().tools[QStringLiteral("FSrch")] = TwipRect{1, 2, 4500, 3000};
    win().normal.left = 7;
    FrmSz(wb(), 5, false);
    EXPECT_DOUBLE_EQ(win().normal.left, 7);
    EXPECT_DOUBLE_EQ(win().normal.width, wb().f.FMainW);
    EXPECT_DOUBLE_EQ(win().tools[QStringLiteral("FSrch")].left, 1);
}

TEST_F(FrameSize, MinimisingHidesSearchAndPrintWindows) {
    FrmSz(wb(), 0, false);
    for (const char* name : {"FSrch", "FPrnt"}) {
        win().tools[QString::fromLatin1(name)] = TwipRect{0, 0, 10, 10};
        win().toolShown[QString::fromLatin1(name)] = true;
    }
    wb().f.FPrntVsbl = 1;
    win().setState(WindowState::Minimised);
    EXPECT_FALSE(win().toolShown[QStringLiteral("FSrch")]);
    EXPECT_FALSE(win().toolShown[QStringLiteral("FPrnt")]);
    EXPECT_EQ(wb().f.FPrntVsbl, 0);
    // Minimised by the window system, not by preset 1: the setting keeps the preset to restore.
    EXPECT_EQ(st(), 0);
}

TEST_F(FrameSize, FailuresAreReportedAndTheWindowKeepsItsSizes) {
    FrmSz(wb(), 0, false);
    const TwipRect before = win().normal;
    // Replaced only after one good layout, so that the sizes compared below are real ones. FrmSz
    // has to catch the exception itself and turn it into ErrKnd and ErrHd.
    wb().layOutFrame = [](Workbench&, int, bool) { throw std::runtime_error("layout"); };
    FrmSz(wb(), 5, false);
    EXPECT_EQ(wb().m.ErrKnd, QStringLiteral("OnEr"));
    EXPECT_TRUE(wb().m.ErrHd.contains(QStringLiteral("layout"))) << wb().m.ErrHd.toStdString();
    EXPECT_EQ(win().normal, before);
    EXPECT_FALSE(wb().f.FrmSzBusy);   // not left busy
    // Cleared so that the resize path must report its own failure; otherwise the first one's text
    // would satisfy the checks.
    wb().m.ErrKnd.clear();
    wb().m.ErrHd.clear();
    wb().m.StopSw = 0;
    frameResized(wb());
    EXPECT_EQ(wb().m.ErrKnd, QStringLiteral("OnEr"));
    EXPECT_TRUE(wb().m.ErrHd.contains(QStringLiteral("layout")));
}

