// The menu items of the calculation menu.
#include "app/menu_table.h"
#include "app/key_dispatch.h"
#include "comm/serial_menu.h"
#include "interp/timers.h"
#include "core/workbench.h"
#include "interp/run.h"
#include "graph/graph_menu.h"
#include "graph/position_display.h"
#include "interp/data_record.h"

namespace {
const char* kCalc = "Calculation (&C)";
const char* kComm = "Cmmunicate(&R)";

void startEngine(Workbench& wb) {
    if (wb.QmxStDll) {
        wb.QmxStDll(wb);
        return;
    }
    wb.f.Lbl[2].setText(QStringLiteral("Calculation Start [DLL]   not available in this build"));
}

void programOff(Workbench& wb) {
    if (wb.f.PgON != 0)
        PgOfTr(wb);
}
}  // namespace

const std::vector<MenuItem>& menuTable() {
    static const std::vector<MenuItem> items = {
        {"QmxStVB", kCalc, nullptr, "Calculation Start   [VB] (&V)", "F11", QmxStVB},
        {"QmxStDll", kCalc, nullptr, "Calculation Start   [DLL] (&D)", "F12", startEngine},
        {"PgOff", kCalc, nullptr, "Program Off (&O)", nullptr, programOff},
        // The stop keys (app/key_dispatch.cpp handles the keys themselves).
        {"PgHltKey", kCalc, nullptr, "Program HLT   (Esc)", nullptr, escKey},
        {"PgOffKey", kCalc, nullptr, "Program Stop   (Shift+Ctrl+Alt)", nullptr, stopRunKey},
        {"PgEmrgStop", kCalc, nullptr, "Emergency Stop   (Ctrl+Alt+Space)", nullptr, emergencyStop},
        {"AllTmrOFF", kCalc, nullptr, "All Timer OFF   (Alt+Shift+Z)", nullptr, allTimersOff},
        {"PgCrsrStOFF", kCalc, "Start Position (&S)  Ctrl+S", "Text First Position (&0)", nullptr,
         [](Workbench& wb) { setStartPosition(wb, 0); },
         [](const Workbench& wb) { return wb.settings.cur.PgStP == 0; }},
        {"PgCrsrStON", kCalc, "Start Position (&S)  Ctrl+S", "Cursor Position (&1)", nullptr,
         [](Workbench& wb) { setStartPosition(wb, 1); },
         [](const Workbench& wb) { return wb.settings.cur.PgStP == 1; }},
        {"PgCrsrStTgl", kCalc, "Start Position (&S)  Ctrl+S", "Switch (&S)", "Ctrl+S", toggleStartPosition},
        {"HltCrsrNCntrl", kCalc, "HLT Time   Cursor Position (&H)", "No Control (&0)", nullptr,
         [](Workbench& wb) { setHltCursor(wb, 0); },
         [](const Workbench& wb) { return wb.settings.cur.HltCr == 0; }},
        {"HltCrsrHltPt", kCalc, "HLT Time   Cursor Position (&H)", "HLT Position (&1)", nullptr,
         [](Workbench& wb) { setHltCursor(wb, 1); },
         [](const Workbench& wb) { return wb.settings.cur.HltCr == 1; }},
        {"EndCrsrNCntrl", kCalc, "End Time   Cursor Position (&E)", "No Control (&0)", nullptr,
         [](Workbench& wb) { setEndCursor(wb, 0); },
         [](const Workbench& wb) { return wb.settings.cur.EndCr == 0; }},
        {"EndCrsrStPt", kCalc, "End Time   Cursor Position (&E)", "Start Position (&1)", nullptr,
         [](Workbench& wb) { setEndCursor(wb, 1); },
         [](const Workbench& wb) { return wb.settings.cur.EndCr == 1; }},
        {"EndCrsrEndPt", kCalc, "End Time   Cursor Position (&E)", "End Position (&2)", nullptr,
         [](Workbench& wb) { setEndCursor(wb, 2); },
         [](const Workbench& wb) { return wb.settings.cur.EndCr == 2; }},
        {"QmxClpBRcN", kCalc, "Calculation Result   ClipBoard (&R)", "No Record (&0)", nullptr,
         [](Workbench& wb) { setResultToClipboard(wb, 0); },
         [](const Workbench& wb) { return wb.settings.cur.QmxRc == 0; }},
        {"QmxClpBRc", kCalc, "Calculation Result   ClipBoard (&R)", "Record to Clipboard (&1)", nullptr,
         [](Workbench& wb) { setResultToClipboard(wb, 1); },
         [](const Workbench& wb) { return wb.settings.cur.QmxRc == 1; }},
        {"PrgrmINI", kCalc, nullptr, "Program Initialize (&P)", nullptr, PrgrmINI},
        // The data record (interp/data_record.cpp) and the Graph menu (graph/).
        {"DtFlRc", kCalc, nullptr, "Data  File Save [ P* ] (&F)", nullptr, DtFlRc},
        {"DtClpBRc", kCalc, nullptr, "Data   ClipBoard Record (&C)", nullptr, DtClpBRc},
        {"DtDTxtBoxRc", kCalc, nullptr, "Data   DtTxBx Record (&T)", nullptr, DtDTxtBoxRc},
        {"GrfPtON", "Graph(&G)", nullptr, "Position   Display ON (&P)   PctrBx Shift+Click", nullptr,
         [](Workbench& wb) { if (graphMenuStart(wb)) GrfPtON(wb); }},
        {"GrfPtOFF", "Graph(&G)", nullptr, "Position   Display OFF (&E)  PctrBx Shift+Click", nullptr,
         [](Workbench& wb) { if (graphMenuStart(wb)) GrfPtOFF(wb); }},
        {"GrfXYSet", "Graph(&G)", "Coordinate Input   ON (&I)", "  XY Coordinate  (&2)  Alt+F11", "Alt+F11",
         [](Workbench& wb) { if (graphMenuStart(wb)) GrfXYSet(wb); }},
        {"GrfXYZSet", "Graph(&G)", "Coordinate Input   ON (&I)", "XYZ Coordinate  (&3)  Alt+F12", "Alt+F12",
         [](Workbench& wb) { if (graphMenuStart(wb)) GrfXYZSet(wb); }},
        {"GrfPtTxtOFF", "Graph(&G)", nullptr, "Coordinate Input   OFF (&X)  Alt+F10", "Alt+F10",
         [](Workbench& wb) { if (graphMenuStart(wb)) GrfPtTxtOFF(wb); }},
        {"Grf1Shw", "Graph(&G)", nullptr, "Sinx  (&1)", nullptr, Grf1Shw},
        {"Grf2Shw", "Graph(&G)", nullptr, "Cosx (&2)", nullptr, Grf2Shw},
        {"PctrBkColor", "Graph(&G)", nullptr, "Background Colla ,   XY Aaxis  Colla (&B)", nullptr, PctrBkColor_Click},
        {"PctrLn", "Graph(&G)", "Setting  (&Q)", "Graph DrawingLine       (&L)  Alt+Shift+L", "Alt+Shift+L", GrfDrawLine},
        // The serial line (comm/); the keys themselves are app/key_dispatch.cpp's.
        {"CmmINI", "InitialSetting(&I)", nullptr, "RS-232C  Initialize (&C)", nullptr, CmmINI_Click},
        {"CmmRcvSt", kComm, nullptr, "Receive Start  (RS-232C) (&S)  ( Send  Alt+S, Alt+B )", nullptr, CmmRcvSt_Click},
        {"CmmRcvRc", kComm, nullptr, "Receive Data   Record (&K)", nullptr, CmmRcvRc_Click},
        {"CmmRcvDtMdRStTr", kComm, nullptr, "Data Receive   ReOpen  (&R)", nullptr, CmmRcvReOpen_Click},
        {"CmmRcvStp", kComm, nullptr, "Data Receive   Stop (&Z)   Shift+Ctrl+0", nullptr, CmmRcvStp_Click},
        {"CmmEnd", kComm, nullptr, "Cmmunicate End   (&E)  Shift+Ctrl+Space", nullptr, CmmEnd_Click},
        {"CmmSndT", kComm, nullptr, "Text Send   (Alt+S)", nullptr, CmmSndT_Click},
        {"CmmPrtSlct", kComm, nullptr, "Serial Port Select (&P)", nullptr, CmmPrtSlct_Click},
    };
    return items;
}

const MenuItem* findMenuItem(const QString& id) {
    for (const MenuItem& item : menuTable())
        if (id == QLatin1String(item.id))
            return &item;
    return nullptr;
}
