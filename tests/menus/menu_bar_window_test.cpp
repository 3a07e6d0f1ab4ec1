// The menu bar in the real window (offscreen): the menus in order, items not built yet
// disabled with their tooltip, and keys reaching the window, not the program box.
#include "app/main_window.h"
#include "app/menu_table.h"
#include "core/workbench.h"
#include "ui/fake_services.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct WindowBench {
    WindowBench() {
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        tfx = window.findChild<QPlainTextEdit*>(QStringLiteral("TFX"));
        tfx->setPlainText(QStringLiteral("abc"));
        tfx->setFocus();
    }
    FakeServices fakes;
    Workbench wb{fakes.services()};
    MainWindow window{wb};
    QPlainTextEdit* tfx = nullptr;
};
}  // namespace

TEST(MenuBarWindow, MenusInOrderAndItemsNotBuiltDisabledWithTheirTooltip) {
    WindowBench b;
    QStringList bar;
    for (QAction* a : b.window.menuBar()->actions())
        bar << a->text();
    QStringList want;
    for (const char* c : menuBarCaptions())
        want << QString::fromUtf8(c);
    EXPECT_EQ(bar, want);
    for (const MenuItem& item : menuTable()) {
        SCOPED_TRACE(item.id);
        auto* action = b.window.findChild<QAction*>(QString::fromLatin1(item.id));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isEnabled(), item.disabledTip == nullptr);
        if (item.disabledTip) {
            EXPECT_EQ(action->toolTip(), QString::fromUtf8(item.disabledTip));
            auto* menu = qobject_cast<QMenu*>(action->parent());
            ASSERT_NE(menu, nullptr);
            EXPECT_TRUE(menu->toolTipsVisible());
        }
    }
    // An "&" before a blank is shown, not taken as a mnemonic.
    EXPECT_EQ(b.window.findChild<QAction*>(QStringLiteral("CmmLnOFF"))->text(),
              QStringLiteral("Line OFF  (&X)     ( \"Line OFF\" Send  &&  End )"));
}

TEST(MenuBarWindow, KeysOfTheWindowNeverTypeIntoTheProgramBox) {
    using M = Qt::KeyboardModifier;
    WindowBench b;
    struct Case { Qt::Key key; Qt::KeyboardModifiers mods; const char* lbl2; };
    const Case cases[] = {
        {Qt::Key_C, M::AltModifier, "RowNumber(Text MostFront Critera)"},   // the next cursor-move unit
        {Qt::Key_C, M::AltModifier | M::ShiftModifier, "Picture領域Delete  [Left,Down,Up,Right] ( OFF -->  EscKey )"},
        {Qt::Key_F12, M::ControlModifier, ""},   // the round trip's resume, with no round trip
        {Qt::Key_Space, M::ControlModifier | M::AltModifier, nullptr},   // the emergency stop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(c.mods, c.key)).toString().toStdString());
        b.tfx->setFocus();
        b.wb.f.Lbl[2].clear();
        QTest::keyClick(b.tfx, c.key, c.mods);
        QApplication::processEvents();
        EXPECT_EQ(b.tfx->toPlainText(), QStringLiteral("abc"));
        if (c.lbl2)
            EXPECT_EQ(b.wb.f.Lbl[2].text(), QString::fromUtf8(c.lbl2));
    }
    EXPECT_TRUE(b.wb.f.BxPctrF.printLog().join(u'|').contains(QLatin1String("TOVEX.EXE  ProcessStop")));
    // A menu key of an item that works runs it: Ctrl+T opens its memory prompt.
    b.tfx->setFocus();
    QTest::keyClick(b.tfx, Qt::Key_T, M::ControlModifier);
    EXPECT_EQ(b.wb.f.TInput.TInputSw, QStringLiteral("MTxtShw"));
    EXPECT_EQ(b.tfx->toPlainText(), QStringLiteral("abc"));
}
