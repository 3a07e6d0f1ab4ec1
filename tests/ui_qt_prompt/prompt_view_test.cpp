// The prompt box and the status labels in the main window: a prompt opened by the model shows
// as a selected, focused line edit in its place; typed text, Enter, Tab and Esc reach the model;
// clicks on Lbl1 carry their modifiers; a run from the menu hands the focus to TXYZ1.
#include "app/main_window.h"
#include "core/prompt_box.h"
#include "graph/position_display.h"
#include "interp/run.h"
#include "support/test_bench.h"
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Drives the real main window with synthetic key and mouse events and checks the outcome in the Qt
// widgets and in the Workbench model behind them. Every test starts from a Window, which shows a
// MainWindow on its own TestBench and looks up the widgets by object name. Calls such as
// openPrompt change the model, and processEvents then lets pending layout and focus changes land
// before the widgets are read. Keys and clicks travel the other way, after which the labels,
// settings and prompt state of the model are compared.
struct Window {
    Window() : window(bench.wb()) {
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        edit = window.findChild<QLineEdit*>(QStringLiteral("TInput"));
        lbl1 = window.findChild<QWidget*>(QStringLiteral("Lbl1"));
        picture = window.findChild<QWidget*>(QStringLiteral("BxPctrF"));
        tfx = window.findChild<QPlainTextEdit*>(QStringLiteral("TFX"));
    }
    Workbench& wb() { return bench.wb(); }
    // Brings widgets with different parents into the coordinates of the window, so that their
    // rectangles can be compared.
    QRect inWindow(QWidget* w) const { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); }

    // Declared before window: members are built in this order and window needs bench.wb().
    // Destruction runs in reverse, so the widgets go while the Workbench still exists.
    TestBench bench;
    MainWindow window;
    // These pointers are not owned here; they belong to the widget tree of window and stay null
    // when no child has the name.
    QLineEdit* edit = nullptr;
    QWidget* lbl1 = nullptr;
    QWidget* picture = nullptr;
    QPlainTextEdit* tfx = nullptr;
};
}  // namespace

TEST(PromptView, TypedNumberAndEnterReachTheMode) {
    Window w;
    Workbench& wb = w.wb();
    ASSERT_NE(w.edit, nullptr);
    EXPECT_TRUE(w.edit->isHidden());
    EXPECT_EQ(w.edit->toolTip(), QStringLiteral(" Tabキーで計算ウィンドウ  Escキーでキャンセル "));

    openPrompt(wb, QStringLiteral("PctrLn"), QStringLiteral("5"), QStringLiteral("Line Size"));
    QApplication::processEvents();
    ASSERT_TRUE(w.edit->isVisible());
    EXPECT_EQ(w.edit->selectedText(), QStringLiteral("5"));
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Line Size"));
    // Above Lbl1, by the left edge of the program box, 585 twips wide.
    const QRect box = w.inWindow(w.edit), label = w.inWindow(w.lbl1);
    EXPECT_LE(box.bottom(), label.top());
    // With the check above, this allows a gap of at most one label height, without tying the test
    // to exact pixels.
    EXPECT_GE(box.bottom(), label.top() - label.height());
    EXPECT_GE(box.left(), w.inWindow(w.tfx).left());
    // No width was passed to openPrompt, so this is the default: 585 / 15 = 39 pixels.
    EXPECT_EQ(w.edit->width(), 39);

    QTest::keyClicks(w.edit, QStringLiteral("3, 7"));   // replaces the selected text
    // Read before Enter: the model follows the typing and already holds the first of the two
    // numbers.
    EXPECT_EQ(wb.f.TInput.InputDX, 3);
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(wb.settings.cur.PXYSz, 3);
    EXPECT_EQ(wb.settings.cur.PGrSz, 7);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("PXYSz = 3 ,  PGrSz = 7"));
    EXPECT_TRUE(w.edit->isVisible());                   // open for the next numbers
    // Selected again after Enter, so the next typing replaces the old numbers.
    EXPECT_EQ(w.edit->selectedText(), QStringLiteral("3, 7"));

    QTest::keyClick(w.edit, Qt::Key_Tab);
    EXPECT_TRUE(w.tfx->hasFocus());
    // Tab only moves the focus; the prompt stays open until Esc.
    EXPECT_TRUE(wb.f.TInput.isOpen());
    w.edit->setFocus();
    QTest::keyClick(w.edit, Qt::Key_Escape);
    EXPECT_TRUE(w.edit->isHidden());
    EXPECT_EQ(wb.f.TInput.TInputSw, QString());
    EXPECT_EQ(wb.f.Lbl[2].text(), QString());
}

TEST(PromptView, PictureTopPlaceClickAndHint) {
    Window w;
    Workbench& wb = w.wb();
    openPrompt(wb, QStringLiteral("PctrLn"), QStringLiteral("12"), QString(), 1550, PromptPlace::PictureTop);
    QApplication::processEvents();
    const QRect box = w.inWindow(w.edit), pic = w.inWindow(w.picture);
    EXPECT_TRUE(pic.contains(box.topLeft()));
    EXPECT_LT(box.top() - pic.top(), box.height());
    // Integer division: 1550 / 15 gives 103 pixels.
    EXPECT_EQ(w.edit->width(), 1550 / 15);

    // Opening the prompt selects its text, so the selection is removed first; what is selected
    // afterwards comes from the click.
    w.edit->deselect();
    QTest::mouseClick(w.edit, Qt::LeftButton, Qt::NoModifier, QPoint(2, w.edit->height() / 2));
    EXPECT_EQ(w.edit->selectedText(), QStringLiteral("12"));
    // The enter event is sent by hand, so the hint does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w.edit, &enter);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("Draw Line Size  [XY Axis , Graph]  1~1000[Pixel]"));
}

TEST(PromptView, Lbl1ClicksCarryTheirModifiers) {
    Window w;
    Workbench& wb = w.wb();
    wb.f.TFX->setText(QStringLiteral("1+2"));
    wb.f.TFX->setSelStart(2);
    // Set after setText, so the flag is up whatever setText does to it.
    wb.f.TFX->setModified(true);
    QTest::mouseClick(w.lbl1, Qt::RightButton, Qt::ControlModifier);   // the right button does nothing
    EXPECT_TRUE(wb.f.TFX->isModified());
    QTest::mouseClick(w.lbl1, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(wb.f.TFX->isModified());
    // A selection start of 2 is counted from 0, hence character 3 and column 3 in the label.
    EXPECT_EQ(wb.f.Lbl[1].text(), QStringLiteral("3[Chrctr]  1[Row]  3[Column]  1/1[P]"));

    QTest::mouseClick(w.lbl1, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(w.edit->isVisible());
    EXPECT_EQ(w.edit->selectedText(), QStringLiteral("1"));
    QTest::keyClicks(w.edit, QStringLiteral("6"));
    QTest::keyClick(w.edit, Qt::Key_Enter);
    // The typed 6 replaces the selected 1 and names the slot; the value stored is the caret's
    // character, still 3.
    EXPECT_EQ(wb.settings.cur.CrPtJ[6], 3);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("ChrctrNumber  M6 = 3"));
}

TEST(PromptView, RunFromTheMenuFocusesTheFirstCoordinateBox) {
    Window w;
    Workbench& wb = w.wb();
    GrfXYSet(wb);
    QApplication::processEvents();
    auto* txyz1 = w.window.findChild<QLineEdit*>(QStringLiteral("TXYZ1"));
    ASSERT_NE(txyz1, nullptr);
    // The focus starts elsewhere, so finding it on TXYZ1 later is the work of the run.
    w.tfx->setFocus();
    wb.f.TFX->setText(QStringLiteral("1+1 '"));
    QmxStVB(wb);
    EXPECT_TRUE(txyz1->hasFocus());
}

TEST(PromptView, EnterCyclesTheCoordinateBoxes) {
    // order lists box numbers, and each neighbouring pair is one Enter: {1, 2, 1, 2} means 1 to 2,
    // 2 back to 1, then 1 to 2 again.
    struct Case { void (*set)(Workbench&); std::vector<int> order; };
    const Case cases[] = {
        {GrfXYSet, {1, 2, 1, 2}},          // TXYZ3 hidden: back to TXYZ1
        {GrfXYZSet, {1, 2, 3, 1, 2}},
    };
    for (const Case& c : cases) {
        // A new window for each case, so that boxes shown or hidden by one setter do not affect
        // the next.
        Window w;
        c.set(w.wb());
        QApplication::processEvents();
        // Index 0 stays unused, so boxes[i] is TXYZi.
        QLineEdit* boxes[4] = {nullptr};
        for (int i = 1; i <= 3; ++i) {
            boxes[i] = w.window.findChild<QLineEdit*>(QStringLiteral("TXYZ%1").arg(i));
            ASSERT_NE(boxes[i], nullptr);
            // With an empty box the selection check below would hold without any selection.
            boxes[i]->setText(QStringLiteral("%1.5").arg(i));
        }
        boxes[1]->setFocus();
        for (size_t k = 1; k < c.order.size(); ++k) {
            QTest::keyClick(boxes[c.order[k - 1]], Qt::Key_Return);
            QLineEdit* next = boxes[c.order[k]];
            EXPECT_TRUE(next->hasFocus()) << k;
            EXPECT_EQ(next->selectedText(), next->text()) << k;
        }
    }
}
