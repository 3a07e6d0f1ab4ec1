// LabelView and PictureView: they mirror their models and report clicks.
#include "ui/label_model.h"
#include "ui/picture_canvas.h"
#include "ui/qt/label_view.h"
#include "ui/qt/picture_view.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

TEST(LabelView, MirrorsTheModelAndReportsLeftClicks) {
    QWidget window;
    LabelModel model;
    // Declared after the window and the model, so it is destroyed first: it leaves its parent
    // before the window deletes its children, and never outlives its model.
    LabelView view(&model, &window);
    window.show();

    model.setText(QStringLiteral("<b>1 < 2</b>"));
    model.setColour(0x00FFFF);   // yellow
    model.setToolTip(QStringLiteral("<i>tip</i>"));
    EXPECT_EQ(view.text(), QStringLiteral("<b>1 < 2</b>"));
    EXPECT_EQ(view.textFormat(), Qt::PlainText);
    EXPECT_EQ(view.palette().color(QPalette::WindowText), QColor(255, 255, 0));
    // Qt detects rich text in tool tips by itself and offers no format switch on the widget, so
    // the view has to escape the markup.
    EXPECT_TRUE(view.toolTip().contains(QStringLiteral("&lt;i&gt;"))) << "markup shown as text";

    // -1 means no colour of its own: the label goes back to the text colour of its window.
    model.setColour(-1);
    EXPECT_EQ(view.palette().color(QPalette::WindowText), window.palette().color(QPalette::WindowText));
    model.setVisible(false);
    EXPECT_TRUE(view.isHidden());
    model.setVisible(true);
    EXPECT_FALSE(view.isHidden());

    // Views made before they have a parent: no window of their own, and the model's
    // visibility holds once a layout puts them into a window.
    LabelModel hiddenModel;
    hiddenModel.setVisible(false);
    LabelView shown(&model), hidden(&hiddenModel);
    // A parentless widget becomes a top-level window once shown, so a visible model must not make
    // the view show itself yet.
    EXPECT_FALSE(shown.isVisible());
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(&shown);
    layout->addWidget(&hidden);
    // The layout queues the showing of newly added children, so it takes effect only when events
    // are processed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(hidden.isVisible());
    layout->removeWidget(&shown);
    layout->removeWidget(&hidden);

    QSignalSpy clicks(&model, &LabelModel::clicked);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier);
    QTest::mouseClick(&view, Qt::RightButton);
    // The modifier does not matter but the button does: Ctrl with left counts, right does not.
    EXPECT_EQ(clicks.count(), 1);
}

TEST(PictureView, GivesTheCanvasItsSizeAndShowsItsImage) {
    PictureCanvas canvas(10, 10);
    canvas.setScale(0, 0, 4000, 2000);
    PictureView view(&canvas);
    view.resize(320, 160);
    view.show();
    // A resize before the first show is delivered with the show, so the canvas size is checked
    // only after that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(canvas.widthPx(), 320);
    EXPECT_EQ(canvas.heightPx(), 160);
    EXPECT_EQ(canvas.scaleWidth(), 4000);

    canvas.setBackColor(0x0000FF);
    canvas.cls();
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(100, 100)), QColor(255, 0, 0));

    QSignalSpy pressed(&view, &PictureView::mousePressed);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(160, 80));
    ASSERT_EQ(pressed.count(), 1);
    const QPointF user = pressed.first().first().toPointF();
    // One pixel is 4000 / 320 = 12.5 units wide and 2000 / 160 = 12.5 high, so 13 allows an error
    // of one pixel around the centre.
    EXPECT_NEAR(user.x(), 2000, 13);
    EXPECT_NEAR(user.y(), 1000, 13);
}
