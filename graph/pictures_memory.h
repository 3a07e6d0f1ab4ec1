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
// PctrBnryMShwPctrBx: BnryMn shown in the main box when it holds a BMP, JPG or GIF file.
void PctrBnryMShwPctrBx(Workbench& wb, int n);
// The main box's image placed on the clipboard ("PctrBx   Clipboard Copy").
void ClpBGrfRcTr(Workbench& wb);
// The clipboard's picture shown in the main box; nothing happens while the clipboard holds
// text or no picture.
void ClpBGrfShw(Workbench& wb);
