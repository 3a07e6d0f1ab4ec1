// Picture files of the picture boxes: reading a picture (format from its content), the
// description of a picture (depth, data size, pixel size), opening a file into the main
// box with its copy in BnryM0, and saving a box's image, always as a bitmap file.
#pragma once
#include <QImage>
#include <QString>

class Workbench;

// Pictures whose image data is above this many bytes are shown but not kept in BnryM0.
inline constexpr double PictureMemoryLimit = 209715200;
// The largest decoded picture the reader accepts, in MiB.
inline constexpr int PictureAllocationLimitMiB = 1024;

enum class PictureReadStatus { Read, NoFile, Invalid };
struct PictureRead {
    PictureReadStatus status = PictureReadStatus::NoFile;
    QImage image;          // the first frame of an animation
    qint64 length = 0;     // the file's length in bytes
};
// A folder, a missing or unreadable file: NoFile. A file no reader understands, or whose
// picture would need more than allocationLimitMiB: Invalid.
PictureRead readPicture(const QString& path, int allocationLimitMiB = PictureAllocationLimitMiB);

// Bits per pixel of the picture as held, its size and its data size as a bitmap
// (rows padded to four bytes).
struct PictureDescription {
    int bitsPerPixel = 0;
    int width = 0;
    int height = 0;
    double imageSize = 0;
};
PictureDescription describePicture(const QImage& image);
// "2Color", "16Color", "256Color", "64KColor", "16MColor", "32bit"; empty for other depths.
QString depthName(int bitsPerPixel);

// What PctrClrDt describes: the drawn image of BxPctrF (10), the picture loaded into it (11),
// the drawn image of BxPctrV (20), the picture loaded into BxPctrM (21).
enum class DescribeMode { MainImage = 10, MainPicture = 11, AddedImage = 20, AddedPicture = 21 };
// "2Color 28[B]  10*7[Pixel]  PctrBxFile".
QString descriptionText(const PictureDescription& d, DescribeMode mode);
// Describes into PctrImgSz, BtMpHdrWdth, BtMpHdrHght, Lbl4 and Lbl2. A box without a
// picture is a failure: GtDIBtsSw 3, the picture removed, the position display off, reported.
void PctrClrDt(Workbench& wb, DescribeMode mode);

// Opens path into BxPctrF: file length and path in Lbl2, the folders remembered, the
// picture described, and the file's bytes in BnryM0 while the image data is at most
// memoryLimit bytes. "None File" when there is no readable file, "Open Error" (reported)
// for a file that holds no picture. True when the picture is shown.
bool PctrFOpn(Workbench& wb, const QString& path, double memoryLimit = PictureMemoryLimit);

// Copies the opened picture file into BnryM0 when its held size is within memoryLimit.
void keepPictureFileInBnryM0(Workbench& wb, const QString& path, double memoryLimit);
// "File Display [ PctrBx ]": the open dialog, then PctrFOpn.
void openPictureWithDialog(Workbench& wb);

// Saves the image of the main box (1) or of the added picture (2) to path as a bitmap
// file, whatever its suffix. "None File" when it cannot be written. True when saved.
bool PctrFSv(Workbench& wb, int box, const QString& path);
// "Picture Save [ PctrBx ]" / "[ AddPctrBx ]": the save dialog, then PctrFSv.
void savePictureWithDialog(Workbench& wb, int box);

// The image as the bytes of a bitmap file; empty when it cannot be encoded.
QByteArray bitmapBytes(const QImage& image);
