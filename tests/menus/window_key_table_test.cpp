// The window's key table as data: every key of the window with its exact modifiers, the
// commands that exist doing their work, and the keys of commands not built yet changing
// nothing but Lbl2.
#include "app/key_dispatch.h"
#include "app/menu_table.h"
#include "core/prompt_box.h"
#include "menus/state_snapshot.h"
#include "support/test_bench.h"
#include <QKeySequence>
#include <QSet>
#include <gtest/gtest.h>

namespace {
using M = Qt::KeyboardModifier;
const Qt::KeyboardModifiers kNone = M::NoModifier, kAlt = M::AltModifier, kCtrl = M::ControlModifier,
                            kShift = M::ShiftModifier, kShiftAlt = M::ShiftModifier | M::AltModifier,
                            kShiftCtrl = M::ShiftModifier | M::ControlModifier,
                            kCtrlAlt = M::ControlModifier | M::AltModifier;
struct Chord {
    int key;
    Qt::KeyboardModifiers mods;
};

// Every key the main window handles itself, as the window's key list names them.
const Chord kWindowKeys[] = {
    {Qt::Key_Escape, kNone}, {Qt::Key_F1, kNone}, {Qt::Key_F2, kNone}, {Qt::Key_F2, kShift}, {Qt::Key_F2, kAlt},
    {Qt::Key_F2, kCtrl}, {Qt::Key_F2, kShiftCtrl}, {Qt::Key_Up, kAlt}, {Qt::Key_Down, kAlt}, {Qt::Key_Left, kAlt},
    {Qt::Key_Right, kAlt}, {Qt::Key_A, kAlt}, {Qt::Key_B, kAlt}, {Qt::Key_S, kAlt}, {Qt::Key_M, kAlt},
    {Qt::Key_C, kAlt}, {Qt::Key_D, kAlt}, {Qt::Key_J, kAlt}, {Qt::Key_L, kAlt}, {Qt::Key_N, kAlt},
    {Qt::Key_O, kAlt}, {Qt::Key_Q, kAlt}, {Qt::Key_W, kAlt}, {Qt::Key_X, kAlt}, {Qt::Key_Z, kAlt},
    {Qt::Key_F4, kAlt}, {Qt::Key_F5, kAlt}, {Qt::Key_F8, kAlt}, {Qt::Key_F9, kAlt}, {Qt::Key_F10, kAlt},
    {Qt::Key_F11, kAlt}, {Qt::Key_F12, kAlt}, {Qt::Key_Up, kCtrl}, {Qt::Key_Down, kCtrl}, {Qt::Key_F12, kCtrl},
    {Qt::Key_Left, kShiftAlt}, {Qt::Key_Up, kShiftAlt}, {Qt::Key_Right, kShiftAlt}, {Qt::Key_Down, kShiftAlt},
    {Qt::Key_C, kShiftAlt}, {Qt::Key_L, kShiftAlt}, {Qt::Key_M, kShiftAlt}, {Qt::Key_V, kShiftAlt},
    {Qt::Key_X, kShiftAlt}, {Qt::Key_O, kShiftAlt}, {Qt::Key_Z, kShiftAlt}, {Qt::Key_Space, kShiftCtrl},
    {Qt::Key_0, kShiftCtrl}, {Qt::Key_C, kShiftCtrl}, {Qt::Key_D, kShiftCtrl}, {Qt::Key_E, kShiftCtrl},
    {Qt::Key_F, kShiftCtrl}, {Qt::Key_P, kShiftCtrl}, {Qt::Key_S, kShiftCtrl}, {Qt::Key_L, kShiftCtrl},
    {Qt::Key_F3, kShiftCtrl}, {Qt::Key_F4, kShiftCtrl}, {Qt::Key_F5, kShiftCtrl}, {Qt::Key_F6, kShiftCtrl},
    {Qt::Key_F7, kShiftCtrl}, {Qt::Key_F8, kShiftCtrl}, {Qt::Key_F9, kShiftCtrl}, {Qt::Key_Space, kCtrlAlt},
    {Qt::Key_F11, kNone}, {Qt::Key_F12, kNone},
};

// The text a key shows when its command is not built yet, or empty.
QString notBuiltText(const WindowKey& row) {
    if (row.disabledTip)
        return QString::fromUtf8(row.disabledTip);
    if (const MenuItem* item = row.menuId ? findMenuItem(QString::fromLatin1(row.menuId)) : nullptr)
        return QString::fromUtf8(item->disabledTip ? item->disabledTip : "");
    return QString();
}
}  // namespace

TEST(WindowKeyTable, EveryWindowKeyHasExactlyItsModifiers) {
    for (const Chord& c : kWindowKeys) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(c.mods, Qt::Key(c.key))).toString().toStdString());
        EXPECT_NE(dispatchKey(c.key, c.mods), KeyCommand::None);
        EXPECT_TRUE(isWindowChord(c.key, c.mods));
        // Keypad and AltGr bits do not count; Shift, Ctrl and Alt do.
        EXPECT_EQ(dispatchKey(c.key, c.mods | M::KeypadModifier), dispatchKey(c.key, c.mods));
        for (Qt::KeyboardModifier extra : {M::ShiftModifier, M::ControlModifier, M::AltModifier}) {
            if (c.mods & extra)
                continue;
            const Qt::KeyboardModifiers more = c.mods | extra;
            const bool anotherRow = std::any_of(std::begin(kWindowKeys), std::end(kWindowKeys),
                                                [&](const Chord& o) { return o.key == c.key && o.mods == more; });
            if (!anotherRow && more != (kShiftAlt | kCtrl))
                EXPECT_EQ(dispatchKey(c.key, more), KeyCommand::None) << "with one modifier more";
        }
    }
    // Shift+Ctrl+Alt with any key, and the three modifier keys alone, stop the run.
    for (int key : {int(Qt::Key_A), int(Qt::Key_Space), int(Qt::Key_Alt), int(Qt::Key_Shift), int(Qt::Key_F6)})
        EXPECT_EQ(dispatchKey(key, kShiftAlt | kCtrl), KeyCommand::StopRun);
    // The start-position switch is a menu key.
    EXPECT_STREQ(findMenuItemByShortcut(Qt::Key_S, kCtrl)->id, "PgCrsrStTgl");
}

TEST(WindowKeyTable, RowsAreDistinctAndNameRealItems) {
    QSet<QString> seen;
    for (const WindowKey& row : windowKeyTable()) {
        const QString chord = QKeySequence(QKeyCombination(row.modifiers, Qt::Key(row.key))).toString();
        SCOPED_TRACE(chord.toStdString());
        EXPECT_FALSE(seen.contains(chord));
        seen.insert(chord);
        EXPECT_EQ(int(bool(row.menuId)) + int(bool(row.run)) + int(bool(row.disabledTip)), 1);
        if (row.menuId) {
            EXPECT_NE(findMenuItem(QString::fromLatin1(row.menuId)), nullptr) << row.menuId;
        }
        // A key is bound once: never also a menu key of an item.
        const MenuItem* menuKey = findMenuItemByShortcut(row.key, row.modifiers);
        if (menuKey && row.menuId)
            EXPECT_STREQ(menuKey->id, row.menuId);
    }
}

TEST(WindowKeyTable, AKeyNotBuiltChangesOnlyLbl2) {
    // The rows of the key table, and the menu keys of items not built yet.
    std::vector<std::pair<Chord, QString>> keys;
    for (const WindowKey& row : windowKeyTable())
        if (!notBuiltText(row).isEmpty())
            keys.push_back({{row.key, row.modifiers}, notBuiltText(row)});
    for (const MenuItem& item : menuTable())
        if (item.shortcut && item.disabledTip) {
            const QKeyCombination k = QKeySequence(QString::fromLatin1(item.shortcut))[0];
            keys.push_back({{k.key(), k.keyboardModifiers()}, QString::fromUtf8(item.disabledTip)});
        }
    if (keys.empty())
        GTEST_SKIP() << "every key of the window and every menu key has its command";
    for (const auto& [chord, tip] : keys) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(chord.mods, Qt::Key(chord.key))).toString().toStdString());
        for (int pgOn : {0, 1}) {   // idle, and during a run (Ctrl+F6 there keeps the preset too)
            TestBench bench;
            Workbench& wb = bench.wb();
            wb.f.TFX->setText(QStringLiteral("12 7"));
            wb.f.PgON = pgOn;
            const Snapshot before(wb);
            EXPECT_TRUE(runWindowKey(wb, chord.key, chord.mods));
            EXPECT_EQ(wb.f.Lbl[2].text(), tip);
            EXPECT_TRUE(Snapshot(wb) == before);
        }
    }
}

TEST(WindowKeyTable, EscByRunState) {
    struct Case { int pgOn; const char* haltBefore; const char* haltAfter; int escSw; };
    const Case cases[] = {
        {0, "0", "0", 1},             // no run: the prompt closes
        {1, "0", "FrmKey", 1},        // a run holds at its next step
        {1, "VBCode", "VBCode", 0},   // a run held by its code keeps its halt
        {2, "0", "FrmKey", 1},        // a run with a timer, no interval action armed
        {3, "0", "0", 1},             // only a timer waits, without an interval action
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pgOn);
        TestBench bench;
        Workbench& wb = bench.wb();
        openPrompt(wb, QStringLiteral("PctrLn"), QString(), QStringLiteral("prompt"));
        wb.f.PgON = c.pgOn;
        wb.f.HLTON = QString::fromLatin1(c.haltBefore);
        EXPECT_TRUE(runWindowKey(wb, Qt::Key_Escape, kNone));
        EXPECT_EQ(wb.f.HLTON, QString::fromLatin1(c.haltAfter));
        EXPECT_EQ(wb.m.EscSw, c.escSw);
        EXPECT_EQ(wb.f.TInput.isOpen(), c.pgOn != 0);
    }
}

TEST(WindowKeyTable, ClockTimersAndStops) {
    TestBench bench;
    Workbench& wb = bench.wb();
    // Alt+Z restarts the run time measurement.
    bench.fakes().advance(5000);
    runWindowKey(wb, Qt::Key_Z, kAlt);
    EXPECT_EQ(wb.f.Lbl[3].text(), QStringLiteral("0[Sec]"));
    EXPECT_DOUBLE_EQ(wb.f.TQmx_PgSt, wb.clockMs());
    // Shift+Alt+Z: every timer off.
    bench.run(QStringLiteral("100T%G1 E :L1 1 '"), false);
    runWindowKey(wb, Qt::Key_Z, kShiftAlt);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("All Timer OFF"));
    EXPECT_EQ(wb.f.PgON, 0);
    // Shift+Ctrl+Alt alone stops a held run.
    bench.run(QStringLiteral("1 , 2 '"), false);
    ASSERT_NE(wb.f.PgON, 0);
    runWindowKey(wb, Qt::Key_Alt, kShiftAlt | kCtrl);
    EXPECT_EQ(wb.f.PgON, 0);
    EXPECT_TRUE(wb.f.Lbl[3].text().startsWith(QLatin1String("PgOFF"))) << wb.f.Lbl[3].text().toStdString();
    // Ctrl+Alt+Space: the stop reported as the process stop; the workbench goes on working.
    bench.run(QStringLiteral("1 , 2 '"), false);
    runWindowKey(wb, Qt::Key_Space, kCtrlAlt);
    EXPECT_EQ(wb.f.PgON, 0);
    EXPECT_EQ(wb.m.BsySw, 0);
    EXPECT_TRUE(wb.f.BxPctrF.printLog().join(u'|').contains(QLatin1String("TOVEX.EXE  ProcessStop")));
    const RunResult after = bench.run(QStringLiteral("3 '"));
    EXPECT_EQ(after.printed.value(after.printed.size() - 1), QStringLiteral(" 3 ")) << after.transcript().toStdString();
    EXPECT_TRUE(after.report.startsWith(QLatin1String("PgEnd"))) << after.report.toStdString();
}

TEST(WindowKeyTable, ScrollAndPointerKeys) {
    TestBench bench;
    Workbench& wb = bench.wb();
    FakeWindow& window = bench.fakes().window;
    // Alt+arrows scroll the program box a row or two columns; Ctrl+Up/Down the data text box.
    runWindowKey(wb, Qt::Key_Down, kAlt);
    runWindowKey(wb, Qt::Key_Down, kAlt);
    runWindowKey(wb, Qt::Key_Up, kAlt);
    runWindowKey(wb, Qt::Key_Right, kAlt);
    EXPECT_EQ(wb.f.memTFX.firstLine(), 1);
    EXPECT_EQ(wb.f.memTFX.firstColumn(), 2);
    runWindowKey(wb, Qt::Key_Down, kCtrl);
    EXPECT_EQ(wb.f.memBxTxD.firstLine(), 1);
    EXPECT_EQ(wb.f.memTFX.firstLine(), 1);
    // Shift+Alt+arrows move the pointer by PntrMvDfN pixels.
    runWindowKey(wb, Qt::Key_Left, kShiftAlt);
    wb.f.PntrMvDfN = 3;
    runWindowKey(wb, Qt::Key_Down, kShiftAlt);
    EXPECT_EQ(window.pointerMoves, (std::vector<std::pair<int, int>>{{-10, 0}, {0, 3}}));
    // Shift+Alt+O: the position display on, the pointer on the picture box.
    runWindowKey(wb, Qt::Key_O, kShiftAlt);
    EXPECT_NE(wb.f.GrfPtSw, 0);
    EXPECT_EQ(window.pointerCentred, 1);
    // A desktop that places no pointer says so.
    window.pointerMovable = false;
    runWindowKey(wb, Qt::Key_Up, kShiftAlt);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Pointer Move   not available on this desktop"));
}

TEST(WindowKeyTable, F2BringsBackTheToolWindowUsedLast) {
    TestBench bench;
    Workbench& wb = bench.wb();
    const Snapshot idle(wb);
    runWindowKey(wb, Qt::Key_F2, kNone);   // none used yet: nothing
    EXPECT_TRUE(Snapshot(wb) == idle);
    EXPECT_EQ(wb.f.Lbl[2].text(), QString());
    wb.f.LstFrm = QStringLiteral("FSrch");
    runWindowKey(wb, Qt::Key_F2, kNone);
    EXPECT_EQ(wb.f.Lbl[2].text(), QString::fromUtf8(findMenuItem(QStringLiteral("SrchChr"))->disabledTip));
    // Ctrl+F2 makes the database window the last one.
    runWindowKey(wb, Qt::Key_F2, kCtrl);
    EXPECT_EQ(wb.f.LstFrm, QStringLiteral("FDtBs"));
}
