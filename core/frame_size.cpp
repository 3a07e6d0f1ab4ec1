// The size preset entry.
#include "core/frame_size.h"
#include "core/workbench.h"
#include <algorithm>

void FrmSz(Workbench& wb, int preset, bool keepState) {
    preset = std::clamp(preset, 0, 5);
    wb.settings.cur.WndSt = preset;
    if (wb.svc.window)
        wb.svc.window->applySizePreset(preset, keepState);
}
