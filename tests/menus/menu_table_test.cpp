// The menu bar as data: the eight menus in order, every caption under its menu and submenu,
// each item either working or carrying its tooltip, and a command not built yet changing
// nothing but Lbl2.
#include "app/menu_table.h"
#include "menus/state_snapshot.h"
#include "support/test_bench.h"
#include <QKeySequence>
#include <QSet>
#include <gtest/gtest.h>

namespace {
// Holds a list of expected captions against the rows of menuTable(), then runs some of those rows
// on a test bench. The eight strings are compared as whole text, ampersand included, and serve
// both as the expected order of the bar and as the menu part of the expected places. The tests of
// order, captions, ids and shortcuts only read the table. The tests that run an item build a fresh
// TestBench for it, so no state carries over from one run to the next.
const char* kFile = "File(&F)";
const char* kEdit = "Edit(&E)";
const char* kText = "Text(&T)";
const char* kGraph = "Graph(&G)";
const char* kProgram = "Program(&P)";
const char* kIni = "InitialSetting(&I)";
const char* kComm = "Cmmunicate(&R)";
const char* kHelp = "Help(&H)";

// One place in the menus that must exist. The parts of a nested path are joined by "|", so
// "Setting  (&Q)|INIFile Edit (&E)" puts "OuterEditor (&0)" two submenus below Edit. Blanks count
// in all three strings, because they end up in an exact text comparison.
struct Caption {
    const char* menu;
    const char* submenu;   // "" for the menu itself, a path "outer|inner" for nested ones
    const char* caption;
};

// The captions as the system's documents give them, blanks and key hints included.
const Caption kCaptions[] = {
    // Text and binary memories, the program box and the data text box.
    {kFile, "TextFile MemoryRecord (&T)", "TxtM1 (&1)"},
    {kFile, "TextFile MemoryRecord (&T)", "TxtM2 (&2)"},
    {kFile, "TextFile MemoryRecord (&T)", "TxtM3 (&3)"},
    {kFile, "BinaryFile MemoryRecord (&B)", "BnryM0 (&0)"},
    {kFile, "BinaryFile MemoryRecord (&B)", "BnryM3 (&3)"},
    {kFile, "TextMemory  Save  (&K)", "TxtM0 (&0)"},
    {kFile, "TextMemory  Save  (&K)", "TxtM  (&1)"},
    {kFile, "TextMemory  Save  (&K)", "TxtM2 (&2)"},
    {kFile, "TextMemory  Save  (&K)", "TxtM3 (&3)"},
    {kFile, "BinaryMemory  Save (&R)", "BnryM0 (&0)"},
    {kFile, "BinaryMemory  Save (&R)", "BnryM3 (&3)"},
    {kFile, "", "TextBox Clear (&C)"},
    {kEdit, "TxtM0 (&T)", "TxtM1 Copy (&1)"},
    {kEdit, "TxtM0 (&T)", "TxtM3 Copy (&3)"},
    {kEdit, "BnryM0 (&B)", "BnryM1 Copy (&1)"},
    {kEdit, "BnryM0 (&B)", "BnryM3 Copy (&3)"},
    {kEdit, "", "BinaryMemory(0--3)  InnerDisplay (&I)      Shift+Ctrl+B"},
    {kEdit, "", "BinaryMemory(0--3)  OuterDisplay(&O)     Shift+Ctrl+O"},
    {kText, "", "ClipBoard   TxBx AllPage   Record (&P)"},
    {kText, "Memory  Text( TxBx )   Record (&M)", "TxtM1 (&1)"},
    {kText, "Memory  Text( TxBx )   Record (&M)", "TxtM3 (&3)"},
    {kText, "Memory   Text( DtTxBx )  Postscript (&A)", "TxtM1 (&1)"},
    {kText, "Memory   Text( DtTxBx )  Postscript (&A)", "TxtM3 (&3)"},
    {kText, "", "TextBox   ClipBoard Data   Record (&B)"},
    {kText, "", "TextBox Memory(0--3) Display  (&T)"},
    {kText, "", "DtTxBx  Memory(0--3) Display  (&D)"},
    {kText, "", "Text Change ( DtTxBx , TxtBx ) (&X)    Alt+X"},
    {kText, "", "DtTxBx Display (&V)  (Alt+D) "},
    {kText, "", "DtTxBx NonDisplay (&P)  (Alt+D)"},
    {kText, "", "DtTxBx Clear (&Z)   DtTxBx  Shift+Ctrl+Click"},
    {kIni, "", "TextMemory   (   TxtM 0--3 )     Clear  (&T)"},
    {kIni, "", "BinaryMemory ( BnryM 0--3 )     Clear  (&B)"},
    // Text files and the editor.
    {kFile, "", "TextFile Display [TxFDr]  (&O)"},
    {kText, "", "TextFile Display [PrgDr]  (&O)"},
    {kFile, "", "Text Save (Name) (&A)"},
    {kFile, "", "Text Save (Ovrwrt) (&S)"},
    {kText, "", "Text S (&S)"},
    {kFile, "", "FilePath List TxtBx Display        (&D)  Shift+Ctr+L"},
    {kFile, "", "InitializeFile FileList (&I)"},
    {kFile, "", "FileList Delete (&Z)"},
    {kEdit, "", "CursorMove[ChrctrNmbr]  (&J)     Alt+J"},
    {kEdit, "", "CursorMove[RowNmbr]  (&G)        Alt+L"},
    {kEdit, "", "CursorMove[Page] (&A)            Alt+A"},
    {kEdit, "", "EachRow Compare[TxtBx, DtTxtBx] (&C)"},
    {kEdit, "", "NextRow Compare (&N)             Alt+N"},
    {kEdit, "", "FixedChrctrNmbr Per NewLine (&L)"},
    {kEdit, "", "CVSFile ColumnMove  [ Before , After ]  (&M)"},
    {kEdit, "", "FontChange Verify [ #PrFSE  ExecuteAfte ]  (&K)"},
    {kEdit, "", "Edit ( Text Editor ) (&E)"},
    {kText, "", "Font ,  Type ,  Size (&F)"},
    {kText, "", "Font Collar (&C)"},
    {kText, "", "Background Collar (&B)"},
    // Search and replace.
    {kEdit, "", "Characters Search (&F)"},
    {kEdit, "", "Replace (&H)"},
    {kEdit, "", "Next Search (&3)                        F3"},
    {kEdit, "", "CursorPosition CharactersReplace (&4)   F4"},
    // The window sizes.
    {kEdit, "WindowSize  (&S)", "Standard (&5)"},
    {kEdit, "WindowSize  (&S)", "Icon (&9)"},
    {kEdit, "WindowSize  (&S)", "Max (&6)"},
    {kEdit, "WindowSize  (&S)", "PictureBox Max (&7)"},
    {kEdit, "WindowSize  (&S)", "TextBox Max (&8)"},
    {kEdit, "WindowSize  (&S)", "Reduced (&4)"},
    {kEdit, "WindowSize  (&S)", "Reduced SizeChange (&S)"},
    {kEdit, "WindowSize  (&S)", "Standard SizeChange (&M)"},
    {kEdit, "WindowSize  (&S)", "Reduced Standard HeightWidth Ratio (&R)   Alt+W"},
    {kEdit, "SizeRatio( TxtBx : PctrBx ) (&R)", "Reduced (&S)  [ Shift+Ctrl + TxtBx LeftClick]"},
    {kEdit, "SizeRatio( TxtBx : PctrBx ) (&R)", "Standard (&0)           [ \" ]"},      // 11 blanks
    {kEdit, "SizeRatio( TxtBx : PctrBx ) (&R)", "Max (&L)                 [ \" ]"},     // 17 blanks
    {kEdit, "SizeRatio( TxtBx : PctrBx ) (&R)", "PictureBox Max (&P)  [ \" ]"},         // 2 blanks
    {kEdit, "SizeRatio( TxtBx : PctrBx ) (&R)", "TextBox Max (&T)     [ \" ]"},         // 5 blanks
    {kEdit, "SizeRatio( TxtBx : PctrBx ) (&R)", "Text+Pichr Size Ajast Variable Window  (&V)"},
    {kEdit, "SizeRatio( TxtBx : PctrBx ) (&R)", "Text+Pichr Size Ajast Max Window  (&M)"},
    // Settings.
    {kIni, "", "Current Set  Display (PctrBx) (&V)"},
    {kIni, "", "Current Set  Display (DtTxtBx) (&D)"},
    {kIni, "", "TextBox  Initialize (&X)"},
    {kIni, "", "PictureBox  Initialize (&G)   Alt+F8"},
    {kIni, "", "Program Initialize (&P)"},
    {kIni, "", "RS-232C  Initialize (&C)"},
    {kIni, "", "Initialize on INIFile  (&N)"},
    {kIni, "", "Current Set   INIFile Record (&R)"},
    {kIni, "", "INIFile  Edit (&I)"},
    {kEdit, "Setting  (&Q)|INIFile Edit (&E)", "OuterEditor (&0)"},
    {kEdit, "Setting  (&Q)|INIFile Edit (&E)", "TextBox (&1)"},
    {kEdit, "Setting  (&Q)|AutoRecord  for  Picture ReDisplay  (&A)", "OFF (&0)"},
    {kEdit, "Setting  (&Q)|AutoRecord  for  Picture ReDisplay  (&A)", "ON   (&1)"},
    // Graphs.
    {kGraph, "", "Position   Display ON (&P)   PctrBx Shift+Click"},
    {kGraph, "", "Position   Display OFF (&E)  PctrBx Shift+Click"},
    {kGraph, "Coordinate Input   ON (&I)", "  XY Coordinate  (&2)  Alt+F11"},
    {kGraph, "Coordinate Input   ON (&I)", "XYZ Coordinate  (&3)  Alt+F12"},
    {kGraph, "", "Coordinate Input   OFF (&X)  Alt+F10"},
    {kGraph, "", "Sinx  (&1)"},
    {kGraph, "", "Cosx (&2)"},
    {kGraph, "", "Background Colla ,   XY Aaxis  Colla (&B)"},
    {kGraph, "Setting  (&Q)", "Graph DrawingLine       (&L)  Alt+Shift+L"},
    // Pictures.
    {kGraph, "", "File Display [ AddPctrBx ] (&O)"},
    {kGraph, "", "File Display [ PctrBx ] (&7)"},
    {kGraph, "", "Picture Save [ AddPctrBx ] (&S)"},
    {kGraph, "", "Picture Save [ PctrBx ] (&8)"},
    {kGraph, "Picture Memory  Record (&R)", "PctrBx   BnryM1 (&1)"},
    {kGraph, "Picture Memory  Record (&R)", "PctrBx   BnryM3 (&3)"},
    {kGraph, "Picture Memory  Record (&R)", "AddPctrBx   BnryM1 (&4)"},
    {kGraph, "Picture Memory  Record (&R)", "AddPctrBx   BnryM3 (&6)"},
    {kGraph, "", "PctrBx Data Display [ AddPctrBx ]  (&Q)"},
    {kGraph, "", "MemoryData Display [ AddPctrBx ]  (&M)"},
    {kGraph, "", "MemoryData Display [ PctrBx ]  (&N)"},
    {kGraph, "", "AddPctrBx Change  Record (&X)"},
    {kGraph, "", "AddPctrBxData Add [ PctrBx ] (&A)"},
    {kGraph, "", "Font ,  Type ,  Size (&F)"},
    {kGraph, "", "Font Collar (&C)"},
    {kGraph, "ClipBoard Picture   Record (&K)", "PctrBx (&1)"},
    {kGraph, "ClipBoard Picture   Record (&K)", "AddPctrBx (&2)"},
    {kGraph, "ClipBoard Picture   Display  (&V)", "PctrBx (&1)"},
    {kGraph, "ClipBoard Picture   Display  (&V)", "AddPctrBx (&2)"},
    {kGraph, "", "Add FileData   ReDisplay (&3)             Alt+F5"},
    {kGraph, "", "Add Picture Box   Clear (&0)"},
    {kGraph, "", "Picture Box   Clear (&Z)"},
    {kGraph, "", "Picture Memory   Clear (&D)                Alt+F9"},
    {kGraph, "", "PictureBox  Initialize (&G)   Alt+F8"},
    {kGraph, "", "Picture UpDownLeftRight Cut  (&P)   Alt+Shift+C"},
    {kGraph, "", "HighPixel Picture ReducedMagnify (&X)   Alt+Shift+X"},
    {kGraph, "Setting  (&Q)", "Picture MoveQuantity  (&M)   Alt+Shift+M"},
    {kGraph, "Setting  (&Q)", "Pointer MoveQuantity    (&V) Alt+Shift+V"},
    // Runs and the data record.
    {kProgram, "", "Calculation Start   [VB] (&V)"},
    {kProgram, "", "Calculation Start   [DLL] (&D)"},
    {kProgram, "Start Position (&S)  Ctrl+S", "Text First Position (&0)"},
    {kProgram, "Start Position (&S)  Ctrl+S", "Cursor Position (&1)"},
    {kProgram, "HLT Time   Cursor Position (&H)", "No Control (&0)"},
    {kProgram, "HLT Time   Cursor Position (&H)", "HLT Position (&1)"},
    {kProgram, "End Time   Cursor Position (&E)", "No Control (&0)"},
    {kProgram, "End Time   Cursor Position (&E)", "Start Position (&1)"},
    {kProgram, "End Time   Cursor Position (&E)", "End Position (&2)"},
    {kProgram, "Calculation Result   ClipBoard (&R)", "No Record (&0)"},
    {kProgram, "Calculation Result   ClipBoard (&R)", "Record to Clipboard (&1)"},
    {kProgram, "", "Data  File Save [ P* ] (&F)"},
    {kProgram, "", "Data   ClipBoard Record (&C)"},
    {kProgram, "", "Data   DtTxBx Record (&T)"},
    // The serial line, the modem and the conversions.
    {kComm, "", "Receive Start  (RS-232C) (&S)  ( Send  Alt+S, Alt+B )"},
    {kComm, "", "Receive Data   Record (&K)"},
    {kComm, "", "Data Receive   ReOpen  (&R)"},
    {kComm, "", "Data Receive   Stop (&Z)   Shift+Ctrl+0"},
    {kComm, "", "Cmmunicate End   (&E)  Shift+Ctrl+Space"},
    {kComm, "", "Receive Start  ( CommandMode )  (&M)     ( Send  Alt+M ) "},
    {kComm, "", "Receive Start  ( DataMode )  (&G)     ( Send  Alt+S , Alt+B )"},
    {kComm, "", "+++    Send to Modem  (&C)     Shift+Ctrl+C"},
    {kComm, "", "ATO0  Send to Modem  (&D)    Shift+Ctrl+D"},
    {kComm, "", "ATH1  Send to Modem  (&1)"},
    {kComm, "", "ATH0  Send to Modem  (&0)"},
    {kComm, "", "ATA   Send to Modem  (&A)"},
    {kComm, "", "Line OFF  (&X)     ( \"Line OFF\" Send  &  End )"},
    {kComm, "", "Convert   TextFile(DBCS)    &T)    BTxtTmp.TXT"},
    {kComm, "", "Convert   BinaryFile(DBCS) (&B)"},
    // Printing, the database window, media, help and the end.
    {kFile, "", "Print (&P)"},
    {kFile, "", "PrintWindow ReDisplay (&V)    ( F2  or  Alt+F2 )"},
    {kFile, "", "DataBase (&D)"},
    {kFile, "*.WAV, *.WMA, *.AVI(~XP)        (&M)", "FileSelect ( BnryM0 Record )  (&F)  Shift+Ctrl+F"},
    {kFile, "*.WAV, *.WMA, *.AVI(~XP)        (&M)", "Play( InnerMediaPlayer ) (&S)  Shift+Ctrl+S"},
    {kFile, "*.WAV, *.WMA, *.AVI(~XP)        (&M)", "Pause( WAV , WMA , AVI )    (&P)  Shift+Ctrl+P"},
    {kFile, "*.WAV, *.WMA, *.AVI(~XP)        (&M)", "Stop                                 (&E)  Shift+Ctrl+E"},
    {kHelp, "", "Table of Contents  (&C)"},
    {kHelp, "", "Conditional Use Permission  (&U)"},
    {kHelp, "", "File Information  (&F)"},
    {kFile, "", "End(&X)"},
};

// Builds the key under which a table row is compared with a Caption. Both separators stay even
// without a submenu, so the last File item becomes "File(&F) >  > End(&X)". A null submenu and an
// empty one give the same key, which lets Caption write "" for either.
QString place(const MenuItem& item) {
    return QString::fromUtf8(item.menu) + QStringLiteral(" > ") + QString::fromUtf8(item.submenu ? item.submenu : "") + QStringLiteral(" > ") +
           QString::fromUtf8(item.caption);
}

}  // namespace

// Compares the bar with the expected order, then derives the same order a second time from the
// rows themselves. Both must agree, so a menu without rows, or rows naming a menu that is not in
// the bar, fails here.
TEST(MenuTable, TheEightMenusInTheirOrder) {
    // The captions are copied into std::string so that the comparison below looks at characters;
    // two const char* would be compared by address.
    std::vector<std::string> bar;
    for (const char* c : menuBarCaptions())
        bar.emplace_back(c);
    EXPECT_EQ(bar, (std::vector<std::string>{kFile, kEdit, kText, kGraph, kProgram, kIni, kComm, kHelp}));
    // Every item sits in one of them, each menu's items together, and End(&X) closes File.
    std::vector<std::string> seen;
    // A menu is added only when it differs from the one before it, so each unbroken group of rows
    // leaves one entry. Rows in the order File, Edit, File would leave three entries and fail
    // against the bar, which is how scattered items are noticed.
    for (const MenuItem& item : menuTable())
        if (seen.empty() || seen.back() != item.menu)
            seen.emplace_back(item.menu);
    EXPECT_EQ(seen, bar);
    // Overwritten by each File row in turn, so after the loop it points to the last one in table
    // order. It is read after the loop has ended, which requires menuTable() to hand out rows that
    // outlive the loop.
    const MenuItem* lastOfFile = nullptr;
    for (const MenuItem& item : menuTable())
        if (item.menu == std::string(kFile))
            lastOfFile = &item;
    // Stops the test when File has no row, since the next line reads through the pointer.
    ASSERT_NE(lastOfFile, nullptr);
    EXPECT_STREQ(lastOfFile->caption, "End(&X)");
}

// Collects the places of all rows once and then looks up each expected one. The check runs in one
// direction: a row that has no entry in kCaptions passes unnoticed, so a new item needs its own
// entry there to be covered. Two rows with the same place also count as one in the set.
TEST(MenuTable, EveryCaptionIsUnderItsMenuVerbatim) {
    QSet<QString> places;
    for (const MenuItem& item : menuTable())
        places.insert(place(item));
    for (const Caption& c : kCaptions) {
        // Must be put together exactly as place() does it, separators included. If only one of the
        // two is changed, every lookup fails although the table is right.
        const QString want = QString::fromUtf8(c.menu) + QStringLiteral(" > ") + QString::fromUtf8(c.submenu) + QStringLiteral(" > ") +
                             QString::fromUtf8(c.caption);
        EXPECT_TRUE(places.contains(want)) << want.toStdString();
    }
}

// Checks the rules that hold for each row by itself, plus two that hold across rows: an id occurs
// once, and a shortcut leads back to the row that declares it.
TEST(MenuTable, EachItemWorksOrSaysWhatIsMissing) {
    QSet<QString> ids;
    for (const MenuItem& item : menuTable()) {
        // Adds the id to each failure below, since the expectations themselves do not say which
        // row they were looking at.
        SCOPED_TRACE(item.id);
        EXPECT_FALSE(ids.contains(QLatin1String(item.id))) << "id used twice";
        ids.insert(QLatin1String(item.id));
        // An assertion rather than an expectation, so a row without a caption ends the whole test
        // and the rows after it are not looked at.
        ASSERT_NE(item.caption, nullptr);
        // Exactly one of: a command, or the tooltip naming the part that is missing.
        EXPECT_NE(item.run == nullptr, item.disabledTip == nullptr);
        // The tip has to open and close with fixed text, with the name of the missing part between
        // the parentheses. AnItemNotBuiltChangesOnlyLbl2 expects this same text in Lbl2, so it is
        // what the user reads after choosing the item.
        if (item.disabledTip) {
            const QString tip = QString::fromUtf8(item.disabledTip);
            EXPECT_TRUE(tip.startsWith(u"Not available yet (") && tip.endsWith(u')')) << tip.toStdString();
        }
        // A row may have a check mark or a tooltip or neither, but not both: an item that cannot
        // run has no state to show as checked.
        EXPECT_EQ(item.isChecked != nullptr && item.disabledTip != nullptr, false);
        // The lookup returns a single row for a key, so when two rows declare the same one, at
        // least one of them gets the other's address back and fails. Comparing addresses also
        // means the lookup must return the table's own row and not a copy.
        if (item.shortcut)
            EXPECT_EQ(findMenuItemByShortcut(QKeySequence(QString::fromLatin1(item.shortcut))[0].key(),
                                             QKeySequence(QString::fromLatin1(item.shortcut))[0].keyboardModifiers()),
                      &item)
                << "two items share the key " << item.shortcut;
    }
}

// Keeps a shortcut from appearing twice in one menu line, once in the caption text and once as the
// item's key. Rows whose caption already spells out the key must therefore leave shortcut null.
TEST(MenuTable, AKeyNamedInTheCaptionIsNotShownAgain) {
    for (const MenuItem& item : menuTable()) {
        if (!item.shortcut)
            continue;
        // Blanks go from both sides because captions space their hints freely:
        // "CursorMove[RowNmbr]  (&G)        Alt+L" becomes "CursorMove[RowNmbr](&G)Alt+L", in
        // which "Alt+L" is found.
        const QString caption = QString::fromUtf8(item.caption).remove(u' ');
        // Passing the text through QKeySequence gives the key its standard spelling before the
        // search, whatever spelling the table uses.
        const QString key = QKeySequence(QString::fromLatin1(item.shortcut)).toString().remove(u' ');
        // This is a plain substring search, so a short key also matches inside a longer one: a
        // caption ending in "Alt+F8" would fail for the shortcut "F8" as well.
        EXPECT_FALSE(caption.contains(key, Qt::CaseInsensitive)) << item.id << " " << item.shortcut;
    }
}

// Runs each row that has a tooltip and compares the state before and after. When every row has its
// command, the loop skips them all and the test passes without checking anything.
TEST(MenuTable, AnItemNotBuiltChangesOnlyLbl2) {
    for (const MenuItem& item : menuTable()) {
        if (!item.disabledTip)
            continue;
        SCOPED_TRACE(item.id);
        // A new bench for each row, so a change made by one item cannot hide or cause a difference
        // in the next.
        TestBench bench;
        Workbench& wb = bench.wb();
        // Gives the program box some content, so that an item which clears or rewrites it shows up
        // in the comparison.
        wb.f.TFX->setText(QStringLiteral("12 7"));
        // Has to be taken after the text is set and before the item runs. Taken earlier, it would
        // count the test's own text as a change made by the item.
        const Snapshot before(wb);
        runMenuItem(wb, item);
        // Snapshot leaves out label 2 because that label is meant to change, so its new text is
        // checked separately here.
        EXPECT_EQ(wb.f.Lbl[2].text(), QString::fromUtf8(item.disabledTip));
        // Covers just what Snapshot records. State that a command could change elsewhere must be
        // added to Snapshot before this line can notice it.
        EXPECT_TRUE(Snapshot(wb) == before);
    }
}

// The item stands under two menus with the same caption, so the rows are fetched by id, which is
// unique. Both must carry the same run and guard; if one is changed alone, the two entries start
// to behave differently.
TEST(MenuTable, OneCommandServesBothPictureBoxInitialisations) {
    const MenuItem* ini = findMenuItem(QStringLiteral("PctrBxINI"));
    const MenuItem* graph = findMenuItem(QStringLiteral("PctrBxINIGrf"));
    ASSERT_TRUE(ini && graph);
    EXPECT_STREQ(ini->menu, kIni);
    EXPECT_STREQ(graph->menu, kGraph);
    EXPECT_EQ(ini->run, graph->run);
    EXPECT_EQ(ini->guard, graph->guard);
}

TEST(MenuTable, EndClosesTheWindow) {
    TestBench bench;
    runMenuItem(bench.wb(), *findMenuItem(QStringLiteral("End")));
    // Exactly one close is expected: 0 would mean the command never reached the window, 2 that it
    // closed it twice.
    EXPECT_EQ(bench.fakes().window.closeCount, 1);
}

// Ties each key to the caption it must lead to. The check ends at the row found for the key; no
// command is executed, so the list can include items such as Print without a bench.
TEST(MenuTable, MenuKeysRunTheirItems) {
    struct Row { const char* key; const char* caption; };
    const Row rows[] = {
        {"F5", "TextFile Display [TxFDr]  (&O)"},
        {"F6", "Text S (&S)"},
        {"F7", "TextFile Display [PrgDr]  (&O)"},
        {"F8", "AddPctrBxData Add [ PctrBx ] (&A)"},
        {"F9", "Picture Box   Clear (&Z)"},
        {"F11", "Calculation Start   [VB] (&V)"},
        {"F12", "Calculation Start   [DLL] (&D)"},
        {"Shift+F1", "Table of Contents  (&C)"},
        {"Shift+F5", "File Display [ AddPctrBx ] (&O)"},
        {"Shift+F6", "Picture Save [ AddPctrBx ] (&S)"},
        {"Shift+F7", "File Display [ PctrBx ] (&7)"},
        {"Shift+F8", "Picture Save [ PctrBx ] (&8)"},
        {"Shift+F9", "Add Picture Box   Clear (&0)"},
        {"Shift+F11", "Current Set  Display (PctrBx) (&V)"},
        {"Shift+F12", "Current Set  Display (DtTxtBx) (&D)"},
        {"Ctrl+D", "DataBase (&D)"},
        {"Ctrl+F", "Characters Search (&F)"},
        {"Ctrl+H", "Replace (&H)"},
        {"Ctrl+I", "INIFile  Edit (&I)"},
        {"Ctrl+L", "EachRow Compare[TxtBx, DtTxtBx] (&C)"},
        {"Ctrl+N", "Initialize on INIFile  (&N)"},
        {"Ctrl+P", "Print (&P)"},
        {"Ctrl+T", "TextBox Memory(0--3) Display  (&T)"},
        {"Ctrl+W", "Standard SizeChange (&M)"},
        {"Ctrl+F4", "Reduced (&4)"},
        {"Ctrl+F5", "Standard (&5)"},
        {"Ctrl+F6", "Max (&6)"},
        {"Ctrl+F7", "PictureBox Max (&7)"},
        {"Ctrl+F8", "TextBox Max (&8)"},
        {"Ctrl+F9", "Icon (&9)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        // Splits the readable text into the two parts the lookup takes: "Shift+F5" gives the key
        // F5 and the Shift modifier. F5 alone is a different entry with a different item, so the
        // modifiers have to match too.
        const QKeyCombination k = QKeySequence(QString::fromLatin1(r.key))[0];
        const MenuItem* item = findMenuItemByShortcut(k.key(), k.keyboardModifiers());
        // Ends the test at the first key that has no item, because the caption is read through the
        // pointer next.
        ASSERT_NE(item, nullptr);
        // Only the caption is compared, not the menu. A caption that stands under two menus would
        // match in either of them.
        EXPECT_STREQ(item->caption, r.caption);
    }
}
