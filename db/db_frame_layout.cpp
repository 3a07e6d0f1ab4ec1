// The database window's presets: the design places, the text view's strip and the grid
// view's placement from the right edge and the bottom.
#include "db/db_frame_layout.h"
#include <algorithm>

namespace {
// The text view's width (twips), and its client height below the title and menu bars.
constexpr double kNormalWidth = 10750 + 500;
constexpr double kNormalClientHeight = 1800;
// Right of "Exit" and between "Cancel" and "Exit", in the grid view.
constexpr double kButtonGap = 500;

DbFramePlaces makeDesign() {
    DbFramePlaces p;
    // The combo row: each combo after its label.
    p[DbCtl::LTbl] = {120, 60, 900, 315};
    p[DbCtl::CmbTblVw] = {1020, 30, 2100, 330};
    p[DbCtl::LFld] = {3240, 60, 840, 315};
    p[DbCtl::CmbFldVw] = {4080, 30, 1800, 330};
    p[DbCtl::LblSrch] = {6000, 60, 1800, 315};
    p[DbCtl::CmbSrch] = {7800, 30, 3000, 330};
    // The messages: counts, prompts and results.
    p[DbCtl::LMssg1] = {120, 390, 2400, 270};
    p[DbCtl::LMssg2] = {2640, 390, 3600, 270};
    p[DbCtl::LMssg3] = {7680, 390, 3120, 270};
    // The text view's navigation buttons, and below them the input box and the two buttons
    // on the right.
    const double nav = 720, below = 1080, buttonW = 1260, buttonH = 300;
    p[DbCtl::BFrst] = {120, nav, buttonW, buttonH};
    p[DbCtl::BPrvs] = {1440, nav, buttonW, buttonH};
    p[DbCtl::BNxt] = {2760, nav, buttonW, buttonH};
    p[DbCtl::BLst] = {4080, nav, buttonW, buttonH};
    p[DbCtl::TInputDtBs] = {4500, below, 3000, buttonH};
    p[DbCtl::BCncl] = {8520, below, 1080, buttonH};
    p[DbCtl::BEnd] = {9720, below, 1080, buttonH};
    // The grid is hidden in the text view; the grid view places it.
    p[DbCtl::DBGrd] = {180, 690, 10500, 0};
    return p;
}
}  // namespace

const DbFramePlaces& dbFrameDesign() {
    static const DbFramePlaces design = makeDesign();
    return design;
}

DbFramePlaces dbFrameLayout(int preset, double clientOffsetPx, const TwipRect& screen, double windowWidth,
                            double windowHeight) {
    const DbFramePlaces& d = dbFrameDesign();
    DbFramePlaces p = d;
    const double offset = clientOffsetPx * kTwipsPerPixel;
    if (preset != 2) {
        const double height = offset + kNormalClientHeight;
        p.window = {screen.left + (screen.width - kNormalWidth) / 2, screen.top, kNormalWidth, height};
        p[DbCtl::TInputDtBs].left = 0.4 * kNormalWidth;
        return p;
    }
    // Grid view: "Exit" and "Cancel" from the right edge on the messages' row, which the grid
    // leaves free; the counts wider, the prompt further right, the search combo twice as wide.
    const TwipRect& message = d[DbCtl::LMssg1];
    TwipRect& end = p[DbCtl::BEnd];
    TwipRect& cancel = p[DbCtl::BCncl];
    end.top = cancel.top = message.top;
    end.height = cancel.height = std::min(d[DbCtl::BEnd].height, d[DbCtl::DBGrd].top - message.top);
    end.left = windowWidth - kButtonGap - end.width;
    cancel.left = end.left - kButtonGap - cancel.width;
    p[DbCtl::LMssg1].width = 1.5 * message.width;
    p[DbCtl::LMssg2].left = d[DbCtl::LMssg2].left + 0.55 * message.width;
    p[DbCtl::CmbSrch].width = 2 * d[DbCtl::CmbSrch].width;
    TwipRect& grid = p[DbCtl::DBGrd];
    const TwipRect& field = d[DbCtl::LFld];
    grid.left = 180;
    grid.top = field.top + 2 * field.height;
    grid.width = std::max(0.0, windowWidth - 505);
    grid.height = std::max(0.0, windowHeight - grid.top - offset - 310);
    TwipRect& input = p[DbCtl::TInputDtBs];
    input.top = end.top;
    input.height = end.height;
    input.left = 0.4 * windowWidth;
    return p;
}
