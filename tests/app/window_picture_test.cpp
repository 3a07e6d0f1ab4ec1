// The picture box in the real window (offscreen): the graph frame is laid out for the box the
// picture is shown in, and a drawing survives shrinking and growing the window.
#include "app/main_window.h"
#include "core/workbench.h"
#include "ui/fake_services.h"
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <cmath>
#include <gtest/gtest.h>

namespace {
struct PictureBench {
    PictureBench() {
        window.resize(1400, 900);
        window.show();
        settle();
        picture = window.findChild<QWidget*>(QStringLiteral("BxPctrF"));
    }
    void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    void trigger(const char* id) {
        window.findChild<QAction*>(QString::fromLatin1(id))->trigger();
        settle();
    }
    FakeServices fakes;
    Workbench wb{fakes.services()};
    MainWindow window{wb};
    QWidget* picture = nullptr;
};
}  // namespace

TEST(WindowPicture, GraphFrameFitsTheBoxShownAfterTheDataTextBox) {
    PictureBench b;
    const int fullWidth = b.picture->width();
    b.wb.f.QmxDt = QStringLiteral("1\r\n2\r\n");   // data recorded by a run
    b.trigger("DtDTxtBoxRc");   // shows the data text box
    EXPECT_TRUE(b.window.findChild<QPlainTextEdit*>(QStringLiteral("BxTxD"))->isVisible());
    EXPECT_EQ(b.picture->width(), fullWidth);
    b.trigger("Grf1Shw");       // hides it and draws the frame
    PictureCanvas& pic = b.wb.f.BxPctrF;
    EXPECT_EQ(pic.widthPx(), b.picture->width());
    EXPECT_NEAR(pic.toPixel(0, 0).x(), b.picture->width() / 2.0, 1.0);
    EXPECT_NEAR(pic.toPixel(0, 0).y(), b.picture->height() / 2.0, 1.0);
}

TEST(WindowPicture, ShrinkingAndGrowingTheWindowKeepsTheDrawing) {
    PictureBench b;
    b.trigger("Grf1Shw");
    PictureCanvas& pic = b.wb.f.BxPctrF;
    const QImage before = pic.image().copy();
    b.window.resize(700, 500);
    b.settle();
    ASSERT_LT(pic.widthPx(), before.width());
    b.window.resize(1400, 900);
    b.settle();
    ASSERT_EQ(pic.image().size(), before.size());
    EXPECT_EQ(pic.image(), before);
}
