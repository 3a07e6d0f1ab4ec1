// FrmSz's layout steps on the workbench and the window's state and resize events.
#include "app/frame_layout.h"
#include "app/window_layout.h"
#include "core/errors.h"
#include "core/frame_size.h"
#include "core/size_prompts.h"
#include "interp/control_registry.h"
#include "core/workbench.h"
#include "graph/graph_frame.h"
#include "graph/pictures_clear.h"
#include "graph/pictures_install.h"

namespace {
// Presets 2 to 4 belong to a maximised window, 0 and 5 to a normal one; layOutFrame turns 1 away.
bool isMaximisedPreset(int preset) { return preset >= 2 && preset <= 4; }

// The kept values are the input of the next layOutFrame, which passes them on as ScrnW and
// metrics.
void keepMetrics(FMain& f, const LayoutResult& r) {
    f.ScrnW = r.ScrnW;
    f.ScrnH = r.ScrnH;
    f.LblH = r.metrics.LblH;
    f.LblW = r.metrics.LblW;
    f.FSzFntDX = r.metrics.FSzFntDX;
    f.BEndH = r.metrics.BEndH;
}

// "S0".."S5": the program switches the window to a preset.
void layoutWord(Workbench& wb, const QString& word) { FrmSz(wb, word.at(1).unicode() - u'0', false); }
}  // namespace

void installFrameLayout(Workbench& wb) {
    wb.layOutFrame = &layOutFrame;
    registerSizePrompts(wb);
    // layoutWord reads the preset from the second character, "S3" giving 3, so these words must
    // keep a single digit.
    for (int i = 0; i <= 5; ++i)
        registerControlWord(QStringLiteral("S%1").arg(i), &layoutWord);
}

void applyStartUpLabelMetrics(Workbench& wb) {
    if (!wb.svc.window)
        return;
    const TwipRect screen = wb.svc.window->availableScreen();
    const LabelMetrics m = startUpLabelMetrics(screen.width, screen.height);
    FMain& f = wb.f;
    f.ScrnW = screen.width;
    f.ScrnH = screen.height;
    f.LblH = m.LblH;
    f.LblW = m.LblW;
    f.FSzFntDX = m.FSzFntDX;
    f.BEndH = m.BEndH;
}

// Gathers the measurements into a LayoutInput, lets layOutWindow compute the result, then applies
// it: metrics, window size, controls, tool windows. Without a window service, or for preset 1 or
// one out of range, nothing changes.
void layOutFrame(Workbench& wb, int preset, bool inPlace) {
    IWindow* win = wb.svc.window;
    if (!win || preset == 1 || preset < 0 || preset > 5)
        return;
    FMain& f = wb.f;
    LayoutInput in;
    in.preset = preset;
    in.screen = win->availableScreen();
    in.menuBarH = win->menuBarHeight();
    in.sizes = sizeSettingsOf(wb.settings.cur);
    in.inPlace = inPlace;
    in.window = win->geometry();
    in.ScrnW = f.ScrnW;
    in.metrics = LabelMetrics{f.LblH, f.LblW, f.FSzFntDX, f.BEndH};
    // A prompt without a width yet counts as 585 wide.
    in.TInputW = f.TInput.width > 0 ? f.TInput.width : 585;
    const TwipRect search = win->toolWindow(QStringLiteral("FSrch"));
    const TwipRect print = win->toolWindow(QStringLiteral("FPrnt"));
    in.FSrchW = search.width;
    in.FSrchH = search.height;
    in.FPrntW = print.width;
    in.FPrntH = print.height;
    const LayoutResult r = layOutWindow(in);

    keepMetrics(f, r);
    f.TFXTp = r.TFXTp;
    f.TFXPctrH = r.TFXPctrH;
    // Each window state remembers its own last preset; frameResized falls back on these two fields
    // when WndSt does not fit the state.
    if (isMaximisedPreset(preset)) {
        f.WndwStBfr234 = int16_t(preset);
    } else {
        f.WndwStBfr05 = int16_t(preset);
        f.TPSz0D = r.TPSz0D;
        f.TPSzSD = r.TPSzSD;
        if (r.resizeWindow) {
            f.FMainW = r.FMainW;
            f.FMainH = r.FMainH;
            win->setGeometry(r.window);
        }
    }
    f.places = r.places;
    win->placeControls(r.places);
    if (win->canPlaceWindows()) {
        // A width of 0 in the result means the tool window is not to be moved.
        if (r.FSrch.width > 0)
            win->moveToolWindow(QStringLiteral("FSrch"), r.FSrch.left, r.FSrch.top);
        if (r.FPrnt.width > 0)
            win->moveToolWindow(QStringLiteral("FPrnt"), r.FPrnt.left, r.FPrnt.top);
    }
    ++f.layouts;
    if (inPlace)
        return;   // a resize moves the controls and changes nothing else

    // The input prompt comes back in its new place; the coordinate boxes as the input asks.
    if (!f.TInput.TInputSw.isEmpty())
        f.TInput.box->setVisible(true);
    if (r.places.TXYZ3Hidden)
        f.TXYZ[3].setVisible(false);
    // Any value but 0 shows boxes 1 and 2, and 3 adds the third, unless the layout has just hidden
    // it for want of a place.
    if (f.GrfPSwTxt != 0) {
        f.TXYZ[1].setVisible(true);
        f.TXYZ[2].setVisible(true);
        if (f.GrfPSwTxt == 3 && !r.places.TXYZ3Hidden)
            f.TXYZ[3].setVisible(true);
    }
    // The picture box starts again in its print scale; a position display is switched off.
    f.BxPctrF.setScale(0, 0, 4000, 2000);
    if (f.GrfPtSw != 0) {
        PctrSclPrntMd(wb, 0);
        f.Lbl[2].clear();
        f.Lbl[3].clear();
    }
    f.Lbl[4].clear();
}

// Events that arrive while FrmSzBusy is set are dropped, so a layout under way is not entered
// again.
void frameStateChanged(Workbench& wb, WindowState state) {
    FMain& f = wb.f;
    if (f.FrmSzBusy)
        return;
    try {
        switch (state) {
        case WindowState::Minimised:
            f.FPrntVsbl = 0;
            if (IWindow* win = wb.svc.window) {
                win->hideToolWindow(QStringLiteral("FSrch"));
                win->hideToolWindow(QStringLiteral("FPrnt"));
            }
            break;
        case WindowState::Normal:
            FrmSz(wb, normalPresetToRestore(wb), true);
            break;
        case WindowState::Maximised:
            FrmSz(wb, maximisedPresetToRestore(wb), true);
            // Comes after FrmSz, so the picture is centred in the maximised layout.
            centreCommandLinePicture(wb);
            break;
        }
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("FMain_Resize"));
    }
}

void frameResized(Workbench& wb) {
    FMain& f = wb.f;
    IWindow* win = wb.svc.window;
    // A minimised window keeps its last layout, and before installFrameLayout there is none to
    // apply.
    if (f.FrmSzBusy || !win || !wb.layOutFrame || win->state() == WindowState::Minimised)
        return;
    // Takes the flag tested above, so resize and state events raised by the layout itself return
    // at once.
    FrameBusy busy(f.FrmSzBusy);
    try {
        int preset = wb.settings.cur.WndSt;
        const bool maximised = win->state() == WindowState::Maximised;
        // WndSt may not match the real state. With WndSt 0, a maximised window and WndwStBfr234 at
        // 3, preset 3 is laid out; with WndSt 3 and a normal window, WndwStBfr05 decides. WndSt
        // itself is not changed here.
        if (maximised && !isMaximisedPreset(preset))
            preset = f.WndwStBfr234;
        else if (!maximised && preset != 0 && preset != 5)
            preset = f.WndwStBfr05;
        wb.layOutFrame(wb, preset, true);
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("FMain_Resize"));
    }
}
