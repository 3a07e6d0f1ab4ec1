// The "Text(&T)" menu: the program box's file, font and colours, its exchanges with the
// clipboard and the text memories, and the data text box.
#include "app/menu_rows.h"
#include "core/workbench.h"
#include "text/data_text_box.h"
#include "text/text_box_commands.h"
#include "text/text_files.h"
#include "text/text_look.h"
#include "text/text_memories.h"
#include "text/text_menu.h"

namespace {
using G = MenuGuard;
// Submenu of the three MRcTxt rows, which run under the Program guard.
const char* kRecord = "Memory  Text( TxBx )   Record (&M)";
// Submenu of the three MAddDtTxt rows. These set no guard, unlike the MRcTxt rows with the same
// memory numbers.
const char* kAppend = "Memory   Text( DtTxBx )  Postscript (&A)";
}  // namespace

// A run function receives the Workbench and nothing else, so the memory number travels as a
// template argument: memoryRow<MRcTxt, 2> is a function of its own for memory 2. The guard is
// chosen row by row: PgFOpn and TxtChng use Run, several others Program, and the font and colour
// rows keep the default None.
std::vector<MenuItem> textMenuRows() {
    // MenuItem keeps bare pointers to its texts, so they must outlive the table; string literals
    // and the constants above do. Where a key is named in the caption alone, as Alt+X is for
    // TxtChng, findMenuItemByShortcut does not find the row, since it reads the shortcut member.
    return {
        // Text files, font and colours of the program box (text/).
        {.id = "PgFOpn", .caption = "TextFile Display [PrgDr]  (&O)", .shortcut = "F7", .run = TxtFOpnPg_Click,
         .guard = G::Run},
        {.id = "TxtFSv", .caption = "Text S (&S)", .shortcut = "F6", .run = TxtFSv_Click, .guard = G::Program},
        {.id = "TxtFnt", .caption = "Font ,  Type ,  Size (&F)", .run = TFnt_Click},
        {.id = "TxtFnClr", .caption = "Font Collar (&C)", .run = TFClr_Click},
        {.id = "TxtBkClr", .caption = "Background Collar (&B)", .run = TBClr_Click},

        // The program box, the memories and the data text box (text/).
        {.id = "TxBxClpbrdCpy", .caption = "ClipBoard   TxBx AllPage   Record (&P)", .run = TxtBxClpbCpy,
         .guard = G::Program},
        {.id = "MRcTxt1", .submenu = kRecord, .caption = "TxtM1 (&1)", .run = memoryRow<MRcTxt, 1>, .guard = G::Program},
        {.id = "MRcTxt2", .submenu = kRecord, .caption = "TxtM2 (&2)", .run = memoryRow<MRcTxt, 2>, .guard = G::Program},
        {.id = "MRcTxt3", .submenu = kRecord, .caption = "TxtM3 (&3)", .run = memoryRow<MRcTxt, 3>, .guard = G::Program},
        {.id = "MAddDtTxt1", .submenu = kAppend, .caption = "TxtM1 (&1)", .run = memoryRow<MAddDtTxt, 1>},
        {.id = "MAddDtTxt2", .submenu = kAppend, .caption = "TxtM2 (&2)", .run = memoryRow<MAddDtTxt, 2>},
        {.id = "MAddDtTxt3", .submenu = kAppend, .caption = "TxtM3 (&3)", .run = memoryRow<MAddDtTxt, 3>},
        {.id = "ClpbrdTxBxCpy", .caption = "TextBox   ClipBoard Data   Record (&B)", .run = ClpbTxtBxCpy_Click,
         .guard = G::Program},
        {.id = "MTxtShw", .caption = "TextBox Memory(0--3) Display  (&T)", .shortcut = "Ctrl+T", .run = MTxtShw_Click,
         .guard = G::Program},
        {.id = "MDTxtShw", .caption = "DtTxBx  Memory(0--3) Display  (&D)", .run = MDTxtShw_Click, .guard = G::Program},
        {.id = "TxtChng", .caption = "Text Change ( DtTxBx , TxtBx ) (&X)    Alt+X", .run = TxtChng, .guard = G::Run},
        {.id = "DtTxBxShw", .caption = "DtTxBx Display (&V)  (Alt+D) ", .run = [](Workbench& wb) { DtTxBxShow(wb, true); }},
        {.id = "DtTxBxNShw", .caption = "DtTxBx NonDisplay (&P)  (Alt+D)",
         .run = [](Workbench& wb) { DtTxBxShow(wb, false); }},
        {.id = "DtTxBxClr", .caption = "DtTxBx Clear (&Z)   DtTxBx  Shift+Ctrl+Click", .run = clearDataText},
    };
}
