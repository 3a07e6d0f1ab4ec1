// The size prompts: the ten input-prompt modes that change the window size settings (the
// normal sizes, the height-width ratio, the five text box shares, the two bottom allowances),
// each applying its preset at once so that further values can be tried.
#pragma once
#include <QString>

class Workbench;

// Registers the ten modes with the input prompt (done once per workbench; later calls do nothing).
void registerSizePrompts(Workbench& wb);
// Opens the prompt of a mode ("SzSmall", "SzScrMd", "SzXYRt", "SzRtSml", "SzRtStn", "SzRtLrg",
// "SzRtPctr", "SzRtTxt", "SzVrTPAj", "SzMxTPAj") with its current value; the caller runs it
// as a menu command (program guard, StrtINI, busy latch).
void openSizePrompt(Workbench& wb, const QString& mode);
// The value a text entered in a mode's prompt stores (its limits applied); false for a mode
// that is not a size prompt or a text without a number that can be used.
bool sizePromptValue(const QString& mode, const QString& text, double& value);
// The share prompt of the preset in WndSt (Shift+Ctrl+click in TFX), and the allowance prompt
// (Shift+Ctrl+click on Lbl1): the mode, or empty when the preset has none.
QString sharePromptMode(const Workbench& wb);
QString allowancePromptMode(const Workbench& wb);
