// The "Graph(&G)" menu: the position display and the coordinate input, the demonstration
// graphs and colours, and the picture boxes' files, memories, clipboard and clears.
#include "app/menu_rows.h"
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "graph/graph_menu.h"
#include "graph/pictures_clear.h"
#include "graph/pictures_commands.h"
#include "graph/pictures_file.h"
#include "graph/pictures_memory.h"
#include "graph/position_display.h"

namespace {
using G = MenuGuard;
// Turns the graph and picture commands into menu rows. Functions that already take just the
// workbench are named directly; those that also need a box or memory number go through the small
// templates below, which fix the numbers at compile time. Box 1 is the main picture box and box 2
// the added one throughout. The submenu constants keep the paths of related rows identical.
const char* kCoord = "Coordinate Input   ON (&I)";
// The rows with this path are not neighbours: the line drawing row stands among the plots, and the
// two move quantity rows end the list. Sharing the constant keeps their path the same despite the
// distance.
const char* kSetting = "Setting  (&Q)";
// Six rows share this path, three for each box. The caption digits run from 1 to 6 but the
// memories from 1 to 3 twice, so "AddPctrBx   BnryM2 (&5)" passes memory 2, not 5.
const char* kMemRec = "Picture Memory  Record (&R)";
// The main box's row names ClpBGrfRcTr directly, which selects the form taking the workbench
// alone. The added box's row goes through boxRow and so selects the form with a box number, here
// 2.
const char* kClipRec = "ClipBoard Picture   Record (&K)";
// Follows the same pattern as the record rows: ClpBGrfShw directly for the main box, and
// boxRow<ClpBGrfShw, 2> for the added box.
const char* kClipShw = "ClipBoard Picture   Display  (&V)";

// A picture command of the main box (box 1) or the added box (box 2).
template <void (*F)(Workbench&, int), int Box>
void boxRow(Workbench& wb) {
    // Both the function and the box are template arguments, so each pair becomes a separate
    // function with the signature a row needs and nothing to capture. For example,
    // boxRow<savePictureWithDialog, 2> calls savePictureWithDialog(wb, 2). F must return void and
    // take exactly a workbench and an int.
    F(wb, Box);
}
// The main box's picture into BnryMn.
template <int N>
void mainBoxToMemory(Workbench& wb) {
    // PctrBnryMRc takes two numbers after the workbench, which boxRow cannot supply. The box comes
    // first and the memory second: mainBoxToMemory<3> passes 1, 3. Reversing them would still
    // compile, and mainBoxToMemory<1> would hide the mistake because both numbers are 1.
    PctrBnryMRc(wb, 1, N);
}
// The added box's picture into BnryMn.
template <int N>
void addedBoxToMemory(Workbench& wb) {
    // The fixed 2 is the box and N the memory, so addedBoxToMemory<1> passes 2, 1. That is the
    // reverse of what mainBoxToMemory<2> passes, which shows how much the argument order matters.
    PctrBnryMRc(wb, 2, N);
}
}  // namespace

// Gives the caller its own new vector on each call. Building it touches no picture and needs no
// workbench, which reaches a command only when its row is run.
std::vector<MenuItem> graphMenuRows() {
    // Most rows carry the Program guard. The exceptions are the Sinx and Cosx plots, the
    // background colour and the line drawing, which set none, and PctrINI, which uses Busy. The
    // added box and the main box have separate open functions but share savePictureWithDialog,
    // where the number decides: Shift+F6 saves box 2 and Shift+F8 saves box 1. Keys such as Alt+F5
    // that stand in a caption without a shortcut field are display text here.
    return {
        // The position display, the coordinate input and the plots (graph/); Alt+F10..F12
        // and Alt+Shift+L are the window key table's.
        {.id = "GrfPtON", .caption = "Position   Display ON (&P)   PctrBx Shift+Click", .run = GrfPtON,
         .guard = G::Program},
        {.id = "GrfPtOFF", .caption = "Position   Display OFF (&E)  PctrBx Shift+Click", .run = GrfPtOFF,
         .guard = G::Program},
        {.id = "GrfXYSet", .submenu = kCoord, .caption = "  XY Coordinate  (&2)  Alt+F11", .run = GrfXYSet,
         .guard = G::Program},
        {.id = "GrfXYZSet", .submenu = kCoord, .caption = "XYZ Coordinate  (&3)  Alt+F12", .run = GrfXYZSet,
         .guard = G::Program},
        {.id = "GrfPtTxtOFF", .caption = "Coordinate Input   OFF (&X)  Alt+F10", .run = GrfPtTxtOFF, .guard = G::Program},
        {.id = "Grf1Shw", .caption = "Sinx  (&1)", .run = Grf1Shw},
        {.id = "Grf2Shw", .caption = "Cosx (&2)", .run = Grf2Shw},
        {.id = "PctrBkColor", .caption = "Background Colla ,   XY Aaxis  Colla (&B)", .run = PctrBkColor_Click},
        {.id = "PctrLn", .submenu = kSetting, .caption = "Graph DrawingLine       (&L)  Alt+Shift+L", .run = GrfDrawLine},

        // The picture boxes (graph/pictures_*.h); Alt+F5, Alt+F9 and Alt+Shift+C/M/V/X are
        // the window key table's.
        {.id = "AddPctrOpn", .caption = "File Display [ AddPctrBx ] (&O)", .shortcut = "Shift+F5",
         .run = openAddedPictureWithDialog, .guard = G::Program},
        {.id = "PctrOpn", .caption = "File Display [ PctrBx ] (&7)", .shortcut = "Shift+F7", .run = openPictureWithDialog,
         .guard = G::Program},
        {.id = "AddPctrSv", .caption = "Picture Save [ AddPctrBx ] (&S)", .shortcut = "Shift+F6",
         .run = boxRow<savePictureWithDialog, 2>, .guard = G::Program},
        {.id = "PctrSv", .caption = "Picture Save [ PctrBx ] (&8)", .shortcut = "Shift+F8",
         .run = boxRow<savePictureWithDialog, 1>, .guard = G::Program},
        {.id = "PctrMRc1", .submenu = kMemRec, .caption = "PctrBx   BnryM1 (&1)", .run = mainBoxToMemory<1>,
         .guard = G::Program},
        {.id = "PctrMRc2", .submenu = kMemRec, .caption = "PctrBx   BnryM2 (&2)", .run = mainBoxToMemory<2>,
         .guard = G::Program},
        {.id = "PctrMRc3", .submenu = kMemRec, .caption = "PctrBx   BnryM3 (&3)", .run = mainBoxToMemory<3>,
         .guard = G::Program},
        {.id = "AddPctrMRc1", .submenu = kMemRec, .caption = "AddPctrBx   BnryM1 (&4)",
         .run = addedBoxToMemory<1>, .guard = G::Program},
        {.id = "AddPctrMRc2", .submenu = kMemRec, .caption = "AddPctrBx   BnryM2 (&5)",
         .run = addedBoxToMemory<2>, .guard = G::Program},
        {.id = "AddPctrMRc3", .submenu = kMemRec, .caption = "AddPctrBx   BnryM3 (&6)",
         .run = addedBoxToMemory<3>, .guard = G::Program},
        {.id = "PctrDtAddShw", .caption = "PctrBx Data Display [ AddPctrBx ]  (&Q)",
         .run = PctrBxDtShwAdd, .guard = G::Program},
        {.id = "MAddPctrShw", .caption = "MemoryData Display [ AddPctrBx ]  (&M)",
         .run = MAddPctrShwPrompt, .guard = G::Program},
        {.id = "MPctrShw", .caption = "MemoryData Display [ PctrBx ]  (&N)",
         .run = MPctrShwPrompt, .guard = G::Program},
        {.id = "AddPctrChngRc", .caption = "AddPctrBx Change  Record (&X)", .run = AddPctrChngRc, .guard = G::Program},
        {.id = "AddPctrAdd", .caption = "AddPctrBxData Add [ PctrBx ] (&A)", .shortcut = "F8",
         .run = AddPctrAddTr, .guard = G::Program},
        {.id = "PctrFnt", .caption = "Font ,  Type ,  Size (&F)", .run = PctrFont_Click, .guard = G::Program},
        {.id = "PctrFnClr", .caption = "Font Collar (&C)", .run = PctrFntColor_Click, .guard = G::Program},
        {.id = "ClpBGrfRc1", .submenu = kClipRec, .caption = "PctrBx (&1)", .run = ClpBGrfRcTr, .guard = G::Program},
        {.id = "ClpBGrfRc2", .submenu = kClipRec, .caption = "AddPctrBx (&2)",
         .run = boxRow<ClpBGrfRcTr, 2>, .guard = G::Program},
        {.id = "ClpBGrfShw1", .submenu = kClipShw, .caption = "PctrBx (&1)", .run = ClpBGrfShw, .guard = G::Program},
        {.id = "ClpBGrfShw2", .submenu = kClipShw, .caption = "AddPctrBx (&2)",
         .run = boxRow<ClpBGrfShw, 2>, .guard = G::Program},
        {.id = "AddPctrReShw", .caption = "Add FileData   ReDisplay (&3)             Alt+F5",
         .run = AddPctrReShw, .guard = G::Program},
        {.id = "AddPctrClr", .caption = "Add Picture Box   Clear (&0)", .shortcut = "Shift+F9",
         .run = AddPctrBxClr, .guard = G::Program},
        {.id = "PctrClr", .caption = "Picture Box   Clear (&Z)", .shortcut = "F9",
         .run = PctrBxClr, .guard = G::Program},
        {.id = "PctrMClr", .caption = "Picture Memory   Clear (&D)                Alt+F9",
         .run = PctrMClr, .guard = G::Program},
        // The same command as InitialSetting's "PictureBox  Initialize".
        {.id = "PctrBxINIGrf", .caption = "PictureBox  Initialize (&G)   Alt+F8", .run = PctrINI, .guard = G::Busy},
        {.id = "AddPctrShwEx", .caption = "Picture UpDownLeftRight Cut  (&P)   Alt+Shift+C",
         .run = PctrCutPrompt, .guard = G::Program},
        {.id = "AddPctrX", .caption = "HighPixel Picture ReducedMagnify (&X)   Alt+Shift+X",
         .run = PctrMagnifyPrompt, .guard = G::Program},
        {.id = "AddPctrMvDf", .submenu = kSetting, .caption = "Picture MoveQuantity  (&M)   Alt+Shift+M",
         .run = PctrMvDfPrompt, .guard = G::Program},
        {.id = "PntrMvDf", .submenu = kSetting, .caption = "Pointer MoveQuantity    (&V) Alt+Shift+V",
         .run = PntrMvDfPrompt, .guard = G::Program},
    };
}
