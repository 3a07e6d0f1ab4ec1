// Pictures and the binary memories and the clipboard: a box's image recorded into BnryMn
// through a staging bitmap in the run's scratch folder, a memory shown in the main box, and
// the main box's image to and from the clipboard.
#pragma once
#include <QString>

class Workbench;

// The staging file name of source s and memory n: "Pctr1Temp2.BMP".
QString pictureStagingName(int source, int n);
// PctrBnryMRc: the image of source s (1 BxPctrF, 2 BxPctrV, 3 BxPctrM, 4 BxPctrCpy1,
// 5 BxPctrCpy2) into BnryMn (0..7) as a bitmap; BnryMF is the staging file. "None File"
// when the staging file cannot be written. True when recorded.
bool PctrBnryMRc(Workbench& wb, int source, int n);
// BnryMn shown as a picture when it holds a BMP, JPG or GIF file: in the main box
// (PctrBnryMShwPctrBx), as the added picture (PctrBnryMShwAddPctrBx) or in one of the copy
// boxes of printing, which stay silent about an empty memory or another file type.
enum class PictureTarget { Main, Added, Copy1, Copy2 };
void PctrBnryMShw(Workbench& wb, PictureTarget target, int n);
void PctrBnryMShwPctrBx(Workbench& wb, int n);
void PctrBnryMShwAddPctrBx(Workbench& wb, int n);
// A picture file (a staging copy) shown as the added picture: AddPctrFName, BxPctrM and
// BxPctrV, centred; the print preview's copy marked stale. True when shown.
bool showAddedPictureFile(Workbench& wb, const QString& path, const QString& procedure);
// The image of the main box (1) or of the added picture (2) placed on the clipboard.
void ClpBGrfRcTr(Workbench& wb, int box);
void ClpBGrfRcTr(Workbench& wb);
// The clipboard's picture shown in the main box (1) or as the added picture (2); nothing
// happens while the clipboard holds text or no picture.
void ClpBGrfShw(Workbench& wb, int box);
void ClpBGrfShw(Workbench& wb);
