// The added picture: open and centre, moves by the step quantities, cut and magnify
// rebuilt from the source picture, and the refusals that leave it as it was.
#include "core/workbench.h"
#include "graph/pictures_added.h"
#include "graph/pictures_file.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>
#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include "graph/telling_picture.h"
#include <cmath>

using namespace AddedPicture;

namespace {

// The pixel checks below rely on this picture being 200 by 100 with the column number in red and
// the row number in green, so one pixel tells which source pixel it came from.
QImage source() { return tellingPicture(); }

class AddedPictures : public ::testing::Test {
protected:
    // The main box gets its size first, since AddPctrBxVsbl centres the picture in it. The name is
    // set by hand because this picture does not come from a file.
    void SetUp() override {
        wb().f.BxPctrF.resize(640, 320);
        loadAddedPicture(wb(), source());
        wb().f.AddPctrFName = QStringLiteral("/pictures/p.bmp");
        AddPctrBxVsbl(wb());
    }
    Workbench& wb() { return bench.wb(); }
    TestBench bench;
};

}   // namespace

TEST_F(AddedPictures, ShownCentredAndDescribed) {
    EXPECT_EQ(wb().f.BxPctrVVsbl, Shown);
    // Positions count 15 units to a pixel: the free width of 640 - 200 = 440 pixels is halved to
    // 220, which gives 3300.
    EXPECT_DOUBLE_EQ(wb().f.PctrVLft, (640 - 200) / 2 * 15.0);
    EXPECT_DOUBLE_EQ(wb().f.PctrVTp, (320 - 100) / 2 * 15.0);
    // 200 x 100 pixels at 4 bytes make the 80000 bytes.
    EXPECT_EQ(wb().f.Lbl[4].text(), QStringLiteral("32bit 80000[B]  200*100[Pixel]  AddPctrBxFile"));
}

// Until a quantity is set, Right and Down move 20 pixels but Left and Up only 10. A step there and
// back therefore ends 10 pixels further on; the finer step back allows positions between the
// coarse ones.
TEST_F(AddedPictures, MovesByTheStepQuantities) {
    const double left = wb().f.PctrVLft, top = wb().f.PctrVTp;
    moveAddedPictureKey(wb(), MoveKey::Right);
    EXPECT_DOUBLE_EQ(wb().f.PctrVLft, left + 20 * 15);
    moveAddedPictureKey(wb(), MoveKey::Left);
    EXPECT_DOUBLE_EQ(wb().f.PctrVLft, left + 10 * 15);
    moveAddedPictureKey(wb(), MoveKey::Down);
    moveAddedPictureKey(wb(), MoveKey::Up);
    EXPECT_DOUBLE_EQ(wb().f.PctrVTp, top + 10 * 15);

    // Setting a quantity makes the steps equal in both directions, so from here on Right followed
    // by Left returns to the start.
    PctrMvDfTr(wb(), 30);
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Picture Movement Quantity = 30 [Pixel]"));
    const double now = wb().f.PctrVLft;
    moveAddedPictureKey(wb(), MoveKey::Right);
    EXPECT_DOUBLE_EQ(wb().f.PctrVLft, now + 30 * 15);
    moveAddedPictureKey(wb(), MoveKey::Left);
    EXPECT_DOUBLE_EQ(wb().f.PctrVLft, now);

    // 101 is the case that tells the two ranges apart: too much for the picture, whose limit is
    // 100, but fine for the pointer, whose limit is 200. The other values are refused by both.
    struct Case { double d; bool picture, pointer; };
    for (const Case& c : {Case{0, false, false}, Case{101, false, true}, Case{-5, false, false},
                          Case{1e9, false, false}, Case{250, false, false}}) {
        PctrMvDfTr(wb(), c.d);
        EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("1 ~ 100 [Pixel]")) << c.d;
        // A refused quantity leaves the 30 from before in force.
        EXPECT_EQ(wb().f.PctrMvDfPs, 30);
        PntrMvDfTr(wb(), c.d);
        if (!c.pointer)
            EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("1 ~ 200 [Pixel]")) << c.d;
    }
    PntrMvDfTr(wb(), 12.6);
    EXPECT_EQ(wb().f.PntrMvDfN, 13);
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Pointer Movement Quantity = 13 [Pixel]"));

    // Held keys: the box stops just outside the main box.
    PctrMvDfTr(wb(), 100);
    // 1000 steps of 100 pixels would go far past the border. The left edge has to stop at pixel
    // 640, and further down the top edge at -100, the picture's own height above the box.
    for (int i = 0; i < 1000; ++i)
        moveAddedPictureKey(wb(), MoveKey::Right);
    EXPECT_DOUBLE_EQ(wb().f.PctrVLft, 640 * 15.0);
    for (int i = 0; i < 1000; ++i)
        moveAddedPictureKey(wb(), MoveKey::Up);
    EXPECT_DOUBLE_EQ(wb().f.PctrVTp, -100 * 15.0);
}

TEST_F(AddedPictures, CutThenMagnifyRebuildsFromTheSource) {
    // The sign of an amount does not count, so -150 is reported and applied as 150.
    cutAddedPicture(wb(), {-150, 0, 0, 0});   // ten pixels off the left
    EXPECT_EQ(wb().f.BxPctrVVsbl, Cut);
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Left,Down,Up,Right = 150,0,0,0"));
    EXPECT_EQ(wb().f.BxPctrV.widthPx(), 190);
    EXPECT_EQ(wb().f.BxPctrV.heightPx(), 100);
    // Red 10 in the first column proves that columns 0 to 9 were removed, not merely that the
    // width shrank.
    EXPECT_EQ(qRed(wb().f.BxPctrV.picture().pixel(0, 0)), 10);
    // A cut centres the picture from left to right, but puts it at the top edge instead of halfway
    // down.
    EXPECT_DOUBLE_EQ(wb().f.PctrVTp, 0);
    EXPECT_DOUBLE_EQ(wb().f.PctrVLft, (640 - 190) / 2 * 15.0);

    // Magnifying keeps the earlier cut, but starts again from the 200 pixel source and not from
    // the 190 pixels on show. The cut of 10 pixels is taken from the enlarged picture.
    magnifyAddedPicture(wb(), 2);
    EXPECT_EQ(wb().f.BxPctrVVsbl, CutThenMagnified);
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("倍率 = 2"));
    // 400 - 10 pixels wide, from five source pixels in: every source pixel twice.
    EXPECT_EQ(wb().f.BxPctrV.widthPx(), 390);
    EXPECT_EQ(wb().f.BxPctrV.heightPx(), 200);
    const QImage& shown = wb().f.BxPctrV.picture();
    EXPECT_EQ(qRed(shown.pixel(0, 0)), 5);
    // Column 389 lies 10 cut pixels further right in the enlarged picture, at 399, and half of
    // that is source column 199. Row 199 likewise comes from source row 99.
    EXPECT_EQ(qRed(shown.pixel(389, 0)), 199);
    EXPECT_EQ(qGreen(shown.pixel(0, 199)), 99);
    EXPECT_EQ(wb().f.PctrTrSw, 2);
}

TEST_F(AddedPictures, RefusalsLeaveThePictureAsItWas) {
    magnifyAddedPicture(wb(), 2);
    ASSERT_EQ(wb().f.BxPctrV.widthPx(), 400);
    // QImage shares its pixels until one side is written to, so this keeps the old picture even if
    // the box is redrawn.
    const QImage before = wb().f.BxPctrV.picture();
    // One factor below the range, one above it, and one so small that the picture would shrink to
    // nothing. The stored factor falls back to 1, although the picture on show stays doubled.
    for (double k : {0.0, 20.0, 1e-300}) {
        magnifyAddedPicture(wb(), k);
        EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("0.01 ~ 10")) << k;
        EXPECT_EQ(wb().f.PctrTrDX, 1);
        EXPECT_EQ(wb().f.BxPctrVVsbl, Magnified);
        EXPECT_EQ(wb().f.BxPctrV.picture(), before);
    }
    // The refusals above reset the factor, so it is put back to match the doubled picture. A cut
    // is still measured on the source: 3100 is more than its 200 x 15 = 3000 units.
    wb().f.PctrTrDX = 2;
    for (double left : {3100.0, 1e300}) {
        cutAddedPicture(wb(), {left, 0, 0, 0});
        EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Extent Over")) << left;
        EXPECT_EQ(wb().f.BxPctrVVsbl, Magnified);
        EXPECT_EQ(wb().f.PctrTrLft, 0);
        EXPECT_EQ(wb().f.BxPctrV.picture(), before);
    }
    // Ten times 200 pixels fits; a source of 2000 pixels would not.
    magnifyAddedPicture(wb(), 10);
    EXPECT_EQ(wb().f.BxPctrV.widthPx(), 2000);
    // The pixels are left unset because only sizes are compared. Enlarged ten times the picture
    // would be 20000 pixels wide, so the refusal must leave it at its loaded 2000.
    loadAddedPicture(wb(), QImage(2000, 10, QImage::Format_RGB32));
    AddPctrBxVsbl(wb());
    magnifyAddedPicture(wb(), 10);
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Extent Over"));
    EXPECT_EQ(wb().f.BxPctrV.widthPx(), 2000);
    EXPECT_EQ(wb().f.BxPctrVVsbl, Shown);
    // Without an added picture.
    wb().f.BxPctrVVsbl = Cleared;
    // In the state Cleared nothing is on show. Cut and magnify answer with a message, while a move
    // key is ignored without one.
    cutAddedPicture(wb(), {1, 1, 1, 1});
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("AddPicture   None Display"));
    magnifyAddedPicture(wb(), 2);
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("AddPicture   None Display"));
    const double left = wb().f.PctrVLft;
    moveAddedPictureKey(wb(), MoveKey::Right);
    EXPECT_EQ(wb().f.PctrVLft, left);
}

// The file is written from bytes kept in memory, so the content stored in BnryM[0] can be compared
// byte by byte with what was opened.
TEST(AddedPictureFile, OpensIntoBothBoxesWithBnryM0) {
    TestBench bench;
    Workbench& wb = bench.wb();
    QTemporaryDir dir;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "bmp").write(source()));
    const QString path = dir.filePath(QStringLiteral("p.bmp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out what QFile still holds in its buffer; opened before that, the picture
    // could be cut short.
    file.close();
    ASSERT_TRUE(AddPctrOpnTr(wb, path));
    EXPECT_EQ(wb.f.AddPctrFName, path);
    EXPECT_EQ(wb.f.PctrMFName, path);
    // TPOpen keeps the bare name, without folder and extension.
    EXPECT_EQ(wb.f.TPOpen, QStringLiteral("p"));
    EXPECT_EQ(wb.f.BxPctrVVsbl, Shown);
    EXPECT_EQ(wb.f.BxPctrM.picture().size(), QSize(200, 100));
    EXPECT_EQ(wb.f.BxPctrV.widthPx(), 200);
    EXPECT_EQ(wb.m.BnryM[0].BnryMDt, bytes);
    EXPECT_EQ(wb.f.Lbl[2].text(), QString::number(bytes.size()) + QStringLiteral("[B]  ") + path);
    // A file that cannot be found is reported, but the name of the picture opened before must
    // remain.
    EXPECT_FALSE(AddPctrOpnTr(wb, dir.filePath(QStringLiteral("none.bmp"))));
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("None File"));
    EXPECT_EQ(wb.f.AddPctrFName, path);
}
