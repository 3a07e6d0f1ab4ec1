// The size preset entry: window states, the correction by the actual state, the Icon rules
// and the guards of the menu commands; the layout steps are the installed frame layout's.
#include "core/frame_size.h"
#include "core/errors.h"
#include "core/menu_guard.h"
#include "core/prompt_box.h"
#include "core/workbench.h"
#include <algorithm>

namespace {
bool isMaximisedPreset(int preset) { return preset >= 2 && preset <= 4; }

// Marks a layout in progress: the state and resize events it causes are not acted on.
// Steps 2 to 14 for a preset whose window state is in place.
void applyPreset(Workbench& wb, int preset) {
    FMain& f = wb.f;
    IWindow* win = wb.svc.window;
    if (f.TFX->isVisible() && !f.BxTxD->isVisible())
        f.TFX->setFocus();
    // Correction by the state the window is actually in.
    const WindowState state = win ? win->state() : (isMaximisedPreset(preset) ? WindowState::Maximised : WindowState::Normal);
    if (state == WindowState::Normal && isMaximisedPreset(preset))
        preset = f.WndwStBfr05;
    else if (state == WindowState::Maximised && (preset == 0 || preset == 5))
        preset = f.WndwStBfr234;
    if (preset == 1) {
        // Icon: the tool windows go, the window is put near the bottom of the screen and
        // minimised; WndSt is left as it is.
        f.FPrntVsbl = 0;
        f.FDtBsVsbl = 0;
        if (win) {
            for (const char* tool : {"FPrnt", "FSrch", "FDtBs"})
                win->hideToolWindow(QString::fromLatin1(tool));
            if (win->canPlaceWindows() && state == WindowState::Normal) {
                const TwipRect screen = win->availableScreen();
                TwipRect g = win->geometry();
                g.top = screen.top + screen.height - 0.12 * g.height;
                g.left = screen.left + (screen.width - g.width) / 2;
                win->setGeometry(g);
            }
            win->setState(WindowState::Minimised);
        }
        return;
    }
    wb.settings.cur.WndSt = preset;
    if (wb.layOutFrame)
        wb.layOutFrame(wb, preset, false);
}
}  // namespace

int normalPresetToRestore(const Workbench& wb) {
    return wb.settings.cur.WndSt == 5 || wb.f.WndwStBfr05 == 5 ? 5 : 0;
}

int maximisedPresetToRestore(const Workbench& wb) {
    const int st = wb.settings.cur.WndSt;
    return isMaximisedPreset(st) ? st : wb.f.WndwStBfr234;
}

void FrmSz(Workbench& wb, int preset, bool keepState) {
    FMain& f = wb.f;
    if (f.FrmSzBusy)
        return;
    FrameBusy busy(f.FrmSzBusy);
    try {
        preset = std::clamp(preset, 0, 5);
        IWindow* win = wb.svc.window;
        if (!keepState && win) {
            const WindowState now = win->state();
            if (preset == 1) {
                // A maximised window is first made normal: it is laid out as the last normal preset.
                if (now == WindowState::Maximised) {
                    win->setState(WindowState::Normal);
                    applyPreset(wb, normalPresetToRestore(wb));
                }
            } else {
                const WindowState want = isMaximisedPreset(preset) ? WindowState::Maximised : WindowState::Normal;
                if (now != want)
                    win->setState(want);
            }
        }
        applyPreset(wb, preset);
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("FrmSz"));
    }
}

void FrmSzOthrPg(Workbench& wb, int preset) {
    if (!menuGuardPasses(wb, MenuGuard::Halt))
        return;
    FrmSzTr(wb, preset);
}

void FrmSzTr(Workbench& wb, int preset) {
    if (wb.f.TInput.box->isVisible())
        closePrompt(wb);
    FrmSz(wb, preset, false);
}
