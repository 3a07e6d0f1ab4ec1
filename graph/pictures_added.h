// The added picture: opened into BxPctrM (its source) and BxPctrV (its view over the main
// box), centred, moved by whole pixels, cut and magnified by rebuilding BxPctrV from the
// source, and the step quantities of the picture and of the mouse pointer.
#pragma once
#include "graph/pictures_geometry.h"
#include <QImage>
#include <QString>

class Workbench;

// AddPctrOpnTr: path into BxPctrM and BxPctrV, shown centred over the main box; the file's
// bytes into BnryM0 within memoryLimit. Messages as for the main box. True when shown.
bool AddPctrOpnTr(Workbench& wb, const QString& path, double memoryLimit = 209715200);
// A picture given as the added picture (a memory, the clipboard): into BxPctrM and BxPctrV.
void loadAddedPicture(Workbench& wb, const QImage& image);
// The user units of BxPctrV, BxPctrM and the two copy boxes, switched together: twips
// (PctrBxSclMd1, every picture operation here) or millimetres (PctrBxSclMd6, printing).
// The boxes keep sizing themselves to their pictures in both.
void PctrBxSclMd1(Workbench& wb);
void PctrBxSclMd6(Workbench& wb);
// AddPctrBxVsbl: centred, shown as loaded (state 1), described; factor 1, no cut.
void AddPctrBxVsbl(Workbench& wb);
// BxPctrV's placement over the main box from PctrVLft, PctrVTp and BxPctrVVsbl (shown from
// state 1 on); every change of them ends here.
void placeAddedBox(Workbench& wb);
// AddPctrCntrMv: only centred over the main box, the position remembered.
void AddPctrCntrMv(Workbench& wb);
// PctrTrV mode 1: the added box moved by (dx, dy) pixels. The box never leaves the main
// box by more than its own size, so a held key keeps the position finite.
void moveAddedPicture(Workbench& wb, double dx, double dy);
// Alt+arrows: left and up by PctrMvDfMs, right and down by PctrMvDfPs.
enum class MoveKey { Left, Right, Up, Down };
void moveAddedPictureKey(Workbench& wb, MoveKey key);

// The cut (four magnitudes, twips) and the factor from the prompt, with their state change
// and rebuild. "AddPicture   None Display" without an added picture.
void cutAddedPicture(Workbench& wb, const PictureCut& cut);
void magnifyAddedPicture(Workbench& wb, double k);
// PctrTrV with the state as mode: BxPctrV rebuilt from BxPctrM; "Extent Over" changes
// nothing. True when rebuilt.
bool rebuildAddedPicture(Workbench& wb);

// The source rectangle (twips) of src painted stretched, nearest neighbour, over a new
// picture of widthTwips x heightTwips.
QImage stretchedPicture(const QImage& src, const PictureRebuild& geometry);

// PctrMvDfTr and PntrMvDfTr.
void PctrMvDfTr(Workbench& wb, double d);
void PntrMvDfTr(Workbench& wb, double d);
