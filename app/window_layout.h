// The main window's layout as plain arithmetic: from the screen's available geometry, the
// menu-bar height, the size settings and the preset to the window size and every control's
// rectangle, all in twips. No window is touched here (app/frame_layout.h applies the result).
#pragma once
#include "ui/window_geometry.h"

struct SettingValues;

// The size settings the layout reads (current values).
struct SizeSettings {
    double ScrMd = 0.55, SmlSz = 0.4, WndXY = 0.75;
    double TPSz0 = 0.4, TPSzS = 0.4, TPSzL = 0.4, TPSzP = 0.15, TPSzT = 0.85;
    double TPVSA = 15, TPMSA = 15;   // bottom allowances in label heights; 15: automatic
};
SizeSettings sizeSettingsOf(const SettingValues& values);

// Label metrics: label height and width unit, the font size of the labels, boxes and the
// End button, and the End button's height.
struct LabelMetrics {
    double LblH = 0, LblW = 0;
    int FSzFntDX = 9;
    double BEndH = 0;
    bool operator==(const LabelMetrics&) const = default;
};
// The layout's rule (from the screen width W and height H in twips).
LabelMetrics layoutLabelMetrics(double screenW, double screenH);
// The start-up rule: a little smaller labels on large screens and a taller End button.
LabelMetrics startUpLabelMetrics(double screenW, double screenH);

// The automatic bottom allowance, in label heights: the Lbl3 row ends inside the client area.
constexpr double kAutoAllowance = 3.6;
// Width and offset factors of the horizontal placement, in label width units.
constexpr double kWidthFactor = 1.2;
constexpr double kOffsetFactor = 0.15;

struct LayoutInput {
    int preset = 0;                 // 0 Standard, 2 Max, 3 PictureBox Max, 4 TextBox Max, 5 Reduced
    TwipRect screen;                // available geometry of the window's screen
    double menuBarH = 0;            // height of the menu bar above the client area
    SizeSettings sizes;
    // Lay out in place: the window keeps `window`'s size (a maximised window, or a resize by
    // the user or a tiling manager). Otherwise a normal preset computes and centres its size.
    bool inPlace = false;
    TwipRect window;                // the window without its frame, menu bar included
    // The label metrics in effect and the screen width they were made for; other widths
    // rebuild them with the layout's rule.
    double ScrnW = 0;
    LabelMetrics metrics;
    double TInputW = 585;           // width of the input prompt
    // Tool windows placed at the main window's bottom centre (0 x 0: not there).
    double FSrchW = 0, FSrchH = 0, FPrntW = 0, FPrntH = 0;
};

struct LayoutResult {
    double ScrnW = 0, ScrnH = 0;
    LabelMetrics metrics;
    bool metricsRebuilt = false;
    double FMainW = 0, FMainH = 0;  // computed size of the normal presets (0 when maximised)
    TwipRect window;                // the window without frame, in screen twips
    bool resizeWindow = false;      // the window is to be given `window`
    double TFXTp = 0;               // client coordinates: the menu bar lies outside
    double allowance = 0;           // bottom allowance in label heights
    double TFXPctrH = 0;            // height shared by the text box and the picture box
    double TPSz0D = 0, TPSzSD = 0;  // shares of Standard and Reduced after the minimum rule
    double share = 0;               // the text box share used
    ControlPlaces places;
    TwipRect FSrch, FPrnt;          // screen places of the tool windows (top-left and size)
};

// Width of a normal preset's window before the clamp to the screen.
double normalWindowWidth(int preset, const SizeSettings& s, double screenW);
// The text box share after the minimum rule of the normal presets (r: window height / screen height).
double minimumShare(double share, double r);

LayoutResult layOutWindow(const LayoutInput& in);
