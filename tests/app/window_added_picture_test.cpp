// The added picture in the real window (offscreen): its view lies over the picture box where
// the logic places it, follows the Alt+arrow keys and the move quantity, hides when cleared,
// and its right click describes it.
#include "app/main_window.h"
#include "core/workbench.h"
#include "graph/pictures_added.h"
#include "graph/pictures_clear.h"
#include "graph/pictures_install.h"
#include "ui/fake_services.h"
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct AddedBench {
    AddedBench() {
        installPictures(wb);
        window.resize(1400, 900);
        window.show();
        settle();
        picture = window.findChild<QWidget*>(QStringLiteral("BxPctrF"));
        added = window.findChild<QWidget*>(QStringLiteral("BxPctrV"));
    }
    void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods) {
        QTest::keyClick(window.findChild<QPlainTextEdit*>(QStringLiteral("TFX")), k, mods);
        settle();
    }
    void showPicture() {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(qRgb(10, 200, 30));
        loadAddedPicture(wb, image);
        wb.f.AddPctrFName = QStringLiteral("/p/a.bmp");
        AddPctrBxVsbl(wb);
        settle();
    }
    FakeServices fakes;
    Workbench wb{fakes.services()};
    MainWindow window{wb};
    QWidget* picture = nullptr;
    QWidget* added = nullptr;
};
}  // namespace

TEST(WindowAddedPicture, ViewFollowsThePlacementAndTheClear) {
    AddedBench b;
    ASSERT_TRUE(b.picture && b.added);
    EXPECT_FALSE(b.added->isVisible());
    b.showPicture();
    ASSERT_TRUE(b.added->isVisible());
    EXPECT_EQ(b.added->parentWidget(), b.picture);
    EXPECT_EQ(b.added->size(), QSize(120, 80));
    // Centred to the pixel (an odd difference rounds either way).
    EXPECT_NEAR(b.added->pos().x(), (b.picture->width() - 120) / 2.0, 0.5);
    EXPECT_NEAR(b.added->pos().y(), (b.picture->height() - 80) / 2.0, 0.5);
    const QPoint start = b.added->pos();
    moveAddedPictureKey(b.wb, MoveKey::Right);
    b.settle();
    EXPECT_EQ(b.added->pos(), start + QPoint(20, 0));
    magnifyAddedPicture(b.wb, 2);
    b.settle();
    EXPECT_EQ(b.added->size(), QSize(240, 160));
    EXPECT_EQ(b.added->pos().y(), 0);
    AddPctrBxClr(b.wb);
    b.settle();
    EXPECT_FALSE(b.added->isVisible());
}

TEST(WindowAddedPicture, RightClickDescribes) {
    AddedBench b;
    b.showPicture();
    b.wb.f.Lbl[4].clear();
    QTest::mouseClick(b.added, Qt::RightButton, Qt::ControlModifier, QPoint(5, 5));
    b.settle();
    EXPECT_EQ(b.wb.f.Lbl[4].text(), QStringLiteral("32bit 38400[B]  120*80[Pixel]  AddPctrBx"));
    // The click stays on the added picture: the main box's description does not follow it.
    EXPECT_EQ(b.wb.f.Lbl[2].text(), QStringLiteral("AddPictureBox"));
}

TEST(WindowAddedPicture, WindowKeysMoveCentreAddAndClear) {
    AddedBench b;
    b.showPicture();
    const QPoint centre = b.added->pos();
    b.key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(b.added->pos(), centre + QPoint(20, 0));
    b.key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(b.added->pos(), centre + QPoint(10, 0));
    b.key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(b.added->pos(), centre + QPoint(10, 20));
    PctrMvDfTr(b.wb, 30);
    b.key(Qt::Key_Right, Qt::AltModifier);
    b.key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(b.added->pos(), centre + QPoint(40, -10));
    // The program box neither scrolled nor took the keys as edits.
    EXPECT_EQ(b.wb.f.TFX->text(), QString());
    b.key(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(b.added->pos(), centre);

    // F8 paints it into the picture box and clears the added box.
    const QImage added = b.wb.f.BxPctrV.image().copy();
    b.key(Qt::Key_F8, Qt::NoModifier);
    EXPECT_FALSE(b.added->isVisible());
    EXPECT_EQ(b.wb.f.BxPctrF.image().copy(QRect(centre, added.size())), added);
    // Alt+F5 shows the source again; Shift+F9 clears the added box, F9 the picture box.
    b.key(Qt::Key_F5, Qt::AltModifier);
    EXPECT_TRUE(b.added->isVisible());
    b.key(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_FALSE(b.added->isVisible());
    b.key(Qt::Key_F9, Qt::NoModifier);
    EXPECT_NE(b.wb.f.BxPctrF.image().pixel(centre), added.pixel(0, 0));
}
