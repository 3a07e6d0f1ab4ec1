// PictureCanvas: user scale, current point, printing and its log, clearing, points and lines.
#include "ui/picture_canvas.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cmath>
#include <limits>

namespace {

// Packed with red in the low byte and blue in the high one, the order bgrFromColor returns, so
// 0x0000FF is red here.
constexpr int kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF, kGrey = 0x808080;

// The number of pixels of one colour inside a pixel rectangle.
int countColour(const QImage& img, const QRect& r, int bgr) {
    int n = 0;
    // Clipping first keeps pixel() inside the image. QRect's bottom() and right() are the last row
    // and column themselves, hence the <= in both loops, and a rectangle with no overlap gives an
    // empty area and a count of 0.
    const QRect area = r.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += bgrFromColor(QColor(img.pixel(x, y))) == bgr;
    return n;
}

} // namespace

TEST(PictureCanvas, ScaleMapsUserUnitsToPixelsAndBack) {
    const struct {
        int w, h;
        double x1, y1, x2, y2;
        double x, y;     // a user point
        double px, py;   // its pixel position
    } cases[] = {
        {640, 320, 0, 0, 4000, 2000, 2000, 1000, 320, 160},
        {640, 320, 0, 0, 4000, 2000, 4000, 2000, 640, 320},
        {400, 200, -2, 1, 2, -1, 0, 0, 200, 100},        // y grows upwards
        {400, 200, -2, 1, 2, -1, -2, 1, 0, 0},
        {400, 200, -2, 1, 2, -1, 1, -0.5, 300, 150},
        {400, 200, 5, 0, 5, 100, 7, 50, 2, 100},          // collapsed x axis: 1 pixel per unit
        {400, 0, 0, 0, 10, 10, 5, 3, 200, 3},             // no height: 1 pixel per unit
        {0, 0, 0, 0, 10, 10, 5, 3, 5, 3},
    };
    for (const auto& c : cases) {
        // The table follows pixel = (user - start) * size / (end - start). In the fifth row y =
        // -0.5 gives (-0.5 - 1) * 200 / (-1 - 1) = 150, so an end smaller than the start flips the
        // axis without a special case.
        PictureCanvas canvas(c.w, c.h);
        canvas.setScale(c.x1, c.y1, c.x2, c.y2);
        const QPointF p = canvas.toPixel(c.x, c.y);
        EXPECT_NEAR(p.x(), c.px, 1e-9) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
        EXPECT_NEAR(p.y(), c.py, 1e-9) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
        const QPointF u = canvas.toUser(c.px, c.py);
        // On the collapsed axis the x of the way back is not compared. It only has to be finite,
        // which a division by the zero width would break.
        if (c.x2 != c.x1) {
            EXPECT_NEAR(u.x(), c.x, 1e-9);
        }
        EXPECT_NEAR(u.y(), c.y, 1e-9);
        EXPECT_TRUE(std::isfinite(u.x()) && std::isfinite(u.y()));
    }
}

TEST(PictureCanvas, PixelScaleFollowsTheSizeAndAUserScaleIsKept) {
    PictureCanvas canvas(100, 50);
    EXPECT_EQ(canvas.scaleWidth(), 100);
    // Without setScale one user unit is one pixel, so this point keeps its pixel position when the
    // resize widens the scale to 200.
    canvas.pset(3, 4, kRed);
    canvas.resize(200, 80);
    EXPECT_EQ(canvas.scaleWidth(), 200);
    EXPECT_EQ(canvas.scaleHeight(), 80);
    EXPECT_EQ(canvas.pointColor(3, 4), kRed) << "the picture survives a resize";
    EXPECT_EQ(canvas.pointColor(150, 70), kWhite) << "new area in the back colour";

    canvas.setScale(0, 0, 4000, 2000);
    canvas.resize(400, 100);
    EXPECT_EQ(canvas.scaleWidth(), 4000);
    EXPECT_EQ(canvas.scaleHeight(), 2000);
    // One bad argument refuses the whole call: the left edge stays 0 and does not become the valid
    // 1.
    canvas.setScale(1, 2, std::numeric_limits<double>::quiet_NaN(), 3);   // refused
    EXPECT_EQ(canvas.scaleLeft(), 0);
    EXPECT_EQ(canvas.scaleWidth(), 4000);

    canvas.resetScale();
    EXPECT_EQ(canvas.scaleWidth(), 400);
    // The width is clamped to 0, which leaves a null image. The drawing calls below must therefore
    // cope with having no surface, and pointColor answers -1, which no real colour uses.
    canvas.resize(-5, 1 << 30);   // clamped, never a crash
    EXPECT_EQ(canvas.widthPx(), 0);
    EXPECT_TRUE(canvas.image().isNull());
    canvas.pset(0, 0, kRed);
    canvas.print(QStringLiteral("x"));
    canvas.line(0, 0, 10, 10, kRed);
    EXPECT_EQ(canvas.pointColor(0, 0), -1);
}

TEST(PictureCanvas, PrintDrawsBelowRightOfTheCurrentPointAndMovesToTheNextLine) {
    PictureCanvas canvas(640, 320);
    canvas.setBackColor(kGrey);
    canvas.cls();
    canvas.setForeColor(kBlue);
    canvas.setScale(0, 0, 4000, 2000);
    // In pixels the current point is (1000 * 640 / 4000, 500 * 320 / 2000) = (160, 80), the corner
    // the three rectangles below are built around.
    canvas.setCurrentX(1000);
    canvas.setCurrentY(500);
    // Created after the setup calls, so it counts just the signal of the print that follows.
    QSignalSpy changed(&canvas, &PictureCanvas::changed);

    const double h = canvas.textHeight(QStringLiteral("A"));
    ASSERT_GT(h, 0);
    canvas.print(QStringLiteral("WWW"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(canvas.currentX(), 0);
    EXPECT_DOUBLE_EQ(canvas.currentY(), 500 + h);
    const QImage& img = canvas.image();
    // A line height in user units turned into pixels, rounded up so that a partly covered last row
    // is still searched.
    const int hPx = int(std::ceil(h * 320 / 2000));
    EXPECT_GT(countColour(img, QRect(160, 80, 100, hPx), kBlue), 0) << "text right of and below (1000,500)";
    EXPECT_EQ(countColour(img, QRect(0, 0, 640, 79), kBlue), 0) << "nothing above the current point";
    EXPECT_EQ(countColour(img, QRect(0, 0, 159, 320), kBlue), 0) << "nothing left of it";

    // CR LF counts as one break. The first print left y at 500 + h, and two more lines make 500 +
    // 3h.
    canvas.print(QStringLiteral("a\r\nb"));   // two lines: two line heights
    EXPECT_DOUBLE_EQ(canvas.currentY(), 500 + 3 * h);
    canvas.setCurrentX(100);
    // The inline form moves x by the text width and leaves y alone, so a following print would
    // continue on the same line.
    canvas.printInline(QStringLiteral("ab"));
    EXPECT_DOUBLE_EQ(canvas.currentX(), 100 + canvas.textWidth(QStringLiteral("ab")));
    EXPECT_DOUBLE_EQ(canvas.currentY(), 500 + 3 * h);

    canvas.cls();
    EXPECT_EQ(canvas.printLog(), (QStringList{"WWW", "a\r\nb", "ab"})) << "cls keeps the log";
    // Taking the log hands it over and empties it, unlike printLog(), which only reads.
    EXPECT_EQ(canvas.takePrintLog().size(), 3);
    EXPECT_TRUE(canvas.printLog().isEmpty());
}

TEST(PictureCanvas, PrintOnAnUpwardScaleStillMovesDownTheScreen) {
    PictureCanvas canvas(400, 200);
    canvas.setScale(-2, 1, 2, -1);
    // The current point goes to the top left corner of the scale, here (-2, 1), not to (0, 0).
    canvas.cls();
    EXPECT_EQ(canvas.currentX(), -2);
    EXPECT_EQ(canvas.currentY(), 1);
    const double h = canvas.textHeight(QStringLiteral("A"));
    EXPECT_LT(h, 0);
    canvas.setCurrentX(0);
    canvas.print(QStringLiteral("A"));
    EXPECT_EQ(canvas.currentX(), -2);
    EXPECT_DOUBLE_EQ(canvas.currentY(), 1 + h);
    EXPECT_GT(canvas.toPixel(0, canvas.currentY()).y(), 0);
}

TEST(PictureCanvas, ClsFillsWithTheBackColourAndResetsTheCurrentPoint) {
    PictureCanvas canvas(50, 40);
    canvas.setScale(10, 20, 110, 100);
    // Something to erase: the count below reaches 50 * 40 only if every pixel of this line is
    // painted over.
    canvas.line(10, 20, 110, 100, kRed);
    canvas.setBackColor(0x123456);
    canvas.cls();
    EXPECT_EQ(countColour(canvas.image(), canvas.image().rect(), 0x123456), 50 * 40);
    EXPECT_EQ(canvas.currentX(), 10);
    EXPECT_EQ(canvas.currentY(), 20);
}

TEST(PictureCanvas, PsetSetsOnePixelOrADiscAndMovesTheCurrentPoint) {
    PictureCanvas canvas(100, 100);
    canvas.setScale(0, 10, 10, 0);   // 10 pixels per unit, y upwards
    // Maps to (20.5, 0.5), the middle of pixel (20, 0), so a small floating-point error cannot
    // move it to a neighbour.
    canvas.pset(2.05, 9.95, kRed);
    EXPECT_EQ(canvas.image().pixel(20, 0), colorFromBgr(kRed).rgb());
    EXPECT_EQ(countColour(canvas.image(), canvas.image().rect(), kRed), 1);
    EXPECT_EQ(canvas.pointColor(2.05, 9.95), kRed);
    EXPECT_EQ(canvas.currentX(), 2.05);
    EXPECT_EQ(canvas.currentY(), 9.95);

    canvas.setDrawWidth(5);
    canvas.pset(5, 5, kBlue);
    EXPECT_EQ(canvas.pointColor(5, 5), kBlue);
    const int disc = countColour(canvas.image(), canvas.image().rect(), kBlue);
    // A disc of width 5 must cover more than a 3 by 3 block and at most the full 5 by 5 square;
    // the exact count is left open.
    EXPECT_GT(disc, 9);
    EXPECT_LT(disc, 26);

    // Outside, far away or not a number: nothing drawn, no crash.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // As an x, 10.0 maps to pixel 100, one past the last column 99. The huge values do not fit an
    // int pixel position, and NaN fails every ordered comparison, so a range check has to be
    // written to reject it.
    for (double v : {-1.0, 10.0, 1e300, -1e300, inf, nan}) {
        canvas.pset(v, 5, kWhite);
        canvas.pset(5, v, kWhite);
        canvas.line(v, v, 5, 5, kWhite);
        canvas.line(0, 0, v, 5, kWhite);
        canvas.printInline(QStringLiteral("x"));
        // Makes the next print start from the odd x itself, not only from a current point left by
        // the calls above.
        canvas.setCurrentX(v);
        canvas.print(QStringLiteral("x"));
        EXPECT_EQ(canvas.pointColor(v, 5), -1);
    }
}

TEST(PictureCanvas, LineSetsItsEndsAndThePixelsBetween) {
    PictureCanvas canvas(100, 100);
    // Both ends belong to the line: columns 10 to 50 are set, while 9 and 51 stay white.
    canvas.line(10, 20, 50, 20, kRed);
    for (int x : {10, 30, 50}) EXPECT_EQ(canvas.pointColor(x, 20), kRed) << x;
    EXPECT_EQ(canvas.pointColor(9, 20), kWhite);
    EXPECT_EQ(canvas.pointColor(51, 20), kWhite);
    EXPECT_EQ(canvas.pointColor(30, 21), kWhite);
    EXPECT_EQ(canvas.currentX(), 50);
    EXPECT_EQ(canvas.currentY(), 20);

    canvas.line(0, 0, 99, 99, kBlue);
    for (int i : {0, 1, 50, 98, 99}) EXPECT_EQ(canvas.pointColor(i, i), kBlue) << i;
    // Exactly one pixel per column, so the diagonal has neither gaps nor thickened or blended
    // steps.
    EXPECT_EQ(countColour(canvas.image(), canvas.image().rect(), kBlue), 100);

    // The ends lie beyond the int range, so they have to be clipped while still doubles. The count
    // of 100 includes column 70, where the blue diagonal crossed this row.
    canvas.line(-1e12, 70, 1e12, 70, kRed);   // clipped, the whole row drawn
    EXPECT_EQ(countColour(canvas.image(), QRect(0, 70, 100, 1), kRed), 100);

    canvas.setDrawWidth(3);
    // Width 3 is centred on the line and covers rows 89 to 91.
    canvas.line(10, 90, 80, 90, kBlue);
    EXPECT_EQ(canvas.pointColor(40, 89), kBlue);
    EXPECT_EQ(canvas.pointColor(40, 91), kBlue);
}

TEST(PictureCanvas, SetImagePaintsAtTheTopLeft) {
    PictureCanvas canvas(20, 20);
    QImage small(5, 4, QImage::Format_RGB32);
    small.fill(colorFromBgr(kRed));
    canvas.setImage(small);
    // The image is not stretched: 5 * 4 = 20 red pixels, the last at (4, 3).
    EXPECT_EQ(countColour(canvas.image(), canvas.image().rect(), kRed), 20);
    EXPECT_EQ(canvas.pointColor(4, 3), kRed);
    EXPECT_EQ(canvas.pointColor(5, 3), kWhite);
}

TEST(Colours, BgrIsBlueInTheHighByte) {
    EXPECT_EQ(colorFromBgr(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(colorFromBgr(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(bgrFromColor(QColor(0x56, 0x34, 0x12)), 0x123456);
    // A negative value, which standardColour also returns for an index outside 0 to 15, turns into
    // white.
    EXPECT_EQ(colorFromBgr(-1), QColor(255, 255, 255));
    const struct { int index; int bgr; } standard[] = {
        {0, 0x000000}, {1, 0x800000}, {4, 0x000080}, {6, 0x008080}, {7, 0xC0C0C0},
        {9, 0xFF0000}, {12, 0x0000FF}, {14, 0x00FFFF}, {15, 0xFFFFFF}, {16, -1}, {-1, -1},
    };
    // In the index, 1 adds blue, 2 green and 4 red, and 8 makes it bright: 6 is half green plus
    // half red, 0x008080.
    for (const auto& s : standard) EXPECT_EQ(standardColour(s.index), s.bgr) << s.index;
}

TEST(PictureCanvas, AutoRedrawKeepsThePictureAcrossAResize) {
    for (bool keep : {true, false}) {
        PictureCanvas pic(100, 50);
        pic.setBackColor(0xFFFFFF);
        pic.cls();
        pic.setAutoRedraw(keep);
        pic.resetScale();
        pic.pset(10, 10, 0x0000FF);
        // With automatic redraw off the resize starts again from the back colour, so the red point
        // must be gone.
        pic.resize(120, 60);
        EXPECT_EQ(pic.pointColor(10, 10), keep ? 0x0000FF : 0xFFFFFF) << keep;
    }
}

TEST(PictureCanvas, AShrinkNeverCropsAKeptDrawing) {
    // A point near the far corner at 1400x900, the surface shrunk to 700x500 and grown back.
    PictureCanvas pic(1400, 900);
    pic.setBackColor(0xFFFFFF);
    pic.cls();
    pic.resetScale();
    pic.pset(1300, 800, 0x0000FF);
    pic.resize(700, 500);
    EXPECT_EQ(pic.pointColor(1300, 800), -1);   // outside the small surface
    pic.pset(100, 100, 0x00FF00);               // drawn while small
    // What was hidden has to survive a second resize too, not just the step straight back to full
    // size.
    pic.resize(1000, 600);                      // partly grown: still not shown
    pic.resize(1400, 900);
    EXPECT_EQ(pic.pointColor(1300, 800), 0x0000FF);
    EXPECT_EQ(pic.pointColor(100, 100), 0x00FF00);
    // This point was outside both smaller surfaces, so it shows that the regrown area is filled
    // where nothing was drawn.
    EXPECT_EQ(pic.pointColor(1000, 700), 0xFFFFFF);

    // A clear while small drops what was kept; so does a resize with automatic redraw off.
    for (bool clearFirst : {true, false}) {
        // Drawn again in each round, because the round before ends with the point lost.
        pic.pset(1300, 800, 0x0000FF);
        pic.resize(700, 500);
        if (clearFirst)
            pic.cls();
        else
            pic.setAutoRedraw(false);
        pic.resize(1400, 900);
        EXPECT_EQ(pic.pointColor(1300, 800), 0xFFFFFF) << clearFirst;
        // The second round switched this off; it is put back so that each round starts from the
        // same mode.
        pic.setAutoRedraw(true);
    }
}
