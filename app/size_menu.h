// The window size commands of the Edit menu and the window keys: the six presets (menu:
// guarded; direct keys Ctrl+Shift+F4..F9: not), and the ten size prompts.
#pragma once

class Workbench;

// Preset N from the menu (FrmSzOthrPg) and from its direct key (FrmSzTr).
template <int N>
void presetMenu(Workbench& wb);
template <int N>
void presetKey(Workbench& wb);

// The size prompts, one command each (run under the program guard).
void SzSmall(Workbench& wb);    // Reduced SizeChange
void SzScrMd(Workbench& wb);    // Standard SizeChange (Ctrl+W)
void SzXYRt(Workbench& wb);     // Reduced Standard HeightWidth Ratio (Alt+W)
void SzRtSml(Workbench& wb);    // the text box shares of the five presets
void SzRtStn(Workbench& wb);
void SzRtLrg(Workbench& wb);
void SzRtPctr(Workbench& wb);
void SzRtTxt(Workbench& wb);
void SzVrTPAj(Workbench& wb);   // the bottom allowances of the normal and the maximised presets
void SzMxTPAj(Workbench& wb);
