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
#include "core/menu_guard.h"
#include "text/binary_memories.h"
#include "text/data_text_box.h"
#include "text/text_box_commands.h"
#include "text/text_memories.h"
#include "text/text_menu.h"
#include "app/settings_menu.h"
#include "core/settings_apply.h"
#include "db/dtbs.h"

namespace {
const char* kCalc = "Calculation (&C)";
const char* kComm = "Cmmunicate(&R)";
const char* kIni = "InitialSetting(&I)";
// Nested submenus are written as a path with "|".
const char* kEditorChoice = "Setting  (&Q)|INIFile Edit (&E)";
const char* kRedrawChoice = "Setting  (&Q)|AutoRecord  for  Picture ReDisplay  (&A)";
const char* kFile = "File(&F)";
const char* kEdit = "Edit(&E)";
const char* kText = "Text(&T)";
using G = MenuGuard;

// A memory command for memory N as a plain menu function (its guard is the row's).
template <void (*F)(Workbench&, int), int N>
void memoryRow(Workbench& wb) {
    F(wb, N);
}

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
        // The data record (interp/data_record.cpp) and the Graph menu (graph/).
        {"DtFlRc", kCalc, nullptr, "Data  File Save [ P* ] (&F)", nullptr, DtFlRc},
        {"DtClpBRc", kCalc, nullptr, "Data   ClipBoard Record (&C)", nullptr, DtClpBRc},
        {"DtDTxtBoxRc", kCalc, nullptr, "Data   DtTxBx Record (&T)", nullptr, DtDTxtBoxRc},
        // The database window (db/).
        {"DataBase", "File(&F)", nullptr, "DataBase (&D)", "Ctrl+D", FDtBsOpen},
        {"DataBaseReShow", "File(&F)", nullptr, "DataBase Window ReDisplay (&B)    ( Ctrl+F2 )", "Ctrl+F2", FDtBsReShow},
        {"GrfPtON", "Graph(&G)", nullptr, "Position   Display ON (&P)   PctrBx Shift+Click", nullptr,
         GrfPtON, nullptr, G::Program},
        {"GrfPtOFF", "Graph(&G)", nullptr, "Position   Display OFF (&E)  PctrBx Shift+Click", nullptr,
         GrfPtOFF, nullptr, G::Program},
        {"GrfXYSet", "Graph(&G)", "Coordinate Input   ON (&I)", "  XY Coordinate  (&2)  Alt+F11", "Alt+F11",
         GrfXYSet, nullptr, G::Program},
        {"GrfXYZSet", "Graph(&G)", "Coordinate Input   ON (&I)", "XYZ Coordinate  (&3)  Alt+F12", "Alt+F12",
         GrfXYZSet, nullptr, G::Program},
        {"GrfPtTxtOFF", "Graph(&G)", nullptr, "Coordinate Input   OFF (&X)  Alt+F10", "Alt+F10",
         GrfPtTxtOFF, nullptr, G::Program},
        {"Grf1Shw", "Graph(&G)", nullptr, "Sinx  (&1)", nullptr, Grf1Shw},
        {"Grf2Shw", "Graph(&G)", nullptr, "Cosx (&2)", nullptr, Grf2Shw},
        {"PctrBkColor", "Graph(&G)", nullptr, "Background Colla ,   XY Aaxis  Colla (&B)", nullptr, PctrBkColor_Click},
        {"PctrLn", "Graph(&G)", "Setting  (&Q)", "Graph DrawingLine       (&L)  Alt+Shift+L", "Alt+Shift+L", GrfDrawLine},
        // The serial line (comm/); the keys themselves are app/key_dispatch.cpp's.
        {"CmmRcvSt", kComm, nullptr, "Receive Start  (RS-232C) (&S)  ( Send  Alt+S, Alt+B )", nullptr, CmmRcvSt_Click},
        {"CmmRcvRc", kComm, nullptr, "Receive Data   Record (&K)", nullptr, CmmRcvRc_Click},
        {"CmmRcvDtMdRStTr", kComm, nullptr, "Data Receive   ReOpen  (&R)", nullptr, CmmRcvReOpen_Click},
        {"CmmRcvStp", kComm, nullptr, "Data Receive   Stop (&Z)   Shift+Ctrl+0", nullptr, CmmRcvStp_Click},
        {"CmmEnd", kComm, nullptr, "Cmmunicate End   (&E)  Shift+Ctrl+Space", nullptr, CmmEnd_Click},
        {"CmmSndT", kComm, nullptr, "Text Send   (Alt+S)", nullptr, CmmSndT_Click},
        {"CmmPrtSlct", kComm, nullptr, "Serial Port Select (&P)", nullptr, CmmPrtSlct_Click},
        // The text workspace (text/): memories, their files, the program box and the data text box.
        {"TxtFMOpn1", kFile, "TextFile MemoryRecord (&T)", "TxtM1 (&1)", nullptr, memoryRow<TxtFMOpn_Click, 1>, nullptr, G::Program},
        {"TxtFMOpn2", kFile, "TextFile MemoryRecord (&T)", "TxtM2 (&2)", nullptr, memoryRow<TxtFMOpn_Click, 2>, nullptr, G::Program},
        {"TxtFMOpn3", kFile, "TextFile MemoryRecord (&T)", "TxtM3 (&3)", nullptr, memoryRow<TxtFMOpn_Click, 3>, nullptr, G::Program},
        {"BnryFOpn0", kFile, "BinaryFile MemoryRecord (&B)", "BnryM0 (&0)", nullptr, memoryRow<BnryFOpn_Click, 0>, nullptr, G::Program},
        {"BnryFOpn1", kFile, "BinaryFile MemoryRecord (&B)", "BnryM1 (&1)", nullptr, memoryRow<BnryFOpn_Click, 1>, nullptr, G::Program},
        {"BnryFOpn2", kFile, "BinaryFile MemoryRecord (&B)", "BnryM2 (&2)", nullptr, memoryRow<BnryFOpn_Click, 2>, nullptr, G::Program},
        {"BnryFOpn3", kFile, "BinaryFile MemoryRecord (&B)", "BnryM3 (&3)", nullptr, memoryRow<BnryFOpn_Click, 3>, nullptr, G::Program},
        {"TxtFMSv0", kFile, "TextMemory  Save  (&K)", "TxtM0 (&0)", nullptr, memoryRow<TxtFMSv_Click, 0>, nullptr, G::Program},
        {"TxtFMSv1", kFile, "TextMemory  Save  (&K)", "TxtM  (&1)", nullptr, memoryRow<TxtFMSv_Click, 1>, nullptr, G::Program},
        {"TxtFMSv2", kFile, "TextMemory  Save  (&K)", "TxtM2 (&2)", nullptr, memoryRow<TxtFMSv_Click, 2>, nullptr, G::Program},
        {"TxtFMSv3", kFile, "TextMemory  Save  (&K)", "TxtM3 (&3)", nullptr, memoryRow<TxtFMSv_Click, 3>, nullptr, G::Program},
        {"BnryFSv0", kFile, "BinaryMemory  Save (&R)", "BnryM0 (&0)", nullptr, memoryRow<BnryFSv_Click, 0>, nullptr, G::Program},
        {"BnryFSv1", kFile, "BinaryMemory  Save (&R)", "BnryM1 (&1)", nullptr, memoryRow<BnryFSv_Click, 1>, nullptr, G::Program},
        {"BnryFSv2", kFile, "BinaryMemory  Save (&R)", "BnryM2 (&2)", nullptr, memoryRow<BnryFSv_Click, 2>, nullptr, G::Program},
        {"BnryFSv3", kFile, "BinaryMemory  Save (&R)", "BnryM3 (&3)", nullptr, memoryRow<BnryFSv_Click, 3>, nullptr, G::Program},
        {"TxtBxClr", kFile, nullptr, "TextBox Clear (&C)", nullptr, TxtBxClr, nullptr, G::Busy},
        {"TxtM0Cpy1", kEdit, "TxtM0 (&T)", "TxtM1 Copy (&1)", nullptr, memoryRow<TxtM0Cpy, 1>, nullptr, G::Program},
        {"TxtM0Cpy2", kEdit, "TxtM0 (&T)", "TxtM2 Copy (&2)", nullptr, memoryRow<TxtM0Cpy, 2>, nullptr, G::Program},
        {"TxtM0Cpy3", kEdit, "TxtM0 (&T)", "TxtM3 Copy (&3)", nullptr, memoryRow<TxtM0Cpy, 3>, nullptr, G::Program},
        {"BnryM0Cpy1", kEdit, "BnryM0 (&B)", "BnryM1 Copy (&1)", nullptr, memoryRow<BnryM0Cpy, 1>, nullptr, G::Program},
        {"BnryM0Cpy2", kEdit, "BnryM0 (&B)", "BnryM2 Copy (&2)", nullptr, memoryRow<BnryM0Cpy, 2>, nullptr, G::Program},
        {"BnryM0Cpy3", kEdit, "BnryM0 (&B)", "BnryM3 Copy (&3)", nullptr, memoryRow<BnryM0Cpy, 3>, nullptr, G::Program},
        {"BnryMInShw", kEdit, nullptr, "BinaryMemory(0--3)  InnerDisplay (&I)      Shift+Ctrl+B", nullptr,
         memoryRow<BnryMShw_Click, 0>, nullptr, G::Program},
        {"BnryMOtShw", kEdit, nullptr, "BinaryMemory(0--3)  OuterDisplay(&O)     Shift+Ctrl+O", nullptr,
         memoryRow<BnryMShw_Click, 1>, nullptr, G::Program},
        {"TxBxClpbrdCpy", kText, nullptr, "ClipBoard   TxBx AllPage   Record (&P)", nullptr,
         TxtBxClpbCpy, nullptr, G::Program},
        {"MRcTxt1", kText, "Memory  Text( TxBx )   Record (&M)", "TxtM1 (&1)", nullptr, memoryRow<MRcTxt, 1>, nullptr, G::Program},
        {"MRcTxt2", kText, "Memory  Text( TxBx )   Record (&M)", "TxtM2 (&2)", nullptr, memoryRow<MRcTxt, 2>, nullptr, G::Program},
        {"MRcTxt3", kText, "Memory  Text( TxBx )   Record (&M)", "TxtM3 (&3)", nullptr, memoryRow<MRcTxt, 3>, nullptr, G::Program},
        {"MAddDtTxt1", kText, "Memory   Text( DtTxBx )  Postscript (&A)", "TxtM1 (&1)", nullptr,
         memoryRow<MAddDtTxt, 1>, nullptr, G::None},
        {"MAddDtTxt2", kText, "Memory   Text( DtTxBx )  Postscript (&A)", "TxtM2 (&2)", nullptr,
         memoryRow<MAddDtTxt, 2>, nullptr, G::None},
        {"MAddDtTxt3", kText, "Memory   Text( DtTxBx )  Postscript (&A)", "TxtM3 (&3)", nullptr,
         memoryRow<MAddDtTxt, 3>, nullptr, G::None},
        {"ClpbrdTxBxCpy", kText, nullptr, "TextBox   ClipBoard Data   Record (&B)", nullptr,
         ClpbTxtBxCpy, nullptr, G::Program},
        {"MTxtShw", kText, nullptr, "TextBox Memory(0--3) Display  (&T)", nullptr, MTxtShw_Click, nullptr, G::Program},
        {"MDTxtShw", kText, nullptr, "DtTxBx  Memory(0--3) Display  (&D)", nullptr, MDTxtShw_Click, nullptr, G::Program},
        {"TxtChng", kText, nullptr, "Text Change ( DtTxBx , TxtBx ) (&X)    Alt+X", nullptr, TxtChng, nullptr, G::Run},
        {"DtTxBxShw", kText, nullptr, "DtTxBx Display (&V)  (Alt+D) ", nullptr, [](Workbench& wb) { DtTxBxShow(wb, true); }},
        {"DtTxBxNShw", kText, nullptr, "DtTxBx NonDisplay (&P)  (Alt+D)", nullptr,
         [](Workbench& wb) { DtTxBxShow(wb, false); }},
        {"DtTxBxClr", kText, nullptr, "DtTxBx Clear (&Z)   DtTxtBx  Shift+Ctrl+Click", nullptr, clearDataText},
        // The settings (app/settings_menu.h).
        {"SetShwPctr", kIni, nullptr, "Current Set  Display (PctrBx) (&V)", "Shift+F11", SetShwPctr, nullptr, G::Halt},
        {"SetShwDtTxt", kIni, nullptr, "Current Set  Display (DtTxtBx) (&D)", "Shift+F12", SetShwDtTxt, nullptr,
         G::Halt},
        {"TxtBxINI", kIni, nullptr, "TextBox  Initialize (&X)", nullptr, TxtBxINI, nullptr, G::Busy},
        {"PctrBxINI", kIni, nullptr, "PictureBox  Initialize (&G)   Alt+F8", "Alt+F8", PctrINI, nullptr, G::Busy},
        // Program Initialize carries the run guard itself (interp/run.h).
        {"PrgrmINI", kIni, nullptr, "Program Initialize (&P)", nullptr, PrgrmINI},
        {"CmmINI", kIni, nullptr, "RS-232C  Initialize (&C)", nullptr, CmmINI_Click},
        {"INIFNew", kIni, nullptr, "Initialize on INIFile  (&N)", "Ctrl+N", INIFNew, nullptr, G::Run},
        {"TxtMClr", kIni, nullptr, "TextMemory   (   TxtM 0--3 )     Clear  (&T)", nullptr, TxtMClear, nullptr,
         G::Busy},
        {"BnryMClr", kIni, nullptr, "BinaryMemory ( BnryM 0--3 )     Clear  (&B)", nullptr, BnryMClear, nullptr,
         G::Busy},
        {"INIFRc", kIni, nullptr, "Current Set   INIFile Record (&R)", nullptr, INIFRc, nullptr, G::Program},
        {"INIFEd", kIni, nullptr, "INIFile  Edit (&I)", "Ctrl+I", INIFEd, nullptr, G::Program},
        {"INIEdOut", kEdit, kEditorChoice, "OuterEditor (&0)", nullptr, [](Workbench& wb) { setSettingsEditor(wb, 0); },
         [](const Workbench& wb) { return wb.settings.cur.INIEd == 0; }, G::None, nullptr},
        {"INIEdTxt", kEdit, kEditorChoice, "TextBox (&1)", nullptr, [](Workbench& wb) { setSettingsEditor(wb, 1); },
         [](const Workbench& wb) { return wb.settings.cur.INIEd != 0; }, G::None, nullptr},
        {"PctrROff", kEdit, kRedrawChoice, "OFF (&0)", nullptr, [](Workbench& wb) { setPictureRedraw(wb, 0); },
         [](const Workbench& wb) { return wb.settings.cur.PctrR == 0; }},
        {"PctrROn", kEdit, kRedrawChoice, "ON   (&1)", nullptr, [](Workbench& wb) { setPictureRedraw(wb, 1); },
         [](const Workbench& wb) { return wb.settings.cur.PctrR != 0; }},
    };
    return items;
}

void runMenuItem(Workbench& wb, const MenuItem& item) {
    if (item.disabledTip)
        return;
    runMenuCommand(wb, item.guard, item.run, QString::fromLatin1(item.id) + QStringLiteral("_Click"));
}

const MenuItem* findMenuItem(const QString& id) {
    for (const MenuItem& item : menuTable())
        if (id == QLatin1String(item.id))
            return &item;
    return nullptr;
}
