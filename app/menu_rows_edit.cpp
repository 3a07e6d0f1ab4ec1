// The "Edit(&E)" menu: search and replace, the cursor moves and text tools, the memory
// copies and displays, the window sizes and the settings choices.
#include "app/menu_rows.h"
#include "app/settings_menu.h"
#include "app/size_menu.h"
#include "core/workbench.h"
#include "search/search_commands.h"
#include "text/binary_memories.h"
#include "text/cursor_moves.h"
#include "text/outer_editor.h"
#include "text/text_look.h"
#include "text/text_tools.h"
#include "text/text_memories.h"
#include "text/text_menu.h"

namespace {
using G = MenuGuard;
// Describes the menu as a list of rows, each tying an id, a caption and an optional submenu path
// to a function that takes the workbench. The constants hold the submenu paths, and rows that
// share a constant carry exactly the same path. Commands that need a number get it at compile time
// through a template such as memoryRow or presetMenu, or from a small lambda. The four settings
// rows also carry a test that reads the current setting, so their check marks follow the workbench
// and not the row.
const char* kTxtM0 = "TxtM0 (&T)";
// Three copy rows share this path, and the digit in each caption is also the template argument:
// "BnryM2 Copy (&2)" calls BnryM0Cpy(wb, 2). Keep caption, id and argument in step, because the
// compiler cannot notice a mismatch.
const char* kBnryM0 = "BnryM0 (&B)";
// Nine rows share this path: six presets without a guard, then three size commands guarded by
// Program. The preset number is not the digit of the key: Ctrl+F4 runs presetMenu<5>, Ctrl+F5 runs
// presetMenu<0> and Ctrl+F9 runs presetMenu<1>. Work from the template argument, not from the
// caption, when changing a preset.
const char* kSize = "WindowSize  (&S)";
// Seven rows share this path, each with its own command and the Program guard. None of them sets a
// shortcut; the bracketed mouse gesture in the captions is text for the user and binds nothing by
// itself.
const char* kRatio = "SizeRatio( TxtBx : PctrBx ) (&R)";
// Nested submenus are written as a path with "|".
const char* kEditorChoice = "Setting  (&Q)|INIFile Edit (&E)";
// The part before the "|" has to stay identical to the one in kEditorChoice, both spaces included,
// for the two choices to name the same parent submenu. These literals are constant-initialized, so
// the paths are already set even if the rows are requested while other static objects are still
// being constructed.
const char* kRedrawChoice = "Setting  (&Q)|AutoRecord  for  Picture ReDisplay  (&A)";
}  // namespace

// Creates the whole list anew on each call and hands it over by value. The lambdas capture nothing
// and the templates are ordinary functions, so a row stays usable without this list or any other
// object except the workbench passed to it.
std::vector<MenuItem> editMenuRows() {
    // Fields must be named in the order MenuItem declares them, as C++ requires of designated
    // initializers. The two BnryMShw_Click rows reuse memoryRow, but their number selects the
    // display, 0 for inner and 1 for outer, not a memory. In each settings pair one test is "== 0"
    // and the other "!= 0", so exactly one row is checked whatever the value: an INIEd of 2 would
    // check TextBox, just as 1 does. The tests get a const workbench; the change itself goes
    // through setSettingsEditor or setPictureRedraw.
    return {
        // Search and replace (search/); F3, F4, Shift+F2, Alt+K and Alt+Y are the window key table's.
        {.id = "SrchChr", .caption = "Characters Search (&F)", .shortcut = "Ctrl+F", .run = CharactersSearch_Click,
         .guard = G::Busy},
        {.id = "SrchRplc", .caption = "Replace (&H)", .shortcut = "Ctrl+H", .run = Replace_Click, .guard = G::Run},
        {.id = "SrchNxt", .caption = "Next Search (&3)                        F3", .run = NextSearch_Click},
        {.id = "SrchCrRplc", .caption = "CursorPosition CharactersReplace (&4)   F4", .run = CursorReplace_Click,
         .guard = G::Run},

        // Cursor moves and text tools (text/).
        {.id = "CrMvJ", .caption = "CursorMove[ChrctrNmbr]  (&J)     Alt+J", .run = CrsrMvJ_Click},
        {.id = "CrMvG", .caption = "CursorMove[RowNmbr]  (&G)        Alt+L", .run = CrsrMvG_Click},
        {.id = "CrMvP", .caption = "CursorMove[Page] (&A)            Alt+A", .run = CrsrMvP_Click},
        {.id = "EchRwCmp", .caption = "EachRow Compare[TxtBx, DtTxtBx] (&C)", .shortcut = "Ctrl+L",
         .run = CmprsnTr_Click, .guard = G::Run},
        {.id = "NxtRwCmp", .caption = "NextRow Compare (&N)             Alt+N", .run = NextCmprsn_Click, .guard = G::Run},
        {.id = "CRLFPt", .caption = "FixedChrctrNmbr Per NewLine (&L)", .run = InptCRLFPt_Click},
        {.id = "CVSFldMv", .caption = "CVSFile ColumnMove  [ Before , After ]  (&M)", .run = CVSFldMv_Click,
         .guard = G::Run},
        {.id = "PrFntVrf", .caption = "FontChange Verify [ #PrFSE  ExecuteAfte ]  (&K)", .run = FntChngVrfy_Click},
        {.id = "TxtEdtr", .caption = "Edit ( Text Editor ) (&E)", .run = EDIT_Click, .guard = G::Program},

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
        {.id = "FrmSz5", .submenu = kSize, .caption = "Reduced (&4)", .shortcut = "Ctrl+F4", .run = presetMenu<5>},
        {.id = "FrmSz0", .submenu = kSize, .caption = "Standard (&5)", .shortcut = "Ctrl+F5", .run = presetMenu<0>},
        {.id = "FrmSz2", .submenu = kSize, .caption = "Max (&6)", .shortcut = "Ctrl+F6", .run = presetMenu<2>},
        {.id = "FrmSz3", .submenu = kSize, .caption = "PictureBox Max (&7)", .shortcut = "Ctrl+F7",
         .run = presetMenu<3>},
        {.id = "FrmSz4", .submenu = kSize, .caption = "TextBox Max (&8)", .shortcut = "Ctrl+F8", .run = presetMenu<4>},
        {.id = "FrmSz1", .submenu = kSize, .caption = "Icon (&9)", .shortcut = "Ctrl+F9", .run = presetMenu<1>},
        {.id = "SzSmall", .submenu = kSize, .caption = "Reduced SizeChange (&S)", .run = SzSmall, .guard = G::Program},
        {.id = "SzScrMd", .submenu = kSize, .caption = "Standard SizeChange (&M)", .shortcut = "Ctrl+W",
         .run = SzScrMd, .guard = G::Program},
        {.id = "SzXYRt", .submenu = kSize, .caption = "Reduced Standard HeightWidth Ratio (&R)   Alt+W",
         .run = SzXYRt, .guard = G::Program},
        {.id = "SzRtSml", .submenu = kRatio, .caption = "Reduced (&S)  [ Shift+Ctrl + TxtBx LeftClick]",
         .run = SzRtSml, .guard = G::Program},
        {.id = "SzRtStn", .submenu = kRatio, .caption = "Standard (&0)           [ \" ]",
         .run = SzRtStn, .guard = G::Program},
        {.id = "SzRtLrg", .submenu = kRatio, .caption = "Max (&L)                 [ \" ]",
         .run = SzRtLrg, .guard = G::Program},
        {.id = "SzRtPctr", .submenu = kRatio, .caption = "PictureBox Max (&P)  [ \" ]",
         .run = SzRtPctr, .guard = G::Program},
        {.id = "SzRtTxt", .submenu = kRatio, .caption = "TextBox Max (&T)     [ \" ]",
         .run = SzRtTxt, .guard = G::Program},
        {.id = "SzVrTPAj", .submenu = kRatio, .caption = "Text+Pichr Size Ajast Variable Window  (&V)",
         .run = SzVrTPAj, .guard = G::Program},
        {.id = "SzMxTPAj", .submenu = kRatio, .caption = "Text+Pichr Size Ajast Max Window  (&M)",
         .run = SzMxTPAj, .guard = G::Program},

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
