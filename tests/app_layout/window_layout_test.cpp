// The layout arithmetic: label metrics, the width table, the height clamp, the share minimum,
// and where every control goes for each preset on small and large screens.
#include "app/window_layout.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {
// Feeds chosen screens and settings to layOutWindow and the two label metrics functions and checks
// the numbers that come back, with no window involved. The results build on one another: the
// screen gives the label metrics, the preset and settings give the window, and both give the
// heights and places of the controls. Lengths are twips, 15 to the pixel, so 800 x 600 pixels
// appear as 12000 x 9000.
constexpr double px = kTwipsPerPixel;

// Builds the input for one preset. The window given here is a maximised one: on 1920 x 1080 it is
// 16200 - 450 = 15750 twips high, leaving 15375 below the menu bar. Presets 0 and 5 replace it
// with a window of their own size.
LayoutInput input(int preset, double screenW, double screenH, SizeSettings s = {}) {
    LayoutInput in;
    in.preset = preset;
    in.screen = TwipRect{0, 0, screenW, screenH};
    in.menuBarH = 25 * px;
    in.sizes = s;
    // A maximised window covers the screen but for a 30-pixel title bar.
    in.window = TwipRect{0, 30 * px, screenW, screenH - 30 * px};
    return in;
}
}  // namespace

TEST(LabelMetrics, BothRulesByScreenSize) {
    // lblH, lblW and font are the results of the layout rule, startH and startFont those of the
    // start-up rule, whose label width is not checked.
    struct Case { double w, h; double lblH, lblW; int font; double startH; int startFont; };
    // The two rules agree on the smaller screens and part on the larger ones. At 1920 x 1080 the
    // layout rule gives a label height of 0.0158 x 16200 = 255.96 and font 12, the start-up rule
    // 251.1 and font 11.
    const Case cases[] = {
        {12000, 9000, 0.02 * 9000, 0.02 * 12000, 9, 0.02 * 9000, 9},            // 800 x 600
        {16000, 12000, 0.018 * 12000, 0.018 * 16000, 10, 0.018 * 12000, 10},    // 1067 x 800
        {19200, 15360, 0.0158 * 15360, 0.0155 * 19200, 12, 0.0155 * 15360, 11}, // 1280 x 1024
        {28800, 16200, 0.0158 * 16200, 0.0155 * 28800, 12, 0.0155 * 16200, 11}, // 1920 x 1080
    };
    for (const Case& c : cases) {
        const LabelMetrics m = layoutLabelMetrics(c.w, c.h);
        EXPECT_DOUBLE_EQ(m.LblH, c.lblH) << c.h;
        EXPECT_DOUBLE_EQ(m.LblW, c.lblW) << c.w;
        EXPECT_EQ(m.FSzFntDX, c.font) << c.h;
        EXPECT_DOUBLE_EQ(m.BEndH, 1.1 * c.lblH);
        const LabelMetrics s = startUpLabelMetrics(c.w, c.h);
        EXPECT_DOUBLE_EQ(s.LblH, c.startH) << c.h;
        EXPECT_EQ(s.FSzFntDX, c.startFont) << c.h;
        EXPECT_DOUBLE_EQ(s.BEndH, 1.25 * c.startH);
    }
}

TEST(WindowLayout, MetricsStandWhileTheScreenWidthStays) {
    LayoutInput in = input(0, 28800, 16200);
    in.ScrnW = 28800;
    // Start-up metrics differ from those of the layout rule on this screen, so finding them
    // unchanged proves they were not worked out again.
    in.metrics = startUpLabelMetrics(28800, 16200);
    LayoutResult r = layOutWindow(in);
    EXPECT_FALSE(r.metricsRebuilt);
    EXPECT_EQ(r.metrics, in.metrics);
    // Only the width changes, which is enough: the comparison is with ScrnW, and the result hands
    // back the new width to compare with next time.
    in.screen.width = 19200;   // another screen
    r = layOutWindow(in);
    EXPECT_TRUE(r.metricsRebuilt);
    EXPECT_EQ(r.metrics, layoutLabelMetrics(19200, 16200));
    EXPECT_EQ(r.ScrnW, 19200);
}

TEST(WindowLayout, WidthTableAndHeightClamp) {
    struct Case { int preset; double scrMd, smlSz, wndXY, screenW, screenH; double w, h; };
    // The whole part of ScrMd picks a row and the fraction is the share of it: 0 is the screen
    // itself, 1 to 5 are 640, 800, 1024, 1280 and 1600 pixels. So 2.5 gives 0.5 x 800 x 15 = 6000.
    // Reduced keeps the row but takes SmlSz as its share: 0.4 x 1024 x 15 = 6144. Height is width
    // x WndXY, held between 0.25 and 0.97 of the screen: 4800 x 0.75 = 3600 is raised to 4050.
    const Case cases[] = {
        {0, 0.55, 0.4, 0.75, 19200, 14400, 10560, 7920},     // a share of the screen
        {0, 3.8, 0.4, 0.75, 28800, 16200, 12288, 9216},      // 0.8 x 1024 pixels whatever the screen
        {5, 3.8, 0.4, 0.75, 28800, 16200, 6144, 4608},       // Reduced takes SmlSz
        {0, 1.5, 0.4, 0.75, 28800, 16200, 4800, 4050},       // 640 pixels: height at least 0.25
        {0, 2.5, 0.4, 0.75, 28800, 16200, 6000, 4500},
        {0, 4.5, 0.4, 0.75, 28800, 16200, 9600, 7200},
        {0, 5.5, 0.4, 0.75, 28800, 16200, 12000, 9000},
        {5, 0.55, 0.4, 0.75, 19200, 14400, 7680, 5760},
        {0, 0.55, 0.4, 5, 28800, 16200, 15840, std::round(0.97 * 16200)},   // at most 0.97 of the screen
        {0, 0.55, 0.4, 0.01, 28800, 16200, 15840, 4050},                    // at least 0.25
        {0, 3.8, 0.4, 0.75, 12000, 9000, 12000, std::round(0.97 * 9000)},   // clamped to an 800-pixel screen
        {0, 6.5, 0.4, 0.75, 19200, 14400, 0.7 * 19200, 10080},              // no row: 0.7 of the screen
        {5, 6.5, 0.3, 0.75, 19200, 14400, 0.3 * 19200, 4320},
    };
    for (const Case& c : cases) {
        SizeSettings s;
        s.ScrMd = c.scrMd;
        s.SmlSz = c.smlSz;
        s.WndXY = c.wndXY;
        const LayoutResult r = layOutWindow(input(c.preset, c.screenW, c.screenH, s));
        SCOPED_TRACE(testing::Message() << "ScrMd " << c.scrMd << " preset " << c.preset << " WndXY " << c.wndXY);
        EXPECT_DOUBLE_EQ(r.FMainW, c.w);
        EXPECT_DOUBLE_EQ(r.FMainH, c.h);
        EXPECT_TRUE(r.resizeWindow);
        // Centred on the screen.
        EXPECT_DOUBLE_EQ(r.window.left, (c.screenW - c.w) / 2);
        EXPECT_DOUBLE_EQ(r.window.top, (c.screenH - c.h) / 2);
    }
}

TEST(WindowLayout, ShareMinimumFollowsTheHeightShare) {
    // Standard with TPSz0 0.1 on a 1280 x 960 screen, the height a share r of the screen.
    struct Case { double r, share; };
    // The flatter the window, the larger the least share of TFX, so that the text box stays
    // usable: 0.3 at a quarter of the screen, 0.1 at half. The rows at 0.3, 0.35 and 0.4 pin down
    // the values on round shares.
    const Case cases[] = {{0.32, 0.2}, {0.25, 0.3}, {0.37, 0.15}, {0.5, 0.1}, {0.35, 0.15}, {0.4, 0.15}, {0.3, 0.2}};
    for (const Case& c : cases) {
        SizeSettings s;
        s.TPSz0 = 0.1;
        s.TPSzS = 0.25;
        // Works back from the wanted height. The width is 0.55 x 19200 = 10560, so for r = 0.5
        // WndXY is 7200 / 10560 and the height comes out as 7200.
        s.WndXY = c.r * 14400 / 10560;
        const LayoutResult r = layOutWindow(input(0, 19200, 14400, s));
        // The tolerance is 1.44 twips on this screen, room for rounding the height. Asserted,
        // because the shares below mean nothing at another height.
        ASSERT_NEAR(r.FMainH / 14400, c.r, 1e-4);
        EXPECT_DOUBLE_EQ(r.TPSz0D, c.share) << c.r;
        // Reduced's share gets the same minimum; at 0.25 it is raised only by the 0.3 of the row r
        // = 0.25.
        EXPECT_DOUBLE_EQ(r.TPSzSD, std::max(0.25, c.share)) << c.r;
        EXPECT_NEAR(r.places[Ctl::TFX].height, r.TFXPctrH * c.share, 1e-6) << c.r;
        EXPECT_NEAR(r.places[Ctl::BxPctrF].height, r.TFXPctrH * (1 - c.share), 1e-6) << c.r;
    }
    // The maximised presets take their shares as they are.
    SizeSettings s;
    s.TPSzP = 0.05;
    const LayoutResult r = layOutWindow(input(3, 19200, 14400, s));
    EXPECT_DOUBLE_EQ(r.share, 0.05);
}

TEST(WindowLayout, AllowanceAutomaticOrAsGiven) {
    struct Case { int preset; double tpvsa, tpmsa, allowance; };
    // Presets 0 and 5 read TPVSA, the maximised ones TPMSA, and exactly 15 selects the automatic
    // allowance. The row with preset 2 has TPVSA 2, which must be ignored. -15 is not automatic
    // but a real allowance.
    const Case cases[] = {{0, 15, 15, kAutoAllowance}, {5, 2, 15, 2}, {0, -15, 15, -15},
                          {2, 2, 15, kAutoAllowance}, {4, 15, 7.5, 7.5}};
    for (const Case& c : cases) {
        SizeSettings s;
        s.TPVSA = c.tpvsa;
        s.TPMSA = c.tpmsa;
        const LayoutResult r = layOutWindow(input(c.preset, 28800, 16200, s));
        EXPECT_DOUBLE_EQ(r.allowance, c.allowance) << c.preset;
        const double clientH = r.window.height - 25 * px;
        // The allowance is the part of the client height, counted in label heights, that the two
        // boxes do not get. A negative one makes them taller than the client area, and one that is
        // too large leaves 0.
        EXPECT_NEAR(r.TFXPctrH, std::max(0.0, clientH - c.allowance * r.metrics.LblH), 1e-6);
    }
}

// Every preset on small and large screens: the rows follow one another, the boxes share their
// column, and with the automatic allowance everything lies inside the client area.
TEST(WindowLayout, PlacesOfEveryPresetOnThreeScreens) {
    const double screens[][2] = {{800, 600}, {1280, 1024}, {1920, 1080}};
    for (const auto& sc : screens)
        for (int preset : {0, 2, 3, 4, 5}) {
            LayoutInput in = input(preset, sc[0] * px, sc[1] * px);
            const LayoutResult r = layOutWindow(in);
            SCOPED_TRACE(testing::Message() << sc[0] << "x" << sc[1] << " preset " << preset);
            const ControlPlaces& p = r.places;
            const double L = r.metrics.LblH, LW = r.metrics.LblW;
            const double clientW = r.window.width, clientH = r.window.height - in.menuBarH;
            // The space above TFX holds the End button, which is 1.1 label heights high and so
            // ends before 1.2.
            EXPECT_DOUBLE_EQ(p[Ctl::TFX].top, 1.2 * L);
            EXPECT_NEAR(p[Ctl::Lbl1].top, p[Ctl::TFX].bottom() + 0.1 * L, 1e-6);
            EXPECT_DOUBLE_EQ(p[Ctl::Lbl2].top, p[Ctl::Lbl1].top);
            EXPECT_NEAR(p[Ctl::BxPctrF].top, p[Ctl::Lbl1].top + 1.1 * L, 1e-6);
            EXPECT_NEAR(p[Ctl::Lbl3].top, p[Ctl::BxPctrF].bottom() + 0.1 * L, 1e-6);
            // Text data and picture use the same rectangle, so one can take the other's place
            // without a new layout.
            EXPECT_EQ(p[Ctl::BxTxD], p[Ctl::BxPctrF]);
            EXPECT_DOUBLE_EQ(p[Ctl::TFX].left, p[Ctl::BxPctrF].left);
            EXPECT_DOUBLE_EQ(p[Ctl::TFX].width, p[Ctl::BxPctrF].width);
            EXPECT_DOUBLE_EQ(p[Ctl::TFX].width, clientW - kWidthFactor * LW);
            EXPECT_NEAR(p[Ctl::BEnd].right(), p[Ctl::TFX].right() - kOffsetFactor * LW, 1e-6);
            EXPECT_DOUBLE_EQ(p[Ctl::BEnd].top, 0);
            // The four bands never overlap, and the last ends inside the client area.
            EXPECT_LE(p[Ctl::BEnd].bottom(), p[Ctl::TFX].top);
            EXPECT_LE(p[Ctl::TFX].bottom(), p[Ctl::Lbl1].top);
            EXPECT_LE(p[Ctl::Lbl1].bottom(), p[Ctl::BxPctrF].top);
            EXPECT_LE(p[Ctl::BxPctrF].bottom(), p[Ctl::Lbl3].top);
            EXPECT_LE(p[Ctl::Lbl3].bottom(), clientH + 1e-6);
            // The status row ends before the End button.
            EXPECT_LE(p[Ctl::Lbl12].right(), p[Ctl::BEnd].left + 1e-6);
            EXPECT_DOUBLE_EQ(p[Ctl::Lbl5].left, p[Ctl::TFX].left + kOffsetFactor * LW);
            // Goes through the controls by index, so that a control added later is checked as
            // well.
            for (std::size_t i = 0; i < kCtlCount; ++i) {
                const TwipRect& rect = p.rects[i];
                if (Ctl(i) == Ctl::TInput)
                    continue;   // its width is the prompt's
                EXPECT_GE(rect.left, 0) << ctlName(Ctl(i));
                EXPECT_LE(rect.right(), clientW + 1e-6) << ctlName(Ctl(i));
                EXPECT_GE(rect.width, 0) << ctlName(Ctl(i));
            }
            // The coordinate boxes sit in a row above Lbl1, ending 1.5 label widths inside the picture.
            EXPECT_NEAR(p[Ctl::TXYZ3].right(), p[Ctl::BxPctrF].right() - 1.5 * LW, 1e-6);
            EXPECT_DOUBLE_EQ(p[Ctl::TXYZ2].right(), p[Ctl::TXYZ3].left);
            EXPECT_DOUBLE_EQ(p[Ctl::TXYZ1].right(), p[Ctl::TXYZ2].left);
            EXPECT_NEAR(p[Ctl::TXYZ1].bottom(), p[Ctl::Lbl1].top - 0.2 * L, 1e-6);
            EXPECT_NEAR(p[Ctl::TInput].left, p[Ctl::TFX].left + 0.2 * L, 1e-6);
            EXPECT_NEAR(p[Ctl::TInput].bottom(), p[Ctl::Lbl1].top - 0.2 * L, 1e-6);
            // False for all three screens, the lowest being 600 x 15 = 9000 twips high.
            EXPECT_EQ(p.TXYZ3Hidden, sc[1] * px < 8000);
        }
}

TEST(WindowLayout, InPlaceKeepsTheWindow) {
    LayoutInput in = input(5, 28800, 16200);
    in.inPlace = true;
    // Neither the size nor the place that preset 5 would work out, so a window that came from the
    // preset would be noticed.
    in.window = TwipRect{3000, 2000, 9000, 6000};
    const LayoutResult r = layOutWindow(in);
    EXPECT_FALSE(r.resizeWindow);
    EXPECT_EQ(r.window, in.window);
    EXPECT_DOUBLE_EQ(r.places[Ctl::TFX].width, 9000 - kWidthFactor * r.metrics.LblW);
}

TEST(WindowLayout, ToolWindowsAtTheBottomCentre) {
    LayoutInput in = input(0, 28800, 16200);
    // Only the search window gets a size. The print window's is left unset, which stands for a
    // window that does not exist.
    in.FSrchW = 6000;
    in.FSrchH = 3000;
    const LayoutResult r = layOutWindow(in);
    EXPECT_DOUBLE_EQ(r.FSrch.left, r.window.left + (r.window.width - 6000) / 2);
    EXPECT_DOUBLE_EQ(r.FSrch.bottom(), r.window.bottom() - 1.5 * r.metrics.LblH);
    EXPECT_EQ(r.FPrnt, TwipRect{});   // no print window: nothing placed
}

// Size settings at their limits, and values no setting should hold, on each screen: no
// negative size and nothing beyond 32767 pixels.
TEST(WindowLayout, LimitsGiveNoNegativeOrHugeSizes) {
    const double screens[][2] = {{800, 600}, {1280, 1024}, {1920, 1080}, {320, 200}};
    const double inf = INFINITY, nan = NAN;
    // The rows hold the upper limits, the lower limits, values that are no numbers or infinite,
    // and values out of range. 14.9 is just below the 15 that means automatic, so it is taken as
    // given and uses up the most height.
    const SizeSettings extremes[] = {
        {5.99, 0.99, 5, 0.95, 0.95, 0.95, 0.95, 0.95, -15, -15},
        {0.2, 0.2, 0.25, 0.05, 0.05, 0.05, 0.05, 0.05, 14.9, 14.9},
        {inf, nan, inf, nan, inf, -inf, nan, 2, nan, inf},
        {-3, -1, -1, -1, 5, 5, 5, 5, 1e300, -1e300},
    };
    for (const auto& sc : screens)
        for (const SizeSettings& s : extremes)
            for (int preset : {0, 2, 3, 4, 5}) {
                const LayoutResult r = layOutWindow(input(preset, sc[0] * px, sc[1] * px, s));
                SCOPED_TRACE(testing::Message() << sc[0] << "x" << sc[1] << " preset " << preset);
                auto sane = [](const TwipRect& rect) {
                    const double limit = 32767 * px;
                    // One infinite or undefined term makes the whole sum so, which lets a single
                    // test cover all four numbers.
                    return std::isfinite(rect.left + rect.top + rect.width + rect.height) && rect.width >= 0 &&
                           rect.height >= 0 && std::abs(rect.left) <= limit && std::abs(rect.top) <= limit &&
                           rect.width <= limit && rect.height <= limit;
                };
                EXPECT_TRUE(sane(r.window));
                EXPECT_LE(r.window.width, sc[0] * px);
                for (std::size_t i = 0; i < kCtlCount; ++i)
                    EXPECT_TRUE(sane(r.places.rects[i])) << ctlName(Ctl(i));
            }
}
