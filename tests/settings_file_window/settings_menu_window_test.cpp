// The settings menus in the main window on the offscreen platform: captions and keys as the
// user sees them, the nested Edit submenus, and the display commands run from their actions.
#include "app/main_window.h"
#include "app/settings_file.h"
#include "core/workbench.h"
#include "ui/fake_services.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a main window on fake services and examines its menus through the Qt objects themselves:
// menus are looked up by exact title, actions by object name. The first test compares order,
// caption and key of one menu with a table, then walks nested submenus and triggers a radio item
// to see the setting change. The second triggers two display actions and reads the results from
// the workbench's print entries and from a text widget in the window. The workbench is declared
// before the window that is built on it, so it is destroyed after it.
QMenu* topMenu(QMainWindow& w, const QString& title) {
    for (QAction* a : w.menuBar()->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

// Accepts a null parent so that lookups can be nested: a missing outer menu yields null at the end
// instead of a crash halfway. A title that belongs to a plain command also gives null, as its
// action has no menu.
QMenu* subMenu(QMenu* parent, const QString& title) {
    if (!parent)
        return nullptr;
    for (QAction* a : parent->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

TEST(SettingsMenuWindow, CaptionsAndKeys) {
    FakeServices fakes;
    Workbench wb(fakes.services());
    MainWindow window(wb);
    QMenu* ini = topMenu(window, QStringLiteral("InitialSetting(&I)"));
    ASSERT_NE(ini, nullptr);
    // The rows stand in menu order, since their ids also form the expected order. An empty key
    // means that the action must have no shortcut.
    const struct { const char* id; const char* caption; const char* key; } rows[] = {
        {"SetShwPctr", "Current Set  Display (PctrBx) (&V)", "Shift+F11"},
        {"SetShwDtTxt", "Current Set  Display (DtTxtBx) (&D)", "Shift+F12"},
        {"TxtBxINI", "TextBox  Initialize (&X)", ""},
        {"PctrBxINI", "PictureBox  Initialize (&G)   Alt+F8", ""},   // the caption names its key
        {"PrgrmINI", "Program Initialize (&P)", ""},
        {"CmmINI", "RS-232C  Initialize (&C)", ""},
        {"INIFNew", "Initialize on INIFile  (&N)", "Ctrl+N"},
        {"TxtMClr", "TextMemory   (   TxtM 0--3 )     Clear  (&T)", ""},
        {"BnryMClr", "BinaryMemory ( BnryM 0--3 )     Clear  (&B)", ""},
        {"INIFRc", "Current Set   INIFile Record (&R)", ""},
        {"INIFEd", "INIFile  Edit (&I)", "Ctrl+I"},
    };
    QStringList order;
    // Every action counts, so an added entry or an unnamed separator would put a name into order
    // that want lacks.
    for (QAction* a : ini->actions())
        order << a->objectName();
    QStringList want;
    for (const auto& r : rows) {
        want << QString::fromLatin1(r.id);
        // findChild searches the whole window, not just this menu; that the action sits in this
        // menu follows from the order comparison below.
        QAction* a = window.findChild<QAction*>(QString::fromLatin1(r.id));
        ASSERT_NE(a, nullptr) << r.id;
        EXPECT_EQ(a->text(), QString::fromLatin1(r.caption)) << r.id;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(r.key))) << r.id;
    }
    EXPECT_EQ(order, want);
    // Program Initialize is not in the Program menu.
    for (QAction* a : topMenu(window, QStringLiteral("Program(&P)"))->actions())
        EXPECT_NE(a->objectName(), QStringLiteral("PrgrmINI"));
    // Edit › Setting › the editor and the redraw choices, as radio items.
    QMenu* setting = subMenu(topMenu(window, QStringLiteral("Edit(&E)")), QStringLiteral("Setting  (&Q)"));
    QMenu* editor = subMenu(setting, QStringLiteral("INIFile Edit (&E)"));
    QMenu* redraw = subMenu(setting, QStringLiteral("AutoRecord  for  Picture ReDisplay  (&A)"));
    // One check covers the whole chain, because a missing Edit or Setting menu makes both pointers
    // null as well.
    ASSERT_TRUE(editor && redraw);
    ASSERT_EQ(editor->actions().size(), 2);
    EXPECT_EQ(editor->actions()[0]->text(), QStringLiteral("OuterEditor (&0)"));
    EXPECT_EQ(editor->actions()[1]->text(), QStringLiteral("TextBox (&1)"));
    EXPECT_TRUE(editor->actions()[1]->isChecked());
    EXPECT_EQ(redraw->actions()[0]->text(), QStringLiteral("OFF (&0)"));
    EXPECT_EQ(redraw->actions()[1]->text(), QStringLiteral("ON   (&1)"));
    // trigger() takes the same route as a click. Item 0 must store 0 in INIEd and, the items being
    // exclusive, take the check mark away from item 1.
    editor->actions()[0]->trigger();
    EXPECT_EQ(wb.settings.cur.INIEd, 0);
    EXPECT_TRUE(editor->actions()[0]->isChecked());
    EXPECT_FALSE(editor->actions()[1]->isChecked());
    // The Graph menu keeps its own "Setting  (&Q)".
    QMenu* graphSetting = subMenu(topMenu(window, QStringLiteral("Graph(&G)")), QStringLiteral("Setting  (&Q)"));
    ASSERT_NE(graphSetting, nullptr);
    EXPECT_EQ(graphSetting->actions().value(0)->objectName(), QStringLiteral("PctrLn"));
}

TEST(SettingsMenuWindow, DisplaysFromTheirActions) {
    FakeServices fakes;
    Workbench wb(fakes.services());
    QTemporaryDir dir;
    wb.iniPath = dir.filePath(QStringLiteral("QMX.INI"));
    MainWindow window(wb);
    window.findChild<QAction*>(QStringLiteral("SetShwPctr"))->trigger();
    bool found = false;
    // found stays false when no entry reads "[Main]"; if several do, the last one decides.
    for (const auto& e : wb.f.BxPctrF.printEntries())
        if (e.text == u"[Main]")
            found = e.x == 2300;
    EXPECT_TRUE(found);
    window.findChild<QAction*>(QStringLiteral("SetShwDtTxt"))->trigger();
    auto* data = window.findChild<QPlainTextEdit*>(QStringLiteral("BxTxD"));
    ASSERT_NE(data, nullptr);
    // isHidden asks only for the widget's own state. isVisible would also need the window to be
    // shown, which this test never does itself.
    EXPECT_FALSE(data->isHidden());
    EXPECT_TRUE(data->toPlainText().startsWith(QStringLiteral("[Main]\nTxFDr=")));
    EXPECT_EQ(wb.m.BsySw, 0);
}

}  // namespace
