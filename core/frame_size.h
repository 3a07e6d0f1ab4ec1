// FrmSz: the one entry for the window size presets (0 Standard, 1 Icon, 2 Max, 3 PictureBox
// Max, 4 TextBox Max, 5 Reduced): the window state, the correction by the actual state, the
// Icon rules and the preset in WndSt; the layout itself comes from the installed frame layout
// (app/frame_layout.h). Also the entries of the menu commands and the direct keys.
#pragma once
#include "ui/window_geometry.h"

class Workbench;

// keepState false: the window is first put into the preset's state; true: the state was
// changed by the user and is left alone. Never re-entered; pumps no events.
void FrmSz(Workbench& wb, int preset, bool keepState = false);
// The preset menu commands: refused while a run is active and not held by its own code
// ("Program End or HLT(Code)   Need" in Lbl2 and Lbl4), and while another command is busy.
void FrmSzOthrPg(Workbench& wb, int preset);
// The direct keys Ctrl+Shift+F4..F9: without the guards; a shown input prompt is closed first.
void FrmSzTr(Workbench& wb, int preset);
// The normal preset the window returns to (Reduced or Standard), and the maximised one.
int normalPresetToRestore(const Workbench& wb);
int maximisedPresetToRestore(const Workbench& wb);

// Marks a layout in progress: the state and resize events it causes are not acted on.
class FrameBusy {
public:
    explicit FrameBusy(bool& busy) : busy_(busy) { busy_ = true; }
    ~FrameBusy() { busy_ = false; }
    FrameBusy(const FrameBusy&) = delete;
    FrameBusy& operator=(const FrameBusy&) = delete;

private:
    bool& busy_;
};
