// Pictures in the binary memories (staging bitmaps in the scratch folder) and on the
// clipboard, for the main picture box.
#include "core/scratch_folder.h"
#include "core/workbench.h"
#include "graph/pictures_file.h"
#include "graph/pictures_memory.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>

namespace {

// Red steps by 9 per column and green by 13 per row, modulo 256, so neighbouring pixels differ and
// a shifted or flipped copy fails the comparison. Column 29 gives red 261 % 256 = 5.
QImage pattern(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 9 % 256, y * 13 % 256, 200));
    return image;
}

// QImage equality also looks at the pixel format. Bringing both sides to RGB32 leaves size and
// colour as what is compared.
QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// GoogleTest builds a new fixture for each test, so memories, labels, clipboard and fake clock
// start fresh every time.
class PictureMemories : public ::testing::Test {
protected:
    Workbench& wb() { return bench.wb(); }
    TestBench bench;
};

}   // namespace

TEST_F(PictureMemories, RecordStagesABitmapInTheScratchFolder) {
    wb().f.BxPctrF.loadPicture(pattern(30, 20));
    // The line makes the drawn image differ from the loaded one. The last comparison can then tell
    // whether the drawing was staged along with the picture.
    wb().f.BxPctrF.line(0, 0, 100, 100, 0x00FF00);
    const QImage recorded = wb().f.BxPctrF.image();
    // The fake clock adds up its sleeps, so the total before the call is kept and subtracted to
    // get the 100 ms of the recording alone.
    const int64_t slept = bench.fakes().clock.sleptMs();
    // Source 1 and memory 2 both appear in the staging name, Pctr1Temp2.BMP.
    ASSERT_TRUE(PctrBnryMRc(wb(), 1, 2));
    const QString staging = scratchFile(wb(), QStringLiteral("Pctr1Temp2.BMP"));
    ASSERT_FALSE(staging.isEmpty());
    EXPECT_EQ(QFileInfo(staging).absolutePath(), QFileInfo(scratchFolder(wb())).absoluteFilePath());
    const auto& b = wb().m.BnryM[2];
    EXPECT_EQ(b.BnryMF, staging);
    EXPECT_EQ(b.BnryMSw, 1);
    // A bitmap file starts with the letters BM: the memory holds the whole file, header included,
    // byte for byte as staged.
    EXPECT_TRUE(b.BnryMDt.startsWith("BM"));
    EXPECT_EQ(b.BnryMLn, b.BnryMDt.size());
    QFile file(staging);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), b.BnryMDt);
    EXPECT_EQ(wb().f.Lbl[4].text(), staging + QStringLiteral(" (BnryM2)"));
    EXPECT_EQ(wb().f.Lbl[2].text(), staging);
    EXPECT_EQ(bench.fakes().clock.sleptMs() - slept, 100);
    // Other memories stay as they were; unknown sources and memories do nothing.
    EXPECT_EQ(wb().m.BnryM[1].BnryMSw, 0);
    // The first call has the unknown source 6 aimed at memory 1, the second the known source 1
    // aimed at memory 8.
    EXPECT_FALSE(PctrBnryMRc(wb(), 6, 1));
    EXPECT_FALSE(PctrBnryMRc(wb(), 1, 8));
    EXPECT_EQ(wb().m.BnryM[1].BnryMSw, 0);

    // Shown again in the main box: the same pixels.
    wb().f.BxPctrF.removePicture();
    // The box was emptied just before, so the pixels can only come from memory 2.
    PctrBnryMShwPctrBx(wb(), 2);
    EXPECT_EQ(rgb(wb().f.BxPctrF.picture()), rgb(recorded));
    EXPECT_TRUE(wb().f.PctrFName.endsWith(QStringLiteral(".BMP")));
    EXPECT_EQ(wb().f.Lbl[2].text(), wb().f.PctrFName);
}

TEST_F(PictureMemories, ShowingMemoriesThatHoldNoPicture) {
    wb().f.BxPctrF.loadPicture(pattern(8, 8));
    wb().f.PctrFName = QStringLiteral("/pictures/kept.bmp");
    // This bench has recorded nothing, so memory 3 is still empty.
    PctrBnryMShwPctrBx(wb(), 3);
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("BnryM3 None Data"));

    // The memory is filled by hand and its fields must agree: 5 is the byte count of "hello", and
    // the switch 1 marks it as holding data.
    auto& text = wb().m.BnryM[5];
    text.BnryMDt = "hello";
    text.BnryMLn = 5;
    text.BnryMSw = 1;
    text.BnryMF = QStringLiteral("/notes/a.TXT");
    PctrBnryMShwPctrBx(wb(), 5);
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Picture File  /notes/a.TXT"));

    // Text under a bitmap's name: reported, the picture kept.
    text.BnryMF = QStringLiteral("/notes/a.BMP");
    // The name now passes as a picture and the bytes fail to load. The old name and the 8 pixel
    // wide picture must both survive the failure.
    PctrBnryMShwPctrBx(wb(), 5);
    EXPECT_EQ(wb().m.ErrKnd, QStringLiteral("OnEr"));
    EXPECT_TRUE(wb().m.ErrHd.contains(QStringLiteral("ErrNmbr = 481")));
    EXPECT_EQ(wb().f.PctrFName, QStringLiteral("/pictures/kept.bmp"));
    EXPECT_EQ(wb().f.BxPctrF.picture().width(), 8);
}

TEST_F(PictureMemories, ClipboardRecordAndDisplay) {
    FakeClipboard& clipboard = bench.fakes().clipboard;
    wb().f.BxPctrF.loadPicture(pattern(12, 9));
    wb().f.PctrFName = QStringLiteral("/pictures/a.bmp");
    // A value other than 0, so that the 0 expected after the display shows it was really set.
    wb().f.PctrFLen = 99;

    // Text wins over a picture: nothing changes.
    clipboard.setText(QStringLiteral("words"));
    clipboard.setImage(pattern(40, 40));
    ClpBGrfShw(wb());
    EXPECT_EQ(wb().f.PctrFName, QStringLiteral("/pictures/a.bmp"));
    EXPECT_EQ(wb().f.BxPctrF.picture().width(), 12);

    // A picture over the side limit changes nothing but the message.
    clipboard.clear();
    // Only one side is too long and the area is tiny, so this checks the limit on a side and not
    // on the total size.
    clipboard.setImage(QImage(16385, 1, QImage::Format_RGB32));
    ClpBGrfShw(wb());
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("Extent Over"));
    EXPECT_EQ(wb().f.PctrFName, QStringLiteral("/pictures/a.bmp"));

    // A picture only: shown and described.
    clipboard.clear();
    clipboard.setImage(pattern(40, 30));
    ClpBGrfShw(wb());
    EXPECT_EQ(wb().f.PctrFName, QStringLiteral("ClpBrd.BMP"));
    EXPECT_EQ(wb().f.PctrFLen, 0);
    EXPECT_EQ(wb().f.BxPctrF.picture().width(), 40);
    EXPECT_EQ(wb().f.BtMpHdrWdth, 40);
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("0[B]  ClpBrd.BMP"));

    // Record: the clipboard holds the drawn image and no text.
    wb().f.BxPctrF.line(0, 0, 200, 100, 0x0000FF);
    // Text left behind would win over the picture at the next display, so recording has to remove
    // it.
    clipboard.setText(QStringLiteral("old"));
    ClpBGrfRcTr(wb());
    EXPECT_EQ(clipboard.text(), QString());
    EXPECT_EQ(rgb(clipboard.image()), rgb(wb().f.BxPctrF.image()));
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("PctrBx   Clipboard Copy"));
}
