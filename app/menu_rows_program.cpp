// The "Program(&P)" menu: the two starts, the stops, where a run starts and where its cursor
// goes, the result on the clipboard and the data record.
#include "app/key_dispatch.h"
#include "app/menu_rows.h"
#include "core/workbench.h"
#include "interp/data_record.h"
#include "interp/run.h"
#include "interp/timers.h"

namespace {
using G = MenuGuard;
// These four captions are held once so that the rows of one submenu carry the same text. A
// difference in a single character between two rows would give them different submenu values.
const char* kStart = "Start Position (&S)  Ctrl+S";
const char* kHlt = "HLT Time   Cursor Position (&H)";
const char* kEnd = "End Time   Cursor Position (&E)";
const char* kClip = "Calculation Result   ClipBoard (&R)";

// Runs behind the F12 row. The engine is reached through the callable wb.QmxStDll, which is tested
// on each call, so a Workbench without one still has a working menu row.
void startEngine(Workbench& wb) {
    if (wb.QmxStDll) {
        wb.QmxStDll(wb);
        return;
    }
    // The row has a run function and no disabledTip, so runMenuItem does not stop it. The answer
    // for an absent engine therefore has to come from here, as a message in Lbl[2].
    wb.f.Lbl[2].setText(QStringLiteral("Calculation Start [DLL]   not available in this build"));
}

// PgOfTr is called while PgON is non-zero; with PgON at 0 the item does nothing.
void programOff(Workbench& wb) {
    if (wb.f.PgON != 0)
        PgOfTr(wb);
}
}  // namespace

// No row here sets a guard, so runMenuItem passes MenuGuard::None for all of them. In the radio
// rows the number handed to the setter and the number compared in isChecked must stay equal:
// PgCrsrStON sets 1 and is checked when cur.PgStP is 1. A value that no row compares with leaves
// its submenu without a mark, for instance HltCr at 2.
std::vector<MenuItem> programMenuRows() {
    // Designated initialisers must follow the member order of MenuItem (id, submenu, caption,
    // shortcut, run, guard, isChecked), or the row does not compile. The lambdas capture nothing
    // because run and isChecked are plain function pointers, so the number of each choice is
    // written inside its lambda.
    return {
        // The runs (interp/run.h, host/).
        {.id = "QmxStVB", .caption = "Calculation Start   [VB] (&V)", .shortcut = "F11", .run = QmxStVB},
        {.id = "QmxStDll", .caption = "Calculation Start   [DLL] (&D)", .shortcut = "F12", .run = startEngine},
        {.id = "PgOff", .caption = "Program Off (&O)", .run = programOff},
        // The stop keys as menu items (app/key_dispatch.cpp binds the keys themselves).
        {.id = "PgHltKey", .caption = "Program HLT   (Esc)", .run = escKey},
        {.id = "PgOffKey", .caption = "Program Stop   (Shift+Ctrl+Alt)", .run = stopRunKey},
        {.id = "PgEmrgStop", .caption = "Emergency Stop   (Ctrl+Alt+Space)", .run = emergencyStop},
        {.id = "AllTmrOFF", .caption = "All Timer OFF   (Alt+Shift+Z)", .run = allTimersOff},

        // Where a run starts and where the cursor goes (interp/run.h).
        {.id = "PgCrsrStOFF", .submenu = kStart, .caption = "Text First Position (&0)",
         .run = [](Workbench& wb) { setStartPosition(wb, 0); },
         .isChecked = [](const Workbench& wb) { return wb.settings.cur.PgStP == 0; }},
        {.id = "PgCrsrStON", .submenu = kStart, .caption = "Cursor Position (&1)",
         .run = [](Workbench& wb) { setStartPosition(wb, 1); },
         .isChecked = [](const Workbench& wb) { return wb.settings.cur.PgStP == 1; }},
        {.id = "PgCrsrStTgl", .submenu = kStart, .caption = "Switch (&S)", .shortcut = "Ctrl+S",
         .run = toggleStartPosition},
        {.id = "HltCrsrNCntrl", .submenu = kHlt, .caption = "No Control (&0)",
         .run = [](Workbench& wb) { setHltCursor(wb, 0); },
         .isChecked = [](const Workbench& wb) { return wb.settings.cur.HltCr == 0; }},
        {.id = "HltCrsrHltPt", .submenu = kHlt, .caption = "HLT Position (&1)",
         .run = [](Workbench& wb) { setHltCursor(wb, 1); },
         .isChecked = [](const Workbench& wb) { return wb.settings.cur.HltCr == 1; }},
        {.id = "EndCrsrNCntrl", .submenu = kEnd, .caption = "No Control (&0)",
         .run = [](Workbench& wb) { setEndCursor(wb, 0); },
         .isChecked = [](const Workbench& wb) { return wb.settings.cur.EndCr == 0; }},
        {.id = "EndCrsrStPt", .submenu = kEnd, .caption = "Start Position (&1)",
         .run = [](Workbench& wb) { setEndCursor(wb, 1); },
         .isChecked = [](const Workbench& wb) { return wb.settings.cur.EndCr == 1; }},
        {.id = "EndCrsrEndPt", .submenu = kEnd, .caption = "End Position (&2)",
         .run = [](Workbench& wb) { setEndCursor(wb, 2); },
         .isChecked = [](const Workbench& wb) { return wb.settings.cur.EndCr == 2; }},
        {.id = "QmxClpBRcN", .submenu = kClip, .caption = "No Record (&0)",
         .run = [](Workbench& wb) { setResultToClipboard(wb, 0); },
         .isChecked = [](const Workbench& wb) { return wb.settings.cur.QmxRc == 0; }},
        {.id = "QmxClpBRc", .submenu = kClip, .caption = "Record to Clipboard (&1)",
         .run = [](Workbench& wb) { setResultToClipboard(wb, 1); },
         .isChecked = [](const Workbench& wb) { return wb.settings.cur.QmxRc == 1; }},

        // The data record (interp/data_record.h); each carries its guard itself.
        {.id = "DtFlRc", .caption = "Data  File Save [ P* ] (&F)", .run = DtFlRc},
        {.id = "DtClpBRc", .caption = "Data   ClipBoard Record (&C)", .run = DtClpBRc},
        {.id = "DtDTxtBoxRc", .caption = "Data   DtTxBx Record (&T)", .run = DtDTxtBoxRc},
    };
}
