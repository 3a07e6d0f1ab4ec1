// The Graph menu's picture commands that ask first: the open dialog of the added picture,
// the prompts of the cut, the factor, the two move quantities and the memory displays, the
// picture font and colour dialogs.
#pragma once
#include <QString>

class Workbench;

// The prompt modes of the pictures ("AddPctrShwEx", "AddPctrX", "AddPctrMvDf", "PntrMvDf",
// "MPctrShw", "MAddPctrShw"); registering again does nothing new.
void registerPicturePrompts(Workbench& wb);
// The texts typed into them, as Enter hands them over.
void enterPictureCut(Workbench& wb, const QString& text);
void enterPictureFactor(Workbench& wb, const QString& text);
// The memory number of "MPctrShw" and "MAddPctrShw": its magnitude, rounded; above 3 it
// counts as 3, and 4 (the display staging copy) shows nothing: -1.
int pictureMemoryNumber(Workbench& wb, const QString& text);

// "Picture UpDownLeftRight Cut", "HighPixel Picture ReducedMagnify", "Picture MoveQuantity",
// "Pointer MoveQuantity", "MemoryData Display [ PctrBx ]" and "[ AddPctrBx ]".
void PctrCutPrompt(Workbench& wb);
void PctrMagnifyPrompt(Workbench& wb);
void PctrMvDfPrompt(Workbench& wb);
void PntrMvDfPrompt(Workbench& wb);
void MPctrShwPrompt(Workbench& wb);
void MAddPctrShwPrompt(Workbench& wb);

// "File Display [ AddPctrBx ]": the open dialog, then AddPctrOpnTr.
void openAddedPictureWithDialog(Workbench& wb);

// "Font ,  Type ,  Size" and "Font Collar": the picture font and colour put on BxPctrF.
// A cancelled dialog ends the command silently (StopSw 32755).
void PctrFont_Click(Workbench& wb);
void PctrFntColor_Click(Workbench& wb);
// The status of the picture font: "  PFnSz=12  PFClr=FF0000".
QString pictureFontText(const Workbench& wb);
