// The database window's presets in twips: the text view's strip at the top of the screen,
// the grid view's buttons from the right edge and its grid down to the bottom, and no control
// of either preset over another.
#include "db/db_frame_layout.h"
#include <gtest/gtest.h>

namespace {
const char* nameOf(DbCtl c) {
    static const char* names[] = {"LTbl", "CmbTblVw", "LFld", "CmbFldVw", "LblSrch", "CmbSrch", "LMssg1", "LMssg2", "LMssg3",
                                  "BFrst", "BPrvs", "BNxt", "BLst", "BCncl", "BEnd", "TInputDtBs", "DBGrd"};
    return names[int(c)];
}

bool overlap(const TwipRect& a, const TwipRect& b) {
    return a.width > 0 && b.width > 0 && a.height > 0 && b.height > 0 && a.left < b.right() && b.left < a.right()
        && a.top < b.bottom() && b.top < a.bottom();
}

// The controls shown in a preset: the text view has no grid, the grid view no navigation.
std::vector<DbCtl> shownIn(int preset) {
    std::vector<DbCtl> out;
    for (int i = 0; i < int(kDbCtlCount); ++i) {
        const DbCtl c = DbCtl(i);
        if (preset == 2 ? (c < DbCtl::BFrst || c > DbCtl::BLst) : c != DbCtl::DBGrd)
            out.push_back(c);
    }
    return out;
}
}  // namespace

TEST(DbFrameLayout, PresetsInTwips) {
    const TwipRect screen{0, 0, 28800, 16200};   // 1920 x 1080 pixels
    const DbFramePlaces& design = dbFrameDesign();
    const struct { int preset; double offsetPx, width, height; DbCtl ctl; TwipRect want; } cases[] = {
        // Text view: 11250 wide, the client area's offset plus 1800 high, centred at the top.
        {0, 40, 0, 0, DbCtl::Count, {8775, 0, 11250, 2400}},
        {0, 0, 0, 0, DbCtl::Count, {8775, 0, 11250, 1800}},
        {5, 31, 0, 0, DbCtl::Count, {8775, 0, 11250, 2265}},   // other presets act as 0
        {0, 40, 0, 0, DbCtl::TInputDtBs, {4500, 1080, 3000, 300}},   // 0.4 of the width, on the row of "Exit"
        {0, 40, 0, 0, DbCtl::BEnd, design[DbCtl::BEnd]},
        {0, 40, 0, 0, DbCtl::LMssg2, design[DbCtl::LMssg2]},
        // Grid view, maximised on 1920 x 1080 with a 40 pixel offset.
        {2, 40, 28800, 16200, DbCtl::BEnd, {27220, 390, 1080, 300}},
        {2, 40, 28800, 16200, DbCtl::BCncl, {25640, 390, 1080, 300}},
        {2, 40, 28800, 16200, DbCtl::LMssg1, {120, 390, 3600, 270}},
        {2, 40, 28800, 16200, DbCtl::LMssg2, {3960, 390, 3600, 270}},
        {2, 40, 28800, 16200, DbCtl::CmbSrch, {7800, 30, 6000, 330}},
        {2, 40, 28800, 16200, DbCtl::DBGrd, {180, 690, 28295, 14600}},
        {2, 40, 28800, 16200, DbCtl::TInputDtBs, {11520, 390, 3000, 300}},
        {2, 40, 28800, 16200, DbCtl::LMssg3, design[DbCtl::LMssg3]},
        // A window too small for a grid gets none, never a negative size.
        {2, 40, 300, 500, DbCtl::DBGrd, {180, 690, 0, 0}},
    };
    for (const auto& c : cases) {
        const DbFramePlaces p = dbFrameLayout(c.preset, c.offsetPx, screen, c.width, c.height);
        const TwipRect got = c.ctl == DbCtl::Count ? p.window : p[c.ctl];
        SCOPED_TRACE(testing::Message() << "preset " << c.preset << " " << (c.ctl == DbCtl::Count ? "window" : nameOf(c.ctl)));
        EXPECT_EQ(got.left, c.want.left);
        EXPECT_EQ(got.top, c.want.top);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
    }
    EXPECT_EQ(dbFrameLayout(2, 40, screen, 28800, 16200).window, TwipRect{});
}

TEST(DbFrameLayout, NoControlCoversAnotherAndAllFitTheClientArea) {
    const TwipRect screen{0, 0, 15360, 11520};   // 1024 x 768 pixels
    for (int preset : {0, 2}) {
        const double offsetPx = 42;
        const DbFramePlaces p = dbFrameLayout(preset, offsetPx, screen, screen.width, screen.height);
        const double clientW = preset == 0 ? p.window.width : screen.width;
        const double clientH = preset == 0 ? p.window.height - offsetPx * 15 : screen.height - offsetPx * 15;
        const std::vector<DbCtl> shown = shownIn(preset);
        for (DbCtl a : shown) {
            SCOPED_TRACE(testing::Message() << "preset " << preset << " " << nameOf(a));
            EXPECT_LE(p[a].right(), clientW);
            EXPECT_LE(p[a].bottom(), clientH);
            for (DbCtl b : shown)
                if (a < b && !(preset == 2 && (a == DbCtl::TInputDtBs || b == DbCtl::TInputDtBs)))
                    EXPECT_FALSE(overlap(p[a], p[b])) << nameOf(b);
        }
    }
}
