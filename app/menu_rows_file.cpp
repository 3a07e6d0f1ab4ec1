// The "File(&F)" menu: text files and the recent-file list, the memories' files, printing,
// the database window, the inner media player and the end of the program.
#include "app/menu_rows.h"
#include "app/recent_files_load.h"
#include "app/shut_down.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include "print/print_commands.h"
#include "media/media_commands.h"
#include "text/recent_files.h"
#include "text/text_box_commands.h"
#include "text/text_files.h"
#include "text/text_tools.h"
#include "text/text_menu.h"

namespace {
using G = MenuGuard;
// Lists the menu's commands as rows of data, with the submenu paths kept in constants so that rows
// of one group carry the same text. The memory commands share one handler per operation, and
// memoryRow fixes the memory number at compile time, turning a two-argument function into one that
// needs just the workbench. This path has rows for memories 1 to 3 and none for 0, unlike the
// three memory submenus after it.
const char* kTxtMOpn = "TextFile MemoryRecord (&T)";
// Four rows use this path, for memories 0 to 3. The digit in the caption equals the template
// argument, so "BnryM2 (&2)" calls BnryFOpn_Click(wb, 2).
const char* kBnryMOpn = "BinaryFile MemoryRecord (&B)";
// Saving covers memory 0 as well, so this path has four rows where the matching open path has
// three. The row captioned "TxtM  (&1)" shows no number in its name but passes 1.
const char* kTxtMSv = "TextMemory  Save  (&K)";
// The handlers differ from the open rows by a few letters, BnryFSv_Click against BnryFOpn_Click,
// and both take the same arguments. Swapping them would compile and turn a save into an open.
const char* kBnryMSv = "BinaryMemory  Save (&R)";
// Of the four rows under this path, the file selection carries the Program guard, while play,
// pause and stop have none. Their Shift+Ctrl keys are caption text, since no row here sets a
// shortcut.
const char* kMedia = "*.WAV, *.WMA, *.AVI(~XP)        (&M)";
}  // namespace

// Returns a newly built vector that belongs to the caller. Nothing is opened, saved or printed at
// this point; the rows merely hold the functions to call later.
std::vector<MenuItem> fileMenuRows() {
    // The guard is chosen row by row, so a new row should not copy its neighbour's blindly:
    // opening a text file uses Run, clearing the text box uses Busy, the text and memory saves use
    // Program, and the printing, database and End rows set none. A row with a shortcut field, such
    // as F5 or Ctrl+P, defines its key here; a key that appears in the caption alone is defined
    // elsewhere.
    return {
        // Text files and the recent-file list (text/).
        {.id = "TxtFOpn", .caption = "TextFile Display [TxFDr]  (&O)", .shortcut = "F5", .run = TxtFOpnTx_Click,
         .guard = G::Run},
        {.id = "TxtFSvNm", .caption = "Text Save (Name) (&A)", .run = TxtFSv_Click, .guard = G::Program},
        {.id = "TxtFSvOw", .caption = "Text Save (Ovrwrt) (&S)", .run = TxtFSvOvrwrt_Click, .guard = G::Program},
        {.id = "FPthLst", .caption = "FilePath List TxtBx Display        (&D)  Shift+Ctr+L", .run = FPthLst_Click},
        {.id = "PrvsFileINI", .caption = "InitializeFile FileList (&I)", .run = PrvsFile, .guard = G::Program},
        {.id = "PrvsFileDlt", .caption = "FileList Delete (&Z)", .run = SprtFl_Click, .guard = G::Program},

        // The memories' files and the program box (text/text_menu.h, text/text_box_commands.h).
        {.id = "TxtFMOpn1", .submenu = kTxtMOpn, .caption = "TxtM1 (&1)", .run = memoryRow<TxtFMOpn_Click, 1>,
         .guard = G::Program},
        {.id = "TxtFMOpn2", .submenu = kTxtMOpn, .caption = "TxtM2 (&2)", .run = memoryRow<TxtFMOpn_Click, 2>,
         .guard = G::Program},
        {.id = "TxtFMOpn3", .submenu = kTxtMOpn, .caption = "TxtM3 (&3)", .run = memoryRow<TxtFMOpn_Click, 3>,
         .guard = G::Program},
        {.id = "BnryFOpn0", .submenu = kBnryMOpn, .caption = "BnryM0 (&0)", .run = memoryRow<BnryFOpn_Click, 0>,
         .guard = G::Program},
        {.id = "BnryFOpn1", .submenu = kBnryMOpn, .caption = "BnryM1 (&1)", .run = memoryRow<BnryFOpn_Click, 1>,
         .guard = G::Program},
        {.id = "BnryFOpn2", .submenu = kBnryMOpn, .caption = "BnryM2 (&2)", .run = memoryRow<BnryFOpn_Click, 2>,
         .guard = G::Program},
        {.id = "BnryFOpn3", .submenu = kBnryMOpn, .caption = "BnryM3 (&3)", .run = memoryRow<BnryFOpn_Click, 3>,
         .guard = G::Program},
        {.id = "TxtFMSv0", .submenu = kTxtMSv, .caption = "TxtM0 (&0)", .run = memoryRow<TxtFMSv_Click, 0>,
         .guard = G::Program},
        {.id = "TxtFMSv1", .submenu = kTxtMSv, .caption = "TxtM  (&1)", .run = memoryRow<TxtFMSv_Click, 1>,
         .guard = G::Program},
        {.id = "TxtFMSv2", .submenu = kTxtMSv, .caption = "TxtM2 (&2)", .run = memoryRow<TxtFMSv_Click, 2>,
         .guard = G::Program},
        {.id = "TxtFMSv3", .submenu = kTxtMSv, .caption = "TxtM3 (&3)", .run = memoryRow<TxtFMSv_Click, 3>,
         .guard = G::Program},
        {.id = "BnryFSv0", .submenu = kBnryMSv, .caption = "BnryM0 (&0)", .run = memoryRow<BnryFSv_Click, 0>,
         .guard = G::Program},
        {.id = "BnryFSv1", .submenu = kBnryMSv, .caption = "BnryM1 (&1)", .run = memoryRow<BnryFSv_Click, 1>,
         .guard = G::Program},
        {.id = "BnryFSv2", .submenu = kBnryMSv, .caption = "BnryM2 (&2)", .run = memoryRow<BnryFSv_Click, 2>,
         .guard = G::Program},
        {.id = "BnryFSv3", .submenu = kBnryMSv, .caption = "BnryM3 (&3)", .run = memoryRow<BnryFSv_Click, 3>,
         .guard = G::Program},
        {.id = "TxtBxClr", .caption = "TextBox Clear (&C)", .run = TxtBxClr_Click, .guard = G::Busy},

        // Printing (print/); Alt+F2 is the window key table's.
        {.id = "PrntTrSt", .caption = "Print (&P)", .shortcut = "Ctrl+P", .run = PrntTrSt},
        {.id = "PrntReShw", .caption = "PrintWindow ReDisplay (&V)    ( F2  or  Alt+F2 )", .run = PrntReShw},

        // The database window (db/); Ctrl+F2 is the window key table's.
        {.id = "DataBase", .caption = "DataBase (&D)", .shortcut = "Ctrl+D", .run = FDtBsOpen},
        {.id = "DataBaseReShow", .caption = "DataBase Window ReDisplay (&B)    ( Ctrl+F2 )", .run = FDtBsReShow},

        // The inner media player (media/); its keys are the window key table's.
        {.id = "MdFSlct", .submenu = kMedia, .caption = "FileSelect ( BnryM0 Record )  (&F)  Shift+Ctrl+F",
         .run = MCIFlOpn_Click, .guard = G::Program},
        {.id = "MdPlay", .submenu = kMedia, .caption = "Play( InnerMediaPlayer ) (&S)  Shift+Ctrl+S",
         .run = MCIPlay_Click},
        {.id = "MdPause", .submenu = kMedia, .caption = "Pause( WAV , WMA , AVI )    (&P)  Shift+Ctrl+P",
         .run = MCIPs_Click},
        {.id = "MdStop", .submenu = kMedia, .caption = "Stop                                 (&E)  Shift+Ctrl+E",
         .run = MCIStp_Click},

        // The end of the program; Alt+F4 is the window key table's.
        {.id = "End", .caption = "End(&X)", .run = End_Click},   // also the button "End"
    };
}
