// The print preview: the page drawn from the same recording as a printer job, at 3.78 px/mm
// in the page box BxPctrCpy1, turned into the added picture at Send End, its printable area
// into BnryM0 at Preview End, and the main window's pictures restored afterwards.
#pragma once

class Workbench;

// Pixels per millimetre of the preview page (96 dpi).
constexpr double kPreviewPxPerMm = 96 / 25.4;

// The recorded page painted into the page box.
void drawPreviewPage(Workbench& wb);
// The page box hidden (F2 while the preview is drawn).
void hidePreviewPage(Workbench& wb);
// The finished preview in the main window: its left edge where it is centred on the main
// window, its top 0.8 label heights above the program box's top. The added picture is shown
// inside the picture box, so it starts at that box's top at the highest.
void placeFinishedPreview(Workbench& wb);
// Send End in a preview: the footer, the page into memory 6 and shown as the added picture.
void finishPreview(Workbench& wb);
// PrntEndTr: the clean-up after a preview (also run by Cancel and Exit).
void PrntEndTr(Workbench& wb);
