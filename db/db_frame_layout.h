// The database window's two presets in twips (15 to a logical pixel): the text view (0), a
// strip at the top of the screen, and the grid view (2), maximised with the grid filling it.
// Pure arithmetic over the window's design places; db/db_window applies the result.
#pragma once
#include "ui/window_geometry.h"
#include <array>
#include <cstddef>

// The controls placed, in client coordinates (the area below the menu bar).
enum class DbCtl : int {
    LTbl, CmbTblVw, LFld, CmbFldVw, LblSrch, CmbSrch,
    LMssg1, LMssg2, LMssg3,
    BFrst, BPrvs, BNxt, BLst,
    BCncl, BEnd, TInputDtBs, DBGrd,
    Count
};
constexpr std::size_t kDbCtlCount = std::size_t(DbCtl::Count);

struct DbFramePlaces {
    std::array<TwipRect, kDbCtlCount> rects{};
    // Preset 0: the window's outer rectangle on the screen (frame and title bar included).
    // Preset 2 leaves the window maximised and this empty.
    TwipRect window;
    TwipRect& operator[](DbCtl c) { return rects[std::size_t(c)]; }
    const TwipRect& operator[](DbCtl c) const { return rects[std::size_t(c)]; }
};

// The design places: where every control sits when the window opens (preset 0).
const DbFramePlaces& dbFrameDesign();

// `clientOffsetPx`: the screen offset of the client area from the window's outer top (title
// bar, frame and menu bar) in pixels. Preset 0 needs the available screen; preset 2 the
// window's outer size (maximised). Any other preset is taken as 0.
DbFramePlaces dbFrameLayout(int preset, double clientOffsetPx, const TwipRect& screen, double windowWidth,
                            double windowHeight);
