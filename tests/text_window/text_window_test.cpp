// The text workspace in the real main window (offscreen): paging the real program box with
// edits kept, the keys that act without typing, and the mouse on the data text box.
#include "app/main_window.h"
#include "core/workbench.h"
#include "text/data_text_box.h"
#include "text/paged_text.h"
#include "text/text_memories.h"
#include "ui/fake_services.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {
QString threePages() {
    QString t(2500, QChar(u'x'));
    t.replace(849, 2, QStringLiteral("\r\n"));
    t.replace(1899, 2, QStringLiteral("\r\n"));
    return t;
}

struct Window : ::testing::Test {
    FakeServices fakes;
    Workbench wb{fakes.services()};
    MainWindow window{wb};
    QPlainTextEdit* tfx = nullptr;
    QPlainTextEdit* data = nullptr;
    void SetUp() override {
        wb.settings.cur.TxtEx = 1000;
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        tfx = window.findChild<QPlainTextEdit*>(QStringLiteral("TFX"));
        data = window.findChild<QPlainTextEdit*>(QStringLiteral("BxTxD"));
        ASSERT_TRUE(tfx && data);
    }
    void key(QWidget* target, int k, Qt::KeyboardModifiers mods, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QCoreApplication::sendEvent(target, &release);
    }
};
}  // namespace

TEST_F(Window, TypingOnPageTwoIsKeptAcrossPages) {
    setWholeProgramText(wb, threePages());
    showPage(wb, 2);
    tfx->setFocus();
    tfx->moveCursor(QTextCursor::Start);
    wb.f.TFX->setModified(false);
    const int64_t rebuilds = wb.f.T32Rebuilds;
    for (const char c : {'a', 'b', 'c'})
        key(tfx, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
    EXPECT_EQ(wb.f.T32Rebuilds, rebuilds);   // typing never rebuilds the whole text
    ASSERT_TRUE(wb.f.TFX->isModified());
    showPage(wb, 1);
    showPage(wb, 2);
    EXPECT_TRUE(tfx->toPlainText().startsWith(QStringLiteral("abcx")));
    EXPECT_TRUE(wb.f.TFX->isModified());
    EXPECT_TRUE(wb.f.Lbl[1].text().contains(QStringLiteral("2/3[P]  Changed ")));
    MRcTxt(wb, 1);
    QString expected = threePages();
    expected.insert(851, QStringLiteral("abc"));
    EXPECT_EQ(wb.m.TxtM[1], expected);
}

TEST_F(Window, TextKeysActAndTypeNothing) {
    setWholeProgramText(wb, QStringLiteral("prog"));
    DTxt32Rc(wb, QStringLiteral("data"));
    tfx->setFocus();
    QApplication::processEvents();
    key(tfx, Qt::Key_X, Qt::AltModifier, QStringLiteral("x"));
    EXPECT_EQ(tfx->toPlainText(), QStringLiteral("data"));
    EXPECT_EQ(data->toPlainText(), QStringLiteral("prog"));
    key(tfx, Qt::Key_D, Qt::AltModifier, QStringLiteral("d"));
    EXPECT_TRUE(data->isVisible());
    key(QApplication::focusWidget() ? QApplication::focusWidget() : tfx, Qt::Key_D, Qt::AltModifier,
        QStringLiteral("d"));
    EXPECT_FALSE(data->isVisible());
    key(tfx, Qt::Key_T, Qt::ControlModifier, QStringLiteral("\x14"));
    EXPECT_EQ(wb.f.TInput.TInputSw, QStringLiteral("MTxtShw"));
    wb.f.TInput.box->setVisible(false);
    key(tfx, Qt::Key_B, Qt::ShiftModifier | Qt::ControlModifier, QStringLiteral("\x02"));
    EXPECT_EQ(wb.f.TInput.TInputSw, QStringLiteral("BnryMShw"));
    EXPECT_EQ(wb.f.BnryOtSw, 0);
    wb.f.TInput.box->setVisible(false);
    key(tfx, Qt::Key_O, Qt::ShiftModifier | Qt::ControlModifier, QStringLiteral("\x0F"));
    EXPECT_EQ(wb.f.BnryOtSw, 1);
    EXPECT_EQ(tfx->toPlainText(), QStringLiteral("data"));
    EXPECT_EQ(data->toPlainText(), QStringLiteral("prog"));
}

TEST_F(Window, MouseOnTheDataBox) {
    data->setVisible(true);
    DTxt32Rc(wb, QStringLiteral("values"));
    QApplication::processEvents();
    // Middle drag: three line steps of TFX per move, left or right.
    setWholeProgramText(wb, QString(3000, QChar(u'w')));
    QApplication::processEvents();
    QScrollBar* bar = tfx->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 2);
    const int start = bar->value();
    QWidget* vp = data->viewport();
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, at, vp->mapToGlobal(at), button, buttons, mods);
        QCoreApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, {50, 5}, Qt::MiddleButton, Qt::MiddleButton);
    send(QEvent::MouseMove, {60, 5}, Qt::NoButton, Qt::MiddleButton);
    EXPECT_EQ(bar->value(), start + 3 * bar->singleStep());
    send(QEvent::MouseMove, {40, 5}, Qt::NoButton, Qt::MiddleButton);
    send(QEvent::MouseMove, {30, 5}, Qt::NoButton, Qt::MiddleButton);
    EXPECT_EQ(bar->value(), start - 3 * bar->singleStep());
    send(QEvent::MouseButtonRelease, {30, 5}, Qt::MiddleButton, Qt::NoButton);
    // Shift+Ctrl+click clears the data text; a plain click does not.
    send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(dataText(wb), QStringLiteral("values"));
    send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(dataText(wb), QString());
}
