// Window geometry in twips (15 to a logical pixel): rectangles, the window states and the
// places of the main window's controls, as the layout computes them and the window applies them.
#pragma once
#include <array>
#include <cstddef>

constexpr double kTwipsPerPixel = 15;

struct TwipRect {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool operator==(const TwipRect&) const = default;
};

enum class WindowState { Normal, Minimised, Maximised };

// The controls the layout places, in client coordinates (the area below the menu bar).
enum class Ctl : int {
    TFX, BxPctrF, BxTxD, Lbl1, Lbl2, Lbl3, Lbl4,
    // The status row above the text box, from left to right.
    Lbl5, Lbl6, Lbl7, LSrRrArLmt, Lbl8, Lbl9, LCrMv, LPgMssg, Lbl10, Lbl11, Lbl12,
    BEnd, TInput, TXYZ1, TXYZ2, TXYZ3,
    Count
};
constexpr std::size_t kCtlCount = std::size_t(Ctl::Count);

// The object names of the controls, as the window's widgets carry them.
const char* ctlName(Ctl c);

struct ControlPlaces {
    std::array<TwipRect, kCtlCount> rects{};
    int fontSize = 9;          // FSzFntDX: labels, input boxes and the End button
    bool TXYZ3Hidden = false;  // a screen lower than 8000 twips has no room for the z box
    TwipRect& operator[](Ctl c) { return rects[std::size_t(c)]; }
    const TwipRect& operator[](Ctl c) const { return rects[std::size_t(c)]; }
};
