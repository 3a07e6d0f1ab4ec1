// The main window on an offscreen screen of a given size (TOVEXE_TEST_SCREEN, e.g. 800x600):
// each preset places the real widgets so that the rows follow one another without overlap,
// the two boxes share their column, and everything lies inside the client area.
#include "app/main_window.h"
#include "core/frame_size.h"
#include "core/workbench.h"
#include "support/test_environment.h"
#include "ui/fake_services.h"
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {
// Shows the real MainWindow on an offscreen screen, applies the presets one after another with
// FrmSzTr, and compares the widgets' geometry with the layout rules. The screen size is read from
// TOVEXE_TEST_SCREEN; text that is absent or malformed gives an empty size, and the test is
// skipped. Layout reaches the widgets through events, so settle() has to run between a preset and
// the reading of any rectangle.
QSize expectedScreen() {
    const QStringList parts = qEnvironmentVariable("TOVEXE_TEST_SCREEN").split(u'x');
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

// Handling one event can post others, such as a resize after a state change, so the queue is
// emptied several times.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Looks at direct children only, because geometry() is relative to the parent and would not
// compare across levels. A widget not found gives a rectangle far outside the client area, so the
// checks fail with its name instead of a crash.
QRect rectOf(QWidget* client, const char* name) {
    QWidget* w = client->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    return w ? w->geometry() : QRect(-1000, -1000, 0, 0);
}
}  // namespace

TEST(LayoutWindow, EveryPresetOnThisScreen) {
    const QSize screen = expectedScreen();
    if (screen.isEmpty())
        GTEST_SKIP() << "TOVEXE_TEST_SCREEN not set";
    // Stops here if the platform did not take the requested size, since the later results would
    // belong to another screen.
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), screen);
    FakeServices fakes;
    Workbench wb(fakes.services());
    MainWindow window(wb);
    window.show();
    settle();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Calculation"));
    auto* end = window.centralWidget()->findChild<QPushButton*>(QStringLiteral("BEnd"));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->text(), QStringLiteral("End"));
    EXPECT_TRUE(end->font().bold());
    // The icon comes before the last 0, so the list also covers the way back from a minimised
    // window.
    for (int preset : {0, 2, 3, 4, 5, 1, 0}) {
        FrmSzTr(wb, preset);
        settle();
        SCOPED_TRACE(testing::Message() << "preset " << preset);
        if (preset == 1) {
            EXPECT_TRUE(window.isMinimized());
            continue;
        }
        EXPECT_EQ(wb.settings.cur.WndSt, preset);
        EXPECT_EQ(window.isMaximized(), preset >= 2 && preset <= 4);
        QWidget* client = window.centralWidget();
        const QRect area = client->rect();
        // The Workbench keeps twips, while widget geometry is in pixels.
        const double lblH = wb.f.LblH / kTwipsPerPixel, lblW = wb.f.LblW / kTwipsPerPixel;
        const QRect tfx = rectOf(client, "TFX"), pic = rectOf(client, "BxPctrF"), data = rectOf(client, "BxTxD");
        const QRect lbl1 = rectOf(client, "Lbl1"), lbl2 = rectOf(client, "Lbl2"), lbl3 = rectOf(client, "Lbl3"),
                    lbl4 = rectOf(client, "Lbl4"), endRect = rectOf(client, "BEnd");
        // One pixel for each rounding.
        EXPECT_NEAR(lbl1.top(), tfx.top() + tfx.height() + 0.1 * lblH, 1.5);
        EXPECT_NEAR(pic.top(), lbl1.top() + 1.1 * lblH, 1.5);
        EXPECT_EQ(data, pic);
        EXPECT_EQ(tfx.left(), pic.left());
        EXPECT_EQ(tfx.width(), pic.width());
        EXPECT_NEAR(endRect.left() + endRect.width(), tfx.left() + tfx.width() - 0.15 * lblW, 1.5);
        // The client area is the window's below the menu bar; the window fits the screen.
        EXPECT_EQ(area.size(), QSize(window.width(), window.height() - window.menuBar()->height()));
        // QRect::bottom() is top + height - 1, the last pixel row inside, so a strict comparison
        // means no shared row. The End button may share one through rounding.
        EXPECT_LE(window.width(), screen.width());
        // The four bands never overlap.
        EXPECT_LE(endRect.bottom(), tfx.top());
        EXPECT_LT(tfx.bottom(), lbl1.top());
        EXPECT_LT(std::max(lbl1.bottom(), lbl2.bottom()), pic.top());
        EXPECT_LT(pic.bottom(), lbl3.top());
        for (const char* name : {"TFX", "BxPctrF", "Lbl1", "Lbl2", "Lbl3", "Lbl4", "BEnd", "Lbl5", "Lbl9", "LCrMv",
                                 "LPgMssg", "Lbl12", "LSrRrArLmt", "TXYZ1", "TXYZ3"}) {
            const QRect r = rectOf(client, name);
            EXPECT_TRUE(area.contains(r)) << name << " " << r.x() << "," << r.y() << " " << r.width() << "x"
                                          << r.height() << " in " << area.width() << "x" << area.height();
        }
        EXPECT_GE(lbl4.left(), lbl2.left());
    }
}

int main(int argc, char** argv) {
    // Has to come first: QApplication chooses its platform from the environment while it is being
    // built.
    setTestEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
