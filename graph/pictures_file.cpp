// Picture files: reading with the format taken from the content, describing, opening into
// the main box (with BnryM0) and saving as bitmap files through the atomic replace.
#include "graph/pictures_file.h"
#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/number_text.h"
#include "core/text_file.h"
#include "core/workbench.h"
#include "graph/position_display.h"
#include "text/binary_memories.h"
#include "text/recent_files.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace {

// Reads picture files into the main box, describes a box's picture on the labels, and writes box
// images out as bitmap files. In PctrFOpn the file is decoded first, then the canvas, length and
// path are set, and PctrClrDt measures what was loaded. That leaves the data size in PctrImgSz,
// which keepPictureFileInBnryM0 compares with its limit, so the copy into memory has to follow the
// description. The dialog commands only find a path and pass it to PctrFOpn or PctrFSv. Problems
// end as label texts or reports, and the open and save functions also return false.
constexpr int InvalidPicture = 481;

QString lengthText(double length, const QString& path) {
    return numText(length) + QStringLiteral("[B]  ") + path;
}

// The folder and name of a picture opened or saved are remembered for the dialogs.
void rememberFolders(Workbench& wb, const QString& path) {
    // A bare file name has no folder part. The remembered folders then stay as they were and only
    // the name is replaced.
    const PathParts parts = FlPthSprt(path);
    if (!parts.dir.isEmpty()) {
        wb.f.dirs.PcFOpnDr = parts.dir;
        wb.f.dirs.PctrBoxFDr = parts.dir;
    }
    wb.f.dirs.PcFOpnNm = parts.name;
}

void noFile(Workbench& wb) { wb.f.Lbl[2].setText(QStringLiteral("None File")); }

// A picture no reader understands: "Open Error" in the warning colour, then the report.
void openError(Workbench& wb, const QString& procedure) {
    wb.f.Lbl[2].setText(QStringLiteral("Open Error"));
    wb.f.Lbl[2].setColour(wb.f.Lbl2Clr);
    reportFailure(wb, procedure, InvalidPicture, QStringLiteral("Invalid picture"));
}

}   // namespace

// The result starts as NoFile, so the early returns need not set a status. The length is taken
// before decoding, so an Invalid result carries it too.
PictureRead readPicture(const QString& path, int allocationLimitMiB) {
    PictureRead r;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return r;
    r.length = file.size();
    // Read from the device, so that the format comes from the content and never the name.
    QImageReader reader(&file);
    // The limit must be set before read(), which allocates the decoded image. A picture above it
    // comes back null and so counts as Invalid.
    reader.setAllocationLimit(allocationLimitMiB);
    r.image = reader.read();
    r.status = r.image.isNull() ? PictureReadStatus::Invalid : PictureReadStatus::Read;
    return r;
}

PictureDescription describePicture(const QImage& image) {
    PictureDescription d;
    if (image.isNull())
        return d;
    d.bitsPerPixel = image.depth();
    d.width = image.width();
    d.height = image.height();
    // Each row is rounded up to whole 32-bit words. A picture 10 pixels wide at 1 bit gives (10 +
    // 31) / 32 = 1 word, 4 bytes a row, so 7 rows make 28 bytes. The row is computed in 64 bits
    // and the total in double, so a large picture does not overflow an int.
    d.imageSize = double((qint64(d.width) * d.bitsPerPixel + 31) / 32 * 4) * d.height;
    return d;
}

QString depthName(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1: return QStringLiteral("2Color");
    case 4: return QStringLiteral("16Color");
    case 8: return QStringLiteral("256Color");
    case 16: return QStringLiteral("64KColor");
    case 24: return QStringLiteral("16MColor");
    case 32: return QStringLiteral("32bit");
    default: return QString();
    }
}

QString descriptionText(const PictureDescription& d, DescribeMode mode) {
    QString box;
    switch (mode) {
    case DescribeMode::MainImage: box = QStringLiteral("  PctrBx"); break;
    case DescribeMode::MainPicture: box = QStringLiteral("  PctrBxFile"); break;
    case DescribeMode::AddedImage: box = QStringLiteral("  AddPctrBx"); break;
    case DescribeMode::AddedPicture: box = QStringLiteral("  AddPctrBxFile"); break;
    }
    // A depth without a name gives an empty string, so the text then starts with the space before
    // the size.
    return depthName(d.bitsPerPixel) + ' ' + numText(d.imageSize) + QStringLiteral("[B]  ") +
           intText(d.width) + '*' + intText(d.height) + QStringLiteral("[Pixel]") + box;
}

// GtDIBtsSw tells how the request stands: 10 while it runs, 1 when the picture is described, 2
// when the request was dropped, 3 when there was no picture.
void PctrClrDt(Workbench& wb, DescribeMode mode) {
    FMain& f = wb.f;
    // A request while a rebuild or another description runs (a step that let events in)
    // is dropped.
    if (f.PctrTrSw >= 4 || f.GtDIBtsSw >= 4) {
        // Nothing has been measured at this point, so the labels and the size fields keep their
        // earlier values.
        f.GtDIBtsSw = 2;
        return;
    }
    f.GtDIBtsSw = 10;
    const bool main = mode == DescribeMode::MainImage || mode == DescribeMode::MainPicture;
    QImage image;
    switch (mode) {
    case DescribeMode::MainImage: image = f.BxPctrF.image(); break;
    case DescribeMode::MainPicture: image = f.BxPctrF.picture(); break;
    case DescribeMode::AddedImage: image = f.BxPctrV.image(); break;
    case DescribeMode::AddedPicture: image = f.BxPctrM.picture(); break;
    }
    if (image.isNull()) {
        f.GtDIBtsSw = 3;
        if (main) {
            f.BxPctrF.removePicture();
        } else {
            f.BxPctrV.removePicture();
        }
        GrfPtOFF(wb);
        reportError(wb, QStringLiteral("PctrClrDt"), QStringLiteral("None Picture"),
                    QStringLiteral("ErMsgNPg"));
        return;
    }
    const PictureDescription d = describePicture(image);
    f.PctrImgSz = d.imageSize;
    f.BtMpHdrWdth = d.width;
    f.BtMpHdrHght = d.height;
    f.Lbl[4].setText(descriptionText(d, mode));
    switch (mode) {
    case DescribeMode::MainImage: f.Lbl[2].setText(QStringLiteral("PictureBox")); break;
    case DescribeMode::MainPicture: f.Lbl[2].setText(lengthText(f.PctrFLen, f.PctrFName)); break;
    case DescribeMode::AddedImage: f.Lbl[2].setText(QStringLiteral("AddPictureBox")); break;
    case DescribeMode::AddedPicture:
        f.Lbl[2].setText(lengthText(f.AddPctrFLen, f.AddPctrFName));
        break;
    }
    // Only the main box follows the PctrR setting; the added picture's boxes are left alone.
    if (main)
        f.BxPctrF.setAutoRedraw(wb.settings.cur.PctrR != 0);
    f.GtDIBtsSw = 1;
}

// The test uses the decoded size in PctrImgSz, not the file length. A 10000*8000 picture at 32
// bits counts as 320000000 bytes and is not kept under the default limit, however small its
// compressed file is. What gets stored is the file's own bytes, and if they cannot be read BnryM0
// is not touched.
void keepPictureFileInBnryM0(Workbench& wb, const QString& path, double memoryLimit) {
    if (wb.f.PctrImgSz <= memoryLimit) {
        QByteArray bytes;
        if (readWholeFile(path, kMaxBinary, bytes))
            setBinaryMemory(wb, 0, std::move(bytes), path);
    }
}

bool PctrFOpn(Workbench& wb, const QString& path, double memoryLimit) {
    const QString proc = QStringLiteral("PctrFOpn");
    try {
        FMain& f = wb.f;
        // Both failure checks come before the box, the picture name and the folders are changed,
        // so a file that cannot be shown does not displace the current picture here.
        PictureRead read = readPicture(path);
        if (read.status == PictureReadStatus::NoFile) {
            noFile(wb);
            return false;
        }
        if (read.status == PictureReadStatus::Invalid) {
            openError(wb, proc);
            return false;
        }
        f.PctrFLen = double(read.length);
        f.Lbl[2].setText(lengthText(f.PctrFLen, path));
        f.BxPctrF.loadPicture(read.image);
        rememberFolders(wb, path);
        f.TPOpen = QStringLiteral("P");
        f.PctrFName = path;
        // A successful description replaces this path with the depth and size text.
        f.Lbl[4].setText(path);
        recordOpenedPicture(wb, path);
        // Needs the loaded picture, PctrFLen and PctrFName in place, because it measures the first
        // and writes the other two to Lbl2.
        PctrClrDt(wb, DescribeMode::MainPicture);
        // Cleared only after the description, because PctrClrDt looks at PctrTrSw to see whether a
        // rebuild is running.
        f.PctrTrSw = 0;
        if (f.BxTxD->isVisible())
            f.BxTxD->setVisible(false);
        keepPictureFileInBnryM0(wb, path, memoryLimit);
        return true;
    } catch (...) {
        reportCurrentException(wb, proc);
        return false;
    }
}

void openPictureWithDialog(Workbench& wb) {
    FMain& f = wb.f;
    if (!wb.svc.dialogs)
        return;
    const QString path =
        wb.svc.dialogs->openFile(QString(), f.dirs.PcFOpnDr, dialogFilter(DialogFilter::Pctr));
    // An empty path means the dialog was cancelled. The command ends through StopSw and no error
    // is reported.
    if (path.isEmpty()) {
        f.Lbl[2].clear();
        wb.m.StopSw = rt::Cancelled;
        return;
    }
    if (PctrFOpn(wb, path))
        f.PctrFOpnDlg = 1;
}

// Encodes into memory so that the caller has the complete file before it touches the disk. A
// failed write may leave part of a bitmap in the buffer, so a fresh empty array is returned
// instead of it.
QByteArray bitmapBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (image.isNull() || !writer.write(image))
        return QByteArray();
    return bytes;
}

bool PctrFSv(Workbench& wb, int box, const QString& path) {
    const QString proc = QStringLiteral("PctrFSv");
    try {
        FMain& f = wb.f;
        if (box == 2 && (f.AddPctrFName.isEmpty() || f.BxPctrVVsbl == 0)) {
            f.Lbl[2].setText(QStringLiteral("None AddPicture Data"));
            return false;
        }
        // Any box number other than 2 saves the main box. image() gives the drawn content, whereas
        // picture() would give only the loaded picture.
        const QImage& image = box == 2 ? f.BxPctrV.image() : f.BxPctrF.image();
        const QByteArray bytes = bitmapBytes(image);
        if (bytes.isEmpty()) {
            reportFailure(wb, proc, rt::InvalidCall);
            return false;
        }
        // Encoding has already succeeded here, so a picture that cannot be encoded never replaces
        // an existing file.
        if (!atomicReplace(path, bytes)) {
            noFile(wb);
            return false;
        }
        rememberFolders(wb, path);
        // The main picture takes the name it was saved under; the added picture keeps its
        // AddPctrFName.
        if (box == 1)
            f.PctrFName = path;
        f.Lbl[4].setText(QStringLiteral("Save ") + path);
        return true;
    } catch (...) {
        reportCurrentException(wb, proc);
        return false;
    }
}

void savePictureWithDialog(Workbench& wb, int box) {
    FMain& f = wb.f;
    // The same test as in PctrFSv, made earlier so that no dialog opens when there is no added
    // picture to save.
    if (box == 2 && (f.AddPctrFName.isEmpty() || f.BxPctrVVsbl == 0)) {
        f.Lbl[2].setText(QStringLiteral("None AddPicture Data"));
        return;
    }
    if (!wb.svc.dialogs)
        return;
    const QString current = box == 2 ? f.AddPctrFName : f.PctrFName;
    QString start = f.dirs.PctrBoxFDr;
    // "ClpBrd.BMP" is the name ClpBGrfShw gives a pasted picture and has no folder, so the dialog
    // then starts from the remembered folder. Folder and name are joined below without a
    // separator, so parts.dir has to bring its own.
    if (!current.isEmpty() && current != QStringLiteral("ClpBrd.BMP")) {
        const PathParts parts = FlPthSprt(current);
        f.dirs.PcFOpnDr = parts.dir;
        f.dirs.PcFOpnNm = parts.name;
        start = parts.dir + parts.name;
    }
    const QString path =
        wb.svc.dialogs->saveFile(QString(), start, dialogFilter(DialogFilter::All));
    if (path.isEmpty()) {
        f.Lbl[4].clear();
        wb.m.StopSw = rt::Cancelled;
        return;
    }
    PctrFSv(wb, box, path);
}
