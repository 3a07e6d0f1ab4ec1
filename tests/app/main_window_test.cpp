// The main window on the offscreen platform: typing a program and pressing F11 runs it.
#include "app/main_window.h"
#include "core/workbench.h"
#include "ui/fake_services.h"
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

// The window is built last and so destroyed first, while the workbench it refers to still stands.
// Widgets and actions are found by object name, so renaming one in the window breaks the lookups
// here. The run starts through trigger(); F11 is only compared as the action's shortcut, and no
// key event is sent.
TEST(MainWindow, F11RunsTheProgramBox) {
    FakeServices fakes;
    Workbench wb(fakes.services());
    MainWindow window(wb);
    window.show();
    auto* tfx = window.findChild<QPlainTextEdit*>(QStringLiteral("TFX"));
    ASSERT_NE(tfx, nullptr);
    tfx->setPlainText(QStringLiteral("12 7"));
    QAction* start = window.findChild<QAction*>(QStringLiteral("QmxStVB"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->shortcut(), QKeySequence(Qt::Key_F11));
    start->trigger();
    // The whole list is compared, so one more printed line, such as the 12, would fail.
    EXPECT_EQ(wb.f.BxPctrF.printLog(), QStringList{QStringLiteral(" 7 ")});
    auto* lbl3 = window.findChild<QLabel*>(QStringLiteral("Lbl3"));
    ASSERT_NE(lbl3, nullptr);
    EXPECT_TRUE(lbl3->text().startsWith(QStringLiteral("PgEnd (VB)  "))) << lbl3->text().toStdString();
    EXPECT_TRUE(lbl3->text().endsWith(QStringLiteral("s  DLL0  VB2")));
}

TEST(MainWindow, ErrorPutsCursorBeforeTheCharacter) {
    FakeServices fakes;
    Workbench wb(fakes.services());
    MainWindow window(wb);
    auto* tfx = window.findChild<QPlainTextEdit*>(QStringLiteral("TFX"));
    tfx->setPlainText(QStringLiteral("1 ? 2"));
    window.findChild<QAction*>(QStringLiteral("QmxStVB"))->trigger();
    // In "1 ? 2" the question mark has index 2, the cursor position just before it; the message
    // counts characters from 1 and so says 3.
    EXPECT_EQ(tfx->textCursor().position(), 2);
    EXPECT_EQ(wb.f.BxPctrF.printLog().value(1), QStringLiteral("ErPt=3  [EXE]"));
    // The message is yellow in the picture box.
    EXPECT_EQ(wb.m.StopSw, 10000);
}

TEST(MainWindow, MenuItemsCheckTheirSetting) {
    FakeServices fakes;
    Workbench wb(fakes.services());
    MainWindow window(wb);
    QAction* end1 = window.findChild<QAction*>(QStringLiteral("EndCrsrStPt"));
    QAction* end2 = window.findChild<QAction*>(QStringLiteral("EndCrsrEndPt"));
    ASSERT_TRUE(end1 && end2);
    EXPECT_TRUE(end2->isChecked());
    end1->trigger();
    EXPECT_EQ(wb.settings.cur.EndCr, 1);
    EXPECT_TRUE(end1->isChecked());
    EXPECT_FALSE(end2->isChecked());
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("StartPosition     ( EndCr = 1 )"));
}

// The switch and the item PgCrsrStON share the setting PgStP: the first trigger must leave 1 and
// check the other item, the second must leave 0.
TEST(MainWindow, CtrlSSwitchesTheStartPosition) {
    FakeServices fakes;
    Workbench wb(fakes.services());
    MainWindow window(wb);
    QAction* toggle = window.findChild<QAction*>(QStringLiteral("PgCrsrStTgl"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    toggle->trigger();
    EXPECT_EQ(wb.settings.cur.PgStP, 1);
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("PgCrsrStON"))->isChecked());
    toggle->trigger();
    EXPECT_EQ(wb.settings.cur.PgStP, 0);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Text MostFront  Start"));
}
