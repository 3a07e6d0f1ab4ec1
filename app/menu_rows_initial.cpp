// The "InitialSetting(&I)" menu: the settings displays, the initialisations, the memory
// clears and the settings file's record and edit.
#include "app/menu_rows.h"
#include "app/settings_menu.h"
#include "comm/serial_menu.h"
#include "core/settings_apply.h"
#include "interp/run.h"

namespace {
using G = MenuGuard;
}

std::vector<MenuItem> initialMenuRows() {
    return {
        // The settings (app/settings_menu.h, core/settings_apply.h).
        {.id = "SetShwPctr", .caption = "Current Set  Display (PctrBx) (&V)", .shortcut = "Shift+F11",
         .run = SetShwPctr, .guard = G::Halt},
        {.id = "SetShwDtTxt", .caption = "Current Set  Display (DtTxtBx) (&D)", .shortcut = "Shift+F12",
         .run = SetShwDtTxt, .guard = G::Halt},
        {.id = "TxtBxINI", .caption = "TextBox  Initialize (&X)", .run = TxtBxINI, .guard = G::Busy},
        // The same command as Graph's "PictureBox  Initialize"; Alt+F8 is the window key table's.
        {.id = "PctrBxINI", .caption = "PictureBox  Initialize (&G)   Alt+F8", .run = PctrINI, .guard = G::Busy},
        // Program Initialize carries the run guard itself (interp/run.h).
        {.id = "PrgrmINI", .caption = "Program Initialize (&P)", .run = PrgrmINI},
        {.id = "CmmINI", .caption = "RS-232C  Initialize (&C)", .run = CmmINI_Click},
        {.id = "INIFNew", .caption = "Initialize on INIFile  (&N)", .shortcut = "Ctrl+N", .run = INIFNew,
         .guard = G::Run},
        {.id = "TxtMClr", .caption = "TextMemory   (   TxtM 0--3 )     Clear  (&T)", .run = TxtMClear,
         .guard = G::Busy},
        {.id = "BnryMClr", .caption = "BinaryMemory ( BnryM 0--3 )     Clear  (&B)", .run = BnryMClear,
         .guard = G::Busy},
        {.id = "INIFRc", .caption = "Current Set   INIFile Record (&R)", .run = INIFRc, .guard = G::Program},
        {.id = "INIFEd", .caption = "INIFile  Edit (&I)", .shortcut = "Ctrl+I", .run = INIFEd, .guard = G::Program},
    };
}
