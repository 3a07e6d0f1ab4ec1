// The "Edit(&E)" menu: search and replace, the cursor moves and text tools, the memory
// copies and displays, the window sizes and the settings choices.
#include "app/menu_rows.h"
#include "app/settings_menu.h"
#include "core/workbench.h"
#include "search/search_commands.h"
#include "text/binary_memories.h"
#include "text/text_memories.h"
#include "text/text_menu.h"

namespace {
using G = MenuGuard;
const char* kTxtM0 = "TxtM0 (&T)";
const char* kBnryM0 = "BnryM0 (&B)";
const char* kSize = "WindowSize  (&S)";
const char* kRatio = "SizeRatio( TxtBx : PctrBx ) (&R)";
// Nested submenus are written as a path with "|".
const char* kEditorChoice = "Setting  (&Q)|INIFile Edit (&E)";
const char* kRedrawChoice = "Setting  (&Q)|AutoRecord  for  Picture ReDisplay  (&A)";
}  // namespace

std::vector<MenuItem> editMenuRows() {
    return {
        // Search and replace (search/); F3, F4, Shift+F2, Alt+K and Alt+Y are the window key table's.
        {.id = "SrchChr", .caption = "Characters Search (&F)", .shortcut = "Ctrl+F", .run = CharactersSearch_Click,
         .guard = G::Busy},
        {.id = "SrchRplc", .caption = "Replace (&H)", .shortcut = "Ctrl+H", .run = Replace_Click, .guard = G::Run},
        {.id = "SrchNxt", .caption = "Next Search (&3)                        F3", .run = NextSearch_Click},
        {.id = "SrchCrRplc", .caption = "CursorPosition CharactersReplace (&4)   F4", .run = CursorReplace_Click,
         .guard = G::Run},

        // Cursor moves and text tools (text/).
        {.id = "CrMvJ", .caption = "CursorMove[ChrctrNmbr]  (&J)     Alt+J", .disabledTip = not_yet::editor},
        {.id = "CrMvG", .caption = "CursorMove[RowNmbr]  (&G)        Alt+L", .disabledTip = not_yet::editor},
        {.id = "CrMvP", .caption = "CursorMove[Page] (&A)            Alt+A", .disabledTip = not_yet::editor},
        {.id = "EchRwCmp", .caption = "EachRow Compare[TxtBx, DtTxtBx] (&C)", .shortcut = "Ctrl+L",
         .disabledTip = not_yet::editor},
        {.id = "NxtRwCmp", .caption = "NextRow Compare (&N)             Alt+N", .disabledTip = not_yet::editor},
        {.id = "CRLFPt", .caption = "FixedChrctrNmbr Per NewLine (&L)", .disabledTip = not_yet::editor},
        {.id = "CVSFldMv", .caption = "CVSFile ColumnMove  [ Before , After ]  (&M)", .disabledTip = not_yet::editor},
        {.id = "PrFntVrf", .caption = "FontChange Verify [ #PrFSE  ExecuteAfte ]  (&K)", .disabledTip = not_yet::editor},
        {.id = "TxtEdtr", .caption = "Edit ( Text Editor ) (&E)", .disabledTip = not_yet::editor},

        // The memory copies and displays (text/).
        {.id = "TxtM0Cpy1", .submenu = kTxtM0, .caption = "TxtM1 Copy (&1)", .run = memoryRow<TxtM0Cpy, 1>,
         .guard = G::Program},
        {.id = "TxtM0Cpy2", .submenu = kTxtM0, .caption = "TxtM2 Copy (&2)", .run = memoryRow<TxtM0Cpy, 2>,
         .guard = G::Program},
        {.id = "TxtM0Cpy3", .submenu = kTxtM0, .caption = "TxtM3 Copy (&3)", .run = memoryRow<TxtM0Cpy, 3>,
         .guard = G::Program},
        {.id = "BnryM0Cpy1", .submenu = kBnryM0, .caption = "BnryM1 Copy (&1)", .run = memoryRow<BnryM0Cpy, 1>,
         .guard = G::Program},
        {.id = "BnryM0Cpy2", .submenu = kBnryM0, .caption = "BnryM2 Copy (&2)", .run = memoryRow<BnryM0Cpy, 2>,
         .guard = G::Program},
        {.id = "BnryM0Cpy3", .submenu = kBnryM0, .caption = "BnryM3 Copy (&3)", .run = memoryRow<BnryM0Cpy, 3>,
         .guard = G::Program},
        {.id = "BnryMInShw", .caption = "BinaryMemory(0--3)  InnerDisplay (&I)      Shift+Ctrl+B",
         .run = memoryRow<BnryMShw_Click, 0>, .guard = G::Program},
        {.id = "BnryMOtShw", .caption = "BinaryMemory(0--3)  OuterDisplay(&O)     Shift+Ctrl+O",
         .run = memoryRow<BnryMShw_Click, 1>, .guard = G::Program},

        // The window size presets and prompts (app/); Ctrl+Shift+F4..F9 and Alt+W are the
        // window key table's.
        {.id = "FrmSz5", .submenu = kSize, .caption = "Reduced (&4)", .shortcut = "Ctrl+F4", .disabledTip = not_yet::sizes},
        {.id = "FrmSz0", .submenu = kSize, .caption = "Standard (&5)", .shortcut = "Ctrl+F5", .disabledTip = not_yet::sizes},
        {.id = "FrmSz2", .submenu = kSize, .caption = "Max (&6)", .shortcut = "Ctrl+F6", .disabledTip = not_yet::sizes},
        {.id = "FrmSz3", .submenu = kSize, .caption = "PictureBox Max (&7)", .shortcut = "Ctrl+F7",
         .disabledTip = not_yet::sizes},
        {.id = "FrmSz4", .submenu = kSize, .caption = "TextBox Max (&8)", .shortcut = "Ctrl+F8",
         .disabledTip = not_yet::sizes},
        {.id = "FrmSz1", .submenu = kSize, .caption = "Icon (&9)", .shortcut = "Ctrl+F9", .disabledTip = not_yet::sizes},
        {.id = "SzSmall", .submenu = kSize, .caption = "Reduced SizeChange (&S)", .disabledTip = not_yet::sizes},
        {.id = "SzScrMd", .submenu = kSize, .caption = "Standard SizeChange (&M)", .shortcut = "Ctrl+W",
         .disabledTip = not_yet::sizes},
        {.id = "SzXYRt", .submenu = kSize, .caption = "Reduced Standard HeightWidth Ratio (&R)   Alt+W",
         .disabledTip = not_yet::sizes},
        {.id = "SzRtSml", .submenu = kRatio, .caption = "Reduced (&S)  [ Shift+Ctrl + TxtBx LeftClick]",
         .disabledTip = not_yet::sizes},
        {.id = "SzRtStn", .submenu = kRatio, .caption = "Standard (&0)           [ \" ]", .disabledTip = not_yet::sizes},
        {.id = "SzRtLrg", .submenu = kRatio, .caption = "Max (&L)                 [ \" ]", .disabledTip = not_yet::sizes},
        {.id = "SzRtPctr", .submenu = kRatio, .caption = "PictureBox Max (&P)  [ \" ]", .disabledTip = not_yet::sizes},
        {.id = "SzRtTxt", .submenu = kRatio, .caption = "TextBox Max (&T)     [ \" ]", .disabledTip = not_yet::sizes},
        {.id = "SzVrTPAj", .submenu = kRatio, .caption = "Text+Pichr Size Ajast Variable Window  (&V)",
         .disabledTip = not_yet::sizes},
        {.id = "SzMxTPAj", .submenu = kRatio, .caption = "Text+Pichr Size Ajast Max Window  (&M)",
         .disabledTip = not_yet::sizes},

        // The settings choices (app/settings_menu.h).
        {.id = "INIEdOut", .submenu = kEditorChoice, .caption = "OuterEditor (&0)",
         .run = [](Workbench& wb) { setSettingsEditor(wb, 0); },
         .isChecked = [](const Workbench& wb) { return wb.settings.cur.INIEd == 0; }},
        {.id = "INIEdTxt", .submenu = kEditorChoice, .caption = "TextBox (&1)",
         .run = [](Workbench& wb) { setSettingsEditor(wb, 1); },
         .isChecked = [](const Workbench& wb) { return wb.settings.cur.INIEd != 0; }},
        {.id = "PctrROff", .submenu = kRedrawChoice, .caption = "OFF (&0)",
         .run = [](Workbench& wb) { setPictureRedraw(wb, 0); },
         .isChecked = [](const Workbench& wb) { return wb.settings.cur.PctrR == 0; }},
        {.id = "PctrROn", .submenu = kRedrawChoice, .caption = "ON   (&1)",
         .run = [](Workbench& wb) { setPictureRedraw(wb, 1); },
         .isChecked = [](const Workbench& wb) { return wb.settings.cur.PctrR != 0; }},
    };
}
