// The rows of the database window's menus.
#include "db/db_menu_table.h"
#include "core/menu_guard.h"
#include "core/workbench.h"
#include "db/dtbs.h"
#include <QString>
#include "db/fdtbs.h"
#include "text/text_memories.h"
#include <cstring>

namespace {
const char* kFile = "DataFile  (&F)";
const char* kSet = "Setting  (&S)";
const char* kView = "Display  (&D)";
const char* kGrid = "Diagram Set  (&G)";
const char* kInner = "BnryM0   Inner Display to Data  (&B)";
const char* kOuter = "BnryM0  Outer Display to Data  (&O)";

// Without a dialog service the command does nothing.
void fontOfGrid(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (!wb.svc.dialogs)
        return;
    // The dialog works on a copy, so a cancelled choice leaves GrdFont as it was and sends no
    // signal.
    QFont font = d.GrdFont;
    if (wb.svc.dialogs->chooseFont(font)) {
        d.GrdFont = font;
        emit d.viewChanged();
    }
}

void backColourOfGrid(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (!wb.svc.dialogs)
        return;
    // A negative GrdBackClr means the grid has no colour of its own, and the dialog then starts
    // from the TBClr setting. With GrdBackClr at -1 the start is TBClr; with 0 or more it is the
    // grid's own value. The field is written only when the choice is accepted.
    int bgr = d.GrdBackClr >= 0 ? d.GrdBackClr : wb.settings.cur.TBClr;
    if (wb.svc.dialogs->chooseColour(bgr)) {
        d.GrdBackClr = bgr;
        emit d.viewChanged();
    }
}

}  // namespace

// True means the caller now holds the latch and must call dbBusyLeave on every way out. False
// means someone else holds it, and the caller must return without leaving. The latch does not
// count, so a command that already holds it cannot enter again, for example by calling another
// guarded command.
bool dbBusyEnter(Workbench& wb) {
    FDtBs& d = dtbsOf(wb);
    if (d.BusyLatch)
        return false;
    d.BusyLatch = 1;
    return true;
}

// This clears the latch whoever set it, so only the caller that got true from dbBusyEnter may call
// it; otherwise a running command would lose its protection.
void dbBusyLeave(Workbench& wb) { dtbsOf(wb).BusyLatch = 0; }

// The table is built on the first call and never changed afterwards, so references to it and
// pointers to its rows stay valid for the rest of the run.
const std::vector<DbMenuItem>& dbMenuTable() {
    // The lambda is called on the spot, which lets the const static be filled step by step. Radio
    // rows come in pairs whose isChecked tests read the same field, such as DtChngSw against 0 and
    // 1, so at most one of a pair shows as on.
    static const std::vector<DbMenuItem> items = [] {
        std::vector<DbMenuItem> rows = {
            {"DtFlOpn", kFile, nullptr, "DataFile Open  (&O)", "F5", guarded<DtFlOpnTr>},
            {"DtFlCreate", kFile, nullptr, "Create DataFile   ( *.sqlite )  (&F)", nullptr, DBFlCreateMenu},
            {"DtBsEnd", kFile, nullptr, "Exit  (&X)", nullptr, FDtBsUnload},
            {"DtChng0", kSet, "Data Change (&C)", "No   (&0)", nullptr, [](Workbench& wb) { setDataChange(wb, false); },
             [](Workbench& wb) { return dtbsOf(wb).DtChngSw == 0; }},
            {"DtChng1", kSet, "Data Change (&C)", "Yes  (&1)", nullptr, [](Workbench& wb) { setDataChange(wb, true); },
             [](Workbench& wb) { return dtbsOf(wb).DtChngSw == 1; }},
            {"UseCrsrC", kSet, "Use Condition  (&U)", "Client  (&C)", nullptr, [](Workbench& wb) { setCursorLocation(wb, u'C'); },
             [](Workbench& wb) { return dtbsOf(wb).UseCrsr == u"C"; }},
            {"UseCrsrS", kSet, "Use Condition  (&U)", "Server  (&S)", nullptr, [](Workbench& wb) { setCursorLocation(wb, u'S'); },
             [](Workbench& wb) { return dtbsOf(wb).UseCrsr == u"S"; }},
            {"DSNFl0", kSet, "DSNFile (&F)", "Non Use  (&0)", nullptr, [](Workbench& wb) { setDsnUse(wb, false); },
             [](Workbench& wb) { return dtbsOf(wb).DSNFlUsSw == 0; }},
            {"DSNFl1", kSet, "DSNFile (&F)", "Use  (&1)", nullptr, [](Workbench& wb) { setDsnUse(wb, true); },
             [](Workbench& wb) { return dtbsOf(wb).DSNFlUsSw == 1; }},
            {"GrdVw", kView, nullptr, "Diagram  (&G)", "F8", gridView},
            {"TxtVw", kView, nullptr, "DtTxtBox  (&T)", "F7", textView},
            {"BnryM0InBMP", kView, kInner, "BMP", nullptr, [](Workbench& wb) { BnryM0DtVw(wb, QStringLiteral("BMP"), false); }},
            {"BnryM0InJPG", kView, kInner, "JPG", nullptr, [](Workbench& wb) { BnryM0DtVw(wb, QStringLiteral("JPG"), false); }},
            {"BnryM0InGIF", kView, kInner, "GIF", nullptr, [](Workbench& wb) { BnryM0DtVw(wb, QStringLiteral("GIF"), false); }},
            {"BnryM0InWAV", kView, kInner, "WAV", nullptr, [](Workbench& wb) { BnryM0DtVw(wb, QStringLiteral("WAV"), false); }},
            {"BnryM0InAVI", kView, kInner, "AVI", nullptr, [](Workbench& wb) { BnryM0DtVw(wb, QStringLiteral("AVI"), false); }},
            {"BnryM0InTXT", kView, kInner, "TXT", nullptr, [](Workbench& wb) { BnryM0DtVw(wb, QStringLiteral("TXT"), false); }},
            {"BnryM0OutMP3", kView, kOuter, "MP3", nullptr, [](Workbench& wb) { BnryM0DtVw(wb, QStringLiteral("MP3"), true); }},
            {"BnryM0OutMP4", kView, kOuter, "MP4", nullptr, [](Workbench& wb) { BnryM0DtVw(wb, QStringLiteral("MP4"), true); }},
            {"BnryM0OutMPG", kView, kOuter, "MPG", nullptr, [](Workbench& wb) { BnryM0DtVw(wb, QStringLiteral("MPG"), true); }},
            {"BnryM0OutWAV", kView, kOuter, "WAV", nullptr, [](Workbench& wb) { BnryM0DtVw(wb, QStringLiteral("WAV"), true); }},
            {"BnryM0OutAVI", kView, kOuter, "AVI", nullptr, [](Workbench& wb) { BnryM0DtVw(wb, QStringLiteral("AVI"), true); }},
            {"TxtM0Shw", kView, nullptr, "TxtM0   Display to TxtBx  (&V)", "Ctrl+T", [](Workbench& wb) { MShwTxt(wb, 0); }},
            {"TxtM1Shw", kView, nullptr, "TxtM1   Display to TxtBx  (&S)", nullptr, [](Workbench& wb) { MShwTxt(wb, 1); }},
            {"GrdFnt", kGrid, nullptr, "Diagram Font (&J)", nullptr, fontOfGrid},
            {"GrdBckClr", kGrid, nullptr, "Diagram Back Collar  (&B)", nullptr, backColourOfGrid},
            {"GrdColEach", kGrid, nullptr, "Diagram Column Width  [ Each Se t]   ( Ctrl+Space )", "Ctrl+Space", columnWidthEach},
            {"GrdColAll", kGrid, nullptr, "Diagram Column Width  [ Last Row Data  All Set ]  ( Ctr+G )", "Ctrl+G", columnWidthLastRow},
        };
        // The list order fixes the order of the rows. A new part of the window needs its function
        // added here, or its rows never reach the table.
        for (auto part : {dbCopyMenuRows, dbEditMenuRows, dbSearchMenuRows, dbCellMenuRows}) {
            std::vector<DbMenuItem> more = part();
            // Copying the rows copies only pointers, so the texts they name must outlive the
            // temporary vector; string literals do.
            rows.insert(rows.end(), more.begin(), more.end());
        }
        return rows;
    }();
    return items;
}

// Built once, like the menu table. The order matters when labels repeat: CmbSrchRtrnText stops at
// the first match, so a label that appears again in a later part would never run.
const std::vector<DbComboCommand>& dbComboCommands() {
    static const std::vector<DbComboCommand> commands = [] {
        std::vector<DbComboCommand> all = {
            {"File Make", [](Workbench& wb, const QString& text) { DBFlCreateMDB(wb, text); }},
        };
        // These parts are separate from the menu parts above, so a command offered in both places
        // has to be listed in both.
        for (auto part : {dbCopyComboCommands, dbEditComboCommands, dbSearchComboCommands, dbCellComboCommands}) {
            std::vector<DbComboCommand> more = part();
            all.insert(all.end(), more.begin(), more.end());
        }
        return all;
    }();
    return commands;
}

// Scans the rows in order and returns the first with this id, so ids should be unique. The id must
// not be null, because strcmp reads it. An unknown id gives nullptr, which callers have to check.
// The pointer refers to the static table and must not be freed.
const DbMenuItem* findDbMenuItem(const char* id) {
    for (const DbMenuItem& item : dbMenuTable())
        if (std::strcmp(item.id, id) == 0)
            return &item;
    return nullptr;
}
