// Clearing the picture boxes, showing the added picture's source again, making the cut and
// magnified picture the new source, and adding the added picture into the main picture (F8).
#pragma once

class Workbench;

// "Picture Box   Clear": the main box's picture and drawing, its file name and print
// coordinates.
void PctrBxClr(Workbench& wb);
// "Add Picture Box   Clear": the added picture removed and hidden (state -1); nothing
// while there is none (state 0). The source picture in BxPctrM stays.
void AddPctrBxClr(Workbench& wb);
// "Picture Memory   Clear": both, then the source picture and its names too (state 0).
void PctrMClr(Workbench& wb);
// "Add FileData   ReDisplay": the source picture shown again as loaded; "None FileData"
// without one.
void AddPctrReShw(Workbench& wb);
// "AddPctrBx Change  Record": the added box's image through internal memory 6 becomes the
// new source picture.
void AddPctrChngRc(Workbench& wb);
// "PctrBx Data Display [ AddPctrBx ]": the main box's image through BnryM0 as the added
// picture.
void PctrBxDtShwAdd(Workbench& wb);
// F8: the added picture, with its cut and factor, painted into the main box at its place;
// then the added box is cleared.
void AddPctrAddTr(Workbench& wb);
