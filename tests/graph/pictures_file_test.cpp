// Picture files: reading by content, the description, opening into the main box with the
// copy in BnryM0, saving as a bitmap whatever the name, and the bad files.
#include "core/errors.h"
#include "core/workbench.h"
#include "graph/pictures_added.h"
#include "graph/pictures_file.h"
#include "support/test_bench.h"
#include "text/recent_files.h"
#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// Appends the low bytes of v, lowest first, whatever the byte order of the host. With v = 62 and
// bytes = 4 it writes 3E 00 00 00. Bits above the given width are dropped, so the caller must
// choose a width that holds the value.
void putLE(QByteArray& b, qint64 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A bitmap file written byte by byte: header, 40-byte info header, palette, rows.
QByteArray bitmap(int w, int h, int bpp, const QByteArray& palette, const QByteArray& rows) {
    // The rows must arrive already padded to four bytes and in bottom-up order, because a positive
    // height in the info header means the last row comes first. Nothing checks w, h and bpp
    // against the rows, which lets a test build a header that claims far more pixels than it
    // carries.
    QByteArray b("BM");
    // Pixel data starts after the 14-byte file header, the info header and the palette. For the
    // checker that is 14 + 40 + 8 = 62, and its 28 bytes of rows make a file of 90.
    const int offset = 14 + 40 + palette.size();
    putLE(b, offset + rows.size(), 4);
    putLE(b, 0, 4);
    putLE(b, offset, 4);
    putLE(b, 40, 4);
    putLE(b, w, 4);
    putLE(b, h, 4);
    putLE(b, 1, 2);
    putLE(b, bpp, 2);
    putLE(b, 0, 4);
    putLE(b, rows.size(), 4);
    putLE(b, 2835, 4);
    putLE(b, 2835, 4);
    // A palette entry takes four bytes, so the two colours of the checker give 8 / 4 = 2. An empty
    // palette gives 0.
    putLE(b, palette.size() / 4, 4);
    putLE(b, 0, 4);
    return b + palette + rows;
}

// 10 x 7, one bit per pixel: a black and white checker of columns.
QByteArray monoBitmap() {
    // Entry 0 is black and entry 1 is white, each stored as blue, green, red and a spare byte. The
    // highest bit of a row byte is the leftmost pixel, so AA (10101010) makes column 0 white and
    // column 1 black.
    const QByteArray palette = QByteArray::fromHex("00000000ffffff00");
    QByteArray rows;
    for (int y = 0; y < 7; ++y)
        rows += QByteArray::fromHex("aa800000");   // 1010101010 then padding
    // Ten one-bit pixels need two bytes and are padded to four, so seven rows give the 28 bytes of
    // picture data that the tests expect. All rows are equal, so the bottom-up order doesn't show.
    return bitmap(10, 7, 1, palette, rows);
}

// The classic 1 x 1 GIF.
QByteArray gifBytes() {
    return QByteArray::fromHex(
        "474946383961010001008000" "00ffffff0000002c00000000010001000002024401003b");
}

// Encodes in memory. The buffer has no file name to take a type from, so the format argument alone
// picks the encoder.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // EXPECT is used because the ASSERT macros return without a value and can't stand in a
    // function that returns one.
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// The remainders keep each channel within 0 to 255 for any size: at x = 13 the red value is 260 %
// 256 = 4. Neighbouring pixels differ, so the picture isn't a flat colour.
QImage colourPicture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 20 % 256, y * 30 % 256, (x + y) * 7 % 256));
    return image;
}

class PictureFiles : public ::testing::Test {
protected:
    // Puts the bytes under the given name in the test's own folder and returns the full path. The
    // QFile closes when the function returns, so the data is flushed before a caller opens that
    // path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    Workbench& wb() { return bench.wb(); }
    // Members are destroyed in reverse order, so the bench goes first and the folder, with its
    // files, is removed after it. Each test gets a new pair, so no state passes from one test to
    // the next.
    QTemporaryDir dir;
    TestBench bench;
};

}   // namespace

TEST_F(PictureFiles, OneBitBitmapOpensDescribedAndKeptInBnryM0) {
    const QByteArray bytes = monoBitmap();
    const QString path = write(QStringLiteral("mono.bmp"), bytes);
    ASSERT_TRUE(PctrFOpn(wb(), path));
    // The 28 bytes are the decoded rows, not the 90 bytes of the file, which the other label
    // shows.
    EXPECT_EQ(wb().f.Lbl[4].text(), QStringLiteral("2Color 28[B]  10*7[Pixel]  PctrBxFile"));
    EXPECT_EQ(wb().f.Lbl[2].text(), QString::number(bytes.size()) + QStringLiteral("[B]  ") + path);
    // The memory holds the file's own bytes, not a second encoding of the decoded picture.
    EXPECT_EQ(wb().m.BnryM[0].BnryMDt, bytes);
    EXPECT_EQ(wb().m.BnryM[0].BnryMLn, bytes.size());
    EXPECT_EQ(wb().m.BnryM[0].BnryMSw, 1);
    EXPECT_EQ(wb().m.BnryM[0].BnryMF, path);
    EXPECT_EQ(wb().f.PctrFName, path);
    EXPECT_EQ(wb().f.TPOpen, QStringLiteral("P"));
    EXPECT_EQ(wb().f.PctrFLen, bytes.size());
    EXPECT_EQ(wb().f.PctrImgSz, 28);
    EXPECT_EQ(wb().f.BtMpHdrWdth, 10);
    EXPECT_EQ(wb().f.BtMpHdrHght, 7);
    EXPECT_EQ(wb().f.GtDIBtsSw, 1);
    // The folders are stored with their closing slash, and the name is stored apart from them.
    EXPECT_EQ(wb().f.dirs.PcFOpnDr, dir.path() + '/');
    EXPECT_EQ(wb().f.dirs.PctrBoxFDr, dir.path() + '/');
    EXPECT_EQ(wb().f.dirs.PcFOpnNm, QStringLiteral("mono.bmp"));
    // The picture is drawn at the top-left corner: first column black, second white.
    EXPECT_EQ(wb().f.BxPctrF.pointColor(0, 0), 0xFFFFFF);
    EXPECT_EQ(wb().f.BxPctrF.pointColor(1, 0), 0x000000);
    EXPECT_EQ(wb().m.StopSw, 0);
}

TEST_F(PictureFiles, EveryFormatOpensWhateverItsName) {
    QImage indexed(5, 4, QImage::Format_Indexed8);
    indexed.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        indexed.setColor(i, qRgb(i, 255 - i, i / 2));
    indexed.fill(7);
    // An empty depth means the start of the description isn't checked, as for the GIF. The sizes
    // count decoded rows: 5 one-byte pixels pad to 8, times 4 rows gives 32, while 6 x 3 pixels at
    // four bytes each give 72.
    struct Case { const char* name; QByteArray bytes; int w, h; QString depth; };
    const Case cases[] = {
        {"eight.bmp", encoded(indexed, "bmp"), 5, 4, QStringLiteral("256Color 32[B]  5*4")},
        {"rgb.bmp", encoded(colourPicture(6, 3), "bmp"), 6, 3, QStringLiteral("32bit 72[B]  6*3")},
        {"photo.jpg", encoded(colourPicture(16, 8), "jpeg"), 16, 8, QStringLiteral("32bit 512[B]  16*8")},
        {"tiny.gif", gifBytes(), 1, 1, QString()},
        // A JPEG under a bitmap's name: the content decides.
        {"photo.bmp", encoded(colourPicture(16, 8), "jpeg"), 16, 8, QStringLiteral("32bit 512[B]  16*8")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QString::fromLatin1(c.name), c.bytes);
        // The cases share one workbench, so each open also has to replace what the previous one
        // left in the labels, the sizes and the memory.
        ASSERT_TRUE(PctrFOpn(wb(), path));
        EXPECT_EQ(wb().f.BtMpHdrWdth, c.w);
        EXPECT_EQ(wb().f.BtMpHdrHght, c.h);
        if (!c.depth.isEmpty())
            EXPECT_TRUE(wb().f.Lbl[4].text().startsWith(c.depth)) << qPrintable(wb().f.Lbl[4].text());
        EXPECT_TRUE(wb().f.Lbl[4].text().endsWith(QStringLiteral("[Pixel]  PctrBxFile")));
        EXPECT_EQ(wb().m.BnryM[0].BnryMDt, c.bytes);
    }
    // The 24-bit file is a real 24-bit bitmap (bits per pixel at offset 28).
    const QByteArray rgb = encoded(colourPicture(6, 3), "bmp");
    // The file stores three bytes per pixel, yet its case above expects "32bit": the description
    // tells the decoded depth, not the depth in the file.
    EXPECT_EQ(qFromLittleEndian<quint16>(rgb.constData() + 28), 24);
}

TEST_F(PictureFiles, PictureOverTheMemoryLimitIsShownButBnryM0Kept) {
    // Marker values that no picture file could produce, so any write to the memory shows up.
    wb().m.BnryM[0].BnryMDt = "before";
    wb().m.BnryM[0].BnryMF = QStringLiteral("old.bin");
    const QString path = write(QStringLiteral("mono.bmp"), monoBitmap());
    // The last argument is the memory limit in bytes. It is held against the 28 decoded bytes: the
    // open still succeeds, but only the display and the file name change.
    ASSERT_TRUE(PctrFOpn(wb(), path, 27));
    EXPECT_EQ(wb().f.PctrFName, path);
    EXPECT_EQ(wb().f.BxPctrF.picture().width(), 10);
    EXPECT_EQ(wb().m.BnryM[0].BnryMDt, QByteArray("before"));
    EXPECT_EQ(wb().m.BnryM[0].BnryMF, QStringLiteral("old.bin"));
    // At the limit it is kept.
    ASSERT_TRUE(PctrFOpn(wb(), path, 28));
    // The limit is inclusive, and the 90-byte file is kept under a limit of 28, so the file size
    // isn't what is measured.
    EXPECT_EQ(wb().m.BnryM[0].BnryMDt, monoBitmap());
}

TEST_F(PictureFiles, BadFilesChangeNothingButTheMessage) {
    const QString good = write(QStringLiteral("mono.bmp"), monoBitmap());
    // A good picture is opened first, so each failure below has a known name, memory and display
    // to leave untouched.
    ASSERT_TRUE(PctrFOpn(wb(), good));
    const QImage shown = wb().f.BxPctrF.image();
    // 70 bytes claiming 60000 x 60000 at 24 bits: refused by the allocation limit.
    QByteArray huge = bitmap(60000, 60000, 24, QByteArray(), QByteArray(16, '\0'));
    ASSERT_EQ(huge.size(), 70);
    // Twenty bytes keep the 14-byte file header but only six bytes of the info header, so the
    // signature is right and the size is unreadable.
    QByteArray truncatedBmp = monoBitmap().left(20);
    struct Case { QString path; QString status; bool reported; };
    QDir(dir.path()).mkdir(QStringLiteral("folder.bmp"));
    const Case cases[] = {
        {write(QStringLiteral("empty.bmp"), QByteArray()), QStringLiteral("Open Error"), true},
        {write(QStringLiteral("text.bmp"), "just some text\r\n"), QStringLiteral("Open Error"), true},
        {write(QStringLiteral("huge.bmp"), huge), QStringLiteral("Open Error"), true},
        {write(QStringLiteral("cut.bmp"), truncatedBmp), QStringLiteral("Open Error"), true},
        {dir.filePath(QStringLiteral("folder.bmp")), QStringLiteral("None File"), false},
        {dir.filePath(QStringLiteral("missing.bmp")), QStringLiteral("None File"), false},
        {QString(), QStringLiteral("None File"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Both are emptied before each open, so an error left by an earlier case can't satisfy
        // this one.
        wb().m.ErrSN.clear();
        wb().m.ErrKnd.clear();
        EXPECT_FALSE(PctrFOpn(wb(), c.path));
        // Files that exist but can't be decoded go through the error report. A folder, a missing
        // path and an empty path only set the label and leave the error kind empty.
        if (c.reported) {
            // "Open Error", then the report of the invalid picture.
            EXPECT_EQ(wb().m.ErrKnd, QStringLiteral("OnEr"));
            EXPECT_TRUE(wb().m.ErrHd.contains(QStringLiteral("ErrNmbr = 481")));
        } else {
            EXPECT_EQ(wb().f.Lbl[2].text(), c.status);
            EXPECT_EQ(wb().m.ErrKnd, QString());
        }
        // Checked after every case, so a failure that damages the state is traced to its own file.
        EXPECT_EQ(wb().f.PctrFName, good);
        EXPECT_EQ(wb().m.BnryM[0].BnryMDt, monoBitmap());
        EXPECT_EQ(wb().f.BxPctrF.picture().width(), 10);
    }
}

TEST_F(PictureFiles, TruncatedJpegShowsWhatDecoded) {
    const QByteArray jpeg = encoded(colourPicture(64, 64), "jpeg");
    // The picture size sits in the JPEG header, ahead of the compressed data, so a file that keeps
    // its first two thirds still gives 64 x 64. The pixels aren't compared.
    const QString path = write(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() * 2 / 3));
    ASSERT_TRUE(PctrFOpn(wb(), path));
    EXPECT_EQ(wb().f.BtMpHdrWdth, 64);
    EXPECT_EQ(wb().f.BtMpHdrHght, 64);
}

TEST_F(PictureFiles, SaveWritesABitmapWhateverTheName) {
    const QString source = write(QStringLiteral("photo.gif"), gifBytes());
    ASSERT_TRUE(PctrFOpn(wb(), source));
    // Canvas colours carry red in the lowest byte, so this line is red. It runs far past the 1 x 1
    // picture, so the saved file has to come from the whole drawing surface.
    wb().f.BxPctrF.line(0, 0, 50, 30, 0x0000FF);   // a drawing over the picture is saved too
    const QString path = dir.filePath(QStringLiteral("a.jpg"));
    // The second argument picks what is saved: 1 for the main box, 2 for the added picture.
    ASSERT_TRUE(PctrFSv(wb(), 1, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A bitmap starts with these two letters, so the .jpg name had no say in the format.
    EXPECT_TRUE(file.read(2) == "BM");
    EXPECT_EQ(wb().f.Lbl[4].text(), QStringLiteral("Save ") + path);
    // A successful save makes the new path the current file, in place of the GIF that was opened.
    EXPECT_EQ(wb().f.PctrFName, path);
    EXPECT_EQ(wb().f.dirs.PcFOpnNm, QStringLiteral("a.jpg"));
    const PictureRead back = readPicture(path);
    ASSERT_EQ(back.status, PictureReadStatus::Read);
    // Images in different pixel formats compare as unequal even when their colours match, so both
    // sides are converted first.
    EXPECT_EQ(back.image.convertToFormat(QImage::Format_RGB32),
              wb().f.BxPctrF.image().convertToFormat(QImage::Format_RGB32));
    // A folder under the name is never replaced.
    QDir(dir.path()).mkdir(QStringLiteral("sub.bmp"));
    EXPECT_FALSE(PctrFSv(wb(), 1, dir.filePath(QStringLiteral("sub.bmp"))));
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("None File"));
    // The refused save leaves the last good path as the current file.
    EXPECT_EQ(wb().f.PctrFName, path);
    // No added picture yet.
    EXPECT_FALSE(PctrFSv(wb(), 2, dir.filePath(QStringLiteral("b.bmp"))));
    EXPECT_EQ(wb().f.Lbl[2].text(), QStringLiteral("None AddPicture Data"));
    // The missing picture is noticed before the file is created, so no empty file stays behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b.bmp"))));
}

TEST_F(PictureFiles, DialogsOpenSaveAndCancel) {
    // The fake dialogs hand out queued answers, so each answer must be queued before the call that
    // asks for it. An empty string plays the user pressing Cancel.
    FakeDialogs& dialogs = bench.fakes().dialogs;
    const QString path = write(QStringLiteral("mono.bmp"), monoBitmap());
    dialogs.queueOpenFile(path);
    openPictureWithDialog(wb());
    EXPECT_EQ(wb().f.PctrFOpnDlg, 1);
    EXPECT_EQ(wb().f.PctrFName, path);
    // The save dialog starts at the current file.
    const QString saved = dir.filePath(QStringLiteral("copy.bmp"));
    dialogs.queueSaveFile(saved);
    savePictureWithDialog(wb(), 1);
    // Stops the test here if no dialog was asked, because back() on an empty list is undefined.
    ASSERT_FALSE(dialogs.asked().empty());
    EXPECT_EQ(dialogs.asked().back().text, path);
    EXPECT_TRUE(QFile::exists(saved));
    // Cancelled: the label emptied and the stop flag set, nothing reported.
    dialogs.queueOpenFile(QString());
    openPictureWithDialog(wb());
    EXPECT_EQ(wb().f.Lbl[2].text(), QString());
    EXPECT_EQ(wb().m.StopSw, rt::Cancelled);
    EXPECT_EQ(wb().f.PctrFName, saved);
    // Reset by hand, since the flag is still set from the cancelled open and would hide a save
    // that fails to set it.
    wb().m.StopSw = 0;
    dialogs.queueSaveFile(QString());
    savePictureWithDialog(wb(), 1);
    // Cancelling a save empties label 4, while cancelling an open empties label 2.
    EXPECT_EQ(wb().f.Lbl[4].text(), QString());
    EXPECT_EQ(wb().m.StopSw, rt::Cancelled);
}

TEST_F(PictureFiles, EveryOpenIsRecordedInTheRecentList) {
    // Opened without a dialog (a word, a recent entry, the command line): recorded all the same.
    const QString main = write(QStringLiteral("main.bmp"), monoBitmap());
    const QString added = write(QStringLiteral("added.gif"), gifBytes());
    ASSERT_TRUE(PctrFOpn(wb(), main));
    ASSERT_TRUE(AddPctrOpnTr(wb(), added));
    // The newest entry comes first with number 0. The closing letter tells the kind: P for the
    // main picture, p for the added one.
    EXPECT_EQ(recentEntries(wb()), QStringList({QStringLiteral("0 ") + added + QStringLiteral("  p"),
                                                QStringLiteral("1 ") + main + QStringLiteral("  P")}));
    EXPECT_EQ(wb().f.editor.LstFlPth, added);
    // Opened again: one entry, moved to the top; a failed open adds nothing.
    ASSERT_TRUE(PctrFOpn(wb(), main));
    // One failure is a missing file and the other has undecodable content, one through each way of
    // opening. Neither may appear in the list below.
    EXPECT_FALSE(PctrFOpn(wb(), dir.filePath(QStringLiteral("missing.bmp"))));
    EXPECT_FALSE(AddPctrOpnTr(wb(), write(QStringLiteral("text.bmp"), "not a picture")));
    EXPECT_EQ(recentEntries(wb()), QStringList({QStringLiteral("0 ") + main + QStringLiteral("  P"),
                                                QStringLiteral("1 ") + added + QStringLiteral("  p")}));
    // A recent entry opens by its kind and stays the one entry.
    openRecentEntry(wb(), 1);
    EXPECT_EQ(wb().f.AddPctrFName, added);
    EXPECT_EQ(recentEntries(wb()), QStringList({QStringLiteral("0 ") + added + QStringLiteral("  p"),
                                                QStringLiteral("1 ") + main + QStringLiteral("  P")}));
}

TEST(PictureCanvasPicture, LoadedPictureIsKeptApartFromTheDrawing) {
    PictureCanvas canvas(20, 10);
    canvas.setBackColor(0x808080);
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    // Drawn before the picture is loaded, along the bottom row, so the test can tell whether
    // loading wipes earlier drawing.
    canvas.line(0, 9, 19, 9, 0x00FF00);
    canvas.loadPicture(picture);
    // This point was on the green line and lies outside the 4 x 3 picture, so it must show the
    // back colour again.
    EXPECT_EQ(canvas.pointColor(19, 9), 0x808080);   // the drawing cleared
    EXPECT_EQ(canvas.pointColor(0, 0), 0x0000FF);    // the picture at the top-left
    canvas.line(0, 0, 19, 0, 0x00FF00);
    // The new green line covers the top row on the canvas, but the stored picture keeps its red
    // pixel.
    EXPECT_EQ(canvas.picture().pixel(0, 0), qRgb(255, 0, 0));
    // constBits() doesn't detach a shared image, so equal pointers prove that both use the same
    // pixel data. The writable bits() could make a copy and break the comparison.
    EXPECT_EQ(canvas.picture().constBits(), picture.constBits());   // shared, not copied
    canvas.removePicture();
    EXPECT_TRUE(canvas.picture().isNull());
    // Removing the picture clears the green line drawn over it as well.
    EXPECT_EQ(canvas.pointColor(0, 0), 0x808080);
}
