// The window size commands: presets from the menu and the direct keys, and the size prompts.
#include "app/size_menu.h"
#include "core/frame_size.h"
#include "core/size_prompts.h"
#include <QString>

// Menu and key commands for the window size are thin forwards to the frame size and prompt code,
// which does the work. The preset number is a template argument, so each preset is a plain
// function taking just the workbench.
template <int N>
void presetMenu(Workbench& wb) {
    FrmSzOthrPg(wb, N);
}
template <int N>
void presetKey(Workbench& wb) {
    FrmSzTr(wb, N);
}
// The template bodies are in this source file, so other sources can link only to the numbers
// instantiated here, 0 to 5; a new preset needs a line in both groups.
template void presetMenu<0>(Workbench&);
template void presetMenu<1>(Workbench&);
template void presetMenu<2>(Workbench&);
template void presetMenu<3>(Workbench&);
template void presetMenu<4>(Workbench&);
template void presetMenu<5>(Workbench&);
template void presetKey<0>(Workbench&);
template void presetKey<1>(Workbench&);
template void presetKey<2>(Workbench&);
template void presetKey<3>(Workbench&);
template void presetKey<4>(Workbench&);
template void presetKey<5>(Workbench&);

// The string selects the prompt, so a misspelt one would still compile.
void SzSmall(Workbench& wb) { openSizePrompt(wb, QStringLiteral("SzSmall")); }
void SzScrMd(Workbench& wb) { openSizePrompt(wb, QStringLiteral("SzScrMd")); }
void SzXYRt(Workbench& wb) { openSizePrompt(wb, QStringLiteral("SzXYRt")); }
void SzRtSml(Workbench& wb) { openSizePrompt(wb, QStringLiteral("SzRtSml")); }
void SzRtStn(Workbench& wb) { openSizePrompt(wb, QStringLiteral("SzRtStn")); }
void SzRtLrg(Workbench& wb) { openSizePrompt(wb, QStringLiteral("SzRtLrg")); }
void SzRtPctr(Workbench& wb) { openSizePrompt(wb, QStringLiteral("SzRtPctr")); }
void SzRtTxt(Workbench& wb) { openSizePrompt(wb, QStringLiteral("SzRtTxt")); }
void SzVrTPAj(Workbench& wb) { openSizePrompt(wb, QStringLiteral("SzVrTPAj")); }
void SzMxTPAj(Workbench& wb) { openSizePrompt(wb, QStringLiteral("SzMxTPAj")); }
