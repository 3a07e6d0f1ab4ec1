// The main window's layout arithmetic: label metrics, the width table of the normal presets,
// the height clamp, the share minimum, the bottom allowance and the placement of every control.
#include "app/window_layout.h"
#include "core/settings.h"
#include <algorithm>
#include <cmath>

namespace {
// Nothing leaves the layout beyond what a window system can take: 32767 pixels either way.
constexpr double kMaxTwips = 32767 * kTwipsPerPixel;

// A NaN compares false with both limits, so std::clamp would hand it through; it is replaced
// before the two helpers below clamp.
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
double length(double v) { return std::clamp(finiteOr(v, 0), 0.0, kMaxTwips); }
double coordinate(double v) { return std::clamp(finiteOr(v, 0), -kMaxTwips, kMaxTwips); }

// Each part is limited separately, so the right or bottom edge of a result can still lie beyond
// the limit.
TwipRect bounded(const TwipRect& r) {
    return TwipRect{coordinate(r.left), coordinate(r.top), length(r.width), length(r.height)};
}

// Design widths of the status row, in label width units, from left to right.
struct RowSlot {
    Ctl ctl;
    double width;
};
// Array order is placement order. The widths add up to 26 label width units.
constexpr RowSlot kStatusRow[] = {
    {Ctl::Lbl5, 2.5},  {Ctl::Lbl6, 2.5},  {Ctl::Lbl7, 2.5},    {Ctl::LSrRrArLmt, 2.5},
    {Ctl::Lbl8, 2.5},  {Ctl::Lbl9, 3.0},  {Ctl::LCrMv, 3.5},   {Ctl::LPgMssg, 2.5},
    {Ctl::Lbl10, 1.5}, {Ctl::Lbl11, 1.5}, {Ctl::Lbl12, 1.5},
};
constexpr double kBEndWidth = 3.5;    // label width units
constexpr double kCoordWidth = 4.0;   // each coordinate box, label width units
}  // namespace

// A field added to SizeSettings must be copied here too, or the layout keeps seeing its default.
SizeSettings sizeSettingsOf(const SettingValues& v) {
    SizeSettings s;
    s.ScrMd = v.ScrMd;
    s.SmlSz = v.SmlSz;
    s.WndXY = v.WndXY;
    s.TPSz0 = v.TPSz0;
    s.TPSzS = v.TPSzS;
    s.TPSzL = v.TPSzL;
    s.TPSzP = v.TPSzP;
    s.TPSzT = v.TPSzT;
    s.TPVSA = v.TPVSA;
    s.TPMSA = v.TPMSA;
    return s;
}

// Height and width pick their bands independently. A 20000 x 12000 screen gives LblH 0.018 * 12000
// = 216, font size 10 and LblW 0.0155 * 20000 = 310.
LabelMetrics layoutLabelMetrics(double W, double H) {
    LabelMetrics m;
    if (H < 10500) {
        m.LblH = 0.02 * H;
        m.FSzFntDX = 9;
    } else if (H > 15000) {
        m.LblH = 0.0158 * H;
        m.FSzFntDX = 12;
    } else {
        m.LblH = 0.018 * H;
        m.FSzFntDX = 10;
    }
    m.BEndH = 1.1 * m.LblH;
    m.LblW = W < 15000 ? 0.02 * W : W > 18000 ? 0.0155 * W : 0.018 * W;
    return m;
}

LabelMetrics startUpLabelMetrics(double W, double H) {
    LabelMetrics m = layoutLabelMetrics(W, H);
    if (H > 15000) {
        m.LblH = 0.0155 * H;
        m.FSzFntDX = 11;
    }
    // Computed after the large-screen override, so the button follows the final label height.
    m.BEndH = 1.25 * m.LblH;
    return m;
}

// The whole part of ScrMd picks the base width and its fraction the share of it: 2.7 gives 12000 *
// 0.7 = 8400, while 0.55 takes 0.55 of the screen. Preset 5 puts SmlSz in place of the fraction. A
// negative whole part or one above 5 falls back to the screen width.
double normalWindowWidth(int preset, const SizeSettings& s, double screenW) {
    const double scrMd = finiteOr(s.ScrMd, 0.55);
    const double whole = std::floor(scrMd);
    const bool reduced = preset == 5;
    const double f = reduced ? finiteOr(s.SmlSz, 0.4) : scrMd - whole;
    if (whole == 0)
        return screenW * (reduced ? f : scrMd);
    if (whole == 1) return 9600 * f;
    if (whole == 2) return 12000 * f;
    if (whole == 3) return 15360 * f;
    if (whole == 4) return 19200 * f;
    if (whole == 5) return 24000 * f;
    return screenW * (reduced ? f : 0.7);
}

// The lower the window, the larger the floor: 0.3 below r 0.3, 0.2 up to 0.35, 0.15 up to and
// including 0.4, none above. A NaN share passes through; layOutWindow replaces it later.
double minimumShare(double share, double r) {
    if (r >= 0.35 && r <= 0.4)
        return std::max(share, 0.15);
    if (r < 0.3)
        return std::max(share, 0.3);
    if (r < 0.35)
        return std::max(share, 0.2);
    return share;
}

LayoutResult layOutWindow(const LayoutInput& in) {
    LayoutResult out;
    const bool normal = in.preset == 0 || in.preset == 5;
    const double W = length(in.screen.width), H = length(in.screen.height);
    out.ScrnH = H;
    // Label metrics follow the screen width they were made for.
    out.metrics = in.metrics;
    out.ScrnW = in.ScrnW;
    // Metrics passed in, such as the start-up ones, survive while the width matches exactly; a
    // change of height alone does not rebuild them. Default metrics have LblH 0 and are rebuilt.
    if (in.ScrnW != W || in.metrics.LblH <= 0) {
        out.metrics = layoutLabelMetrics(W, H);
        out.ScrnW = W;
        out.metricsRebuilt = true;
    }
    const double L = out.metrics.LblH, LW = out.metrics.LblW;
    const SizeSettings& s = in.sizes;

    // The window: a normal preset computes its size and is centred; otherwise the window keeps its size.
    if (normal && !in.inPlace) {
        // On a 20000 x 12000 screen, ScrMd 0.55 and WndXY 0.75 give 11000 x 8250, placed 4500 from
        // the left and 1875 from the top.
        out.FMainW = std::round(std::clamp(finiteOr(normalWindowWidth(in.preset, s, W), 0.7 * W), 0.0, W));
        const double xy = finiteOr(s.WndXY, 0.75);
        out.FMainH = std::round(std::clamp(out.FMainW * xy, 0.25 * H, 0.97 * H));
        out.window = TwipRect{in.screen.left + (W - out.FMainW) / 2, in.screen.top + (H - out.FMainH) / 2,
                              out.FMainW, out.FMainH};
        out.resizeWindow = true;
    } else {
        out.window = in.window;
    }
    // Bounded before winW and clientH are taken from it, so all later arithmetic starts from
    // finite sizes.
    out.window = bounded(out.window);
    const double winW = out.window.width;
    const double clientH = length(out.window.height - length(in.menuBarH));

    // Heights: the text box and the picture box share what the label rows leave.
    const double userAllowance = normal ? s.TPVSA : s.TPMSA;
    out.allowance = std::isfinite(userAllowance) && userAllowance != 15 ? userAllowance : kAutoAllowance;
    // The rows and gaps below take 3.5 L in all: 1.2 above the text box, 1.2 between the boxes,
    // 0.1 and the Lbl3 row. The automatic 3.6 therefore leaves 0.1 L free at the bottom.
    out.TFXPctrH = length(clientH - out.allowance * L);
    // With no screen height the ratio becomes 1, which avoids the division and leaves the shares
    // without a minimum.
    const double r = H > 0 ? out.window.height / H : 1;
    out.TPSz0D = minimumShare(s.TPSz0, r);
    out.TPSzSD = minimumShare(s.TPSzS, r);
    switch (in.preset) {
    case 0: out.share = out.TPSz0D; break;
    case 5: out.share = out.TPSzSD; break;
    case 2: out.share = s.TPSzL; break;
    case 3: out.share = s.TPSzP; break;
    default: out.share = s.TPSzT; break;
    }
    // Keeps 1 - share from going negative, so neither box gets a negative height.
    out.share = std::clamp(finiteOr(out.share, 0.4), 0.0, 1.0);

    ControlPlaces& p = out.places;
    p.fontSize = out.metrics.FSzFntDX;
    p.TXYZ3Hidden = H < 8000;
    // Vertical placement.
    TwipRect& tfx = p[Ctl::TFX];
    tfx.top = 1.2 * L;
    tfx.height = out.TFXPctrH * out.share;
    const double lbl1Top = tfx.bottom() + 0.1 * L;
    TwipRect& pic = p[Ctl::BxPctrF];
    pic.top = lbl1Top + 1.1 * L;
    pic.height = out.TFXPctrH * (1 - out.share);
    const double lbl3Top = pic.bottom() + 0.1 * L;

    // Horizontal placement.
    tfx.width = length(winW - kWidthFactor * LW);
    // The box sits left of centre: with LW 310 and winW 11000 it is 10628 wide, with 139.5 free on
    // the left and 232.5 on the right.
    tfx.left = (winW - tfx.width) / 2 - kOffsetFactor * LW;
    pic.left = tfx.left;
    pic.width = tfx.width;
    const double half = tfx.width / 2;
    // Lbl1 and Lbl3 end exactly at winW / 2, so this offset is the gap between Lbl1 and Lbl2.
    const double lbl2Left = winW / 2 + kOffsetFactor * LW;
    p[Ctl::Lbl1] = TwipRect{tfx.left + kOffsetFactor * LW, lbl1Top, half, L};
    p[Ctl::Lbl2] = TwipRect{lbl2Left, lbl1Top, half, L};
    p[Ctl::Lbl3] = TwipRect{tfx.left + kOffsetFactor * LW, lbl3Top, half, L};
    p[Ctl::Lbl4] = TwipRect{lbl2Left + kOffsetFactor * LW, lbl3Top, half, L};
    TwipRect& end = p[Ctl::BEnd];
    end.width = kBEndWidth * LW;
    end.height = out.metrics.BEndH;
    end.top = 0;
    end.left = tfx.right() - end.width - kOffsetFactor * LW;

    // The status row keeps its design widths from Lbl5 on, narrowed to end before the End button.
    const double rowLeft = tfx.left + kOffsetFactor * LW;
    double designed = 0;
    for (const RowSlot& slot : kStatusRow)
        designed += slot.width * LW;
    const double room = std::max(0.0, end.left - kOffsetFactor * LW - rowLeft);
    // The row shrinks but is never stretched. With LW 310 it needs 8060; a window 7000 wide has
    // room for 5403.5, so each slot is scaled by about 0.67.
    const double scale = designed > room && designed > 0 ? room / designed : 1;
    double x = rowLeft;
    for (const RowSlot& slot : kStatusRow) {
        const double w = slot.width * LW * scale;
        p[slot.ctl] = TwipRect{x, 0, w, L};
        x += w;
    }

    // Attached controls.
    p[Ctl::BxTxD] = pic;
    // Ends 0.2 L above Lbl1, which is 0.1 L above the lower edge of the text box, so the prompt
    // lies over that box.
    p[Ctl::TInput] = TwipRect{tfx.left + 0.2 * L, lbl1Top - L - 0.2 * L, length(in.TInputW), L};
    const double coordW = kCoordWidth * LW;
    const double coordTop = lbl1Top - L - 0.2 * L;
    // Placed from right to left: each box takes its position from the left edge of the one before,
    // so this order matters.
    p[Ctl::TXYZ3] = TwipRect{pic.right() - coordW - 1.5 * LW, coordTop, coordW, L};
    p[Ctl::TXYZ2] = TwipRect{p[Ctl::TXYZ3].left - coordW, coordTop, coordW, L};
    p[Ctl::TXYZ1] = TwipRect{p[Ctl::TXYZ2].left - coordW, coordTop, coordW, L};
    // Done last, because the placements above are derived from one another's unrounded, unbounded
    // values.
    for (TwipRect& rect : p.rects)
        rect = bounded(rect);

    // Unlike the control places, these are screen coordinates, hence the window's own left and
    // bottom. The tool window ends 1.5 L above the main window's lower edge.
    auto toolPlace = [&](double w, double h) {
        if (w <= 0 || h <= 0)
            return TwipRect{};
        return bounded(TwipRect{out.window.left + (winW - w) / 2, out.window.bottom() - h - 1.5 * L, w, h});
    };
    out.FSrch = toolPlace(in.FSrchW, in.FSrchH);
    out.FPrnt = toolPlace(in.FPrntW, in.FPrntH);
    return out;
}
