// Pictures in the binary memories and on the clipboard, for the main picture box.
#include "graph/pictures_memory.h"
#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/number_text.h"
#include "core/scratch_folder.h"
#include "core/workbench.h"
#include "graph/pictures_added.h"
#include "graph/pictures_file.h"
#include "graph/pictures_geometry.h"
#include "text/binary_memories.h"

namespace {

// Moves pictures between the boxes, the binary memories and the clipboard. Storing encodes a box's
// drawn image as a bitmap, writes it to a scratch file and puts the same bytes into a memory.
// Showing goes the other way: the memory's bytes are staged as a scratch file, decoded by
// readPicture and loaded into the target box. Clipboard pictures pass directly as images, without
// a file. The form's name and length fields are set along with the box, because saving and
// describing rely on them.
const PictureCanvas* sourceBox(const FMain& f, int source) {
    switch (source) {
    case 1: return &f.BxPctrF;
    case 2: return &f.BxPctrV;
    case 3: return &f.BxPctrM;
    case 4: return &f.BxPctrCpy1;
    case 5: return &f.BxPctrCpy2;
    default: return nullptr;
    }
}

QString memoryName(int n) { return QStringLiteral("BnryM") + intText(n); }

// A clipboard picture is refused above the side limit of the added picture.
bool clipboardPictureFits(const QImage& image) {
    // A side of exactly 16384 pixels is still accepted.
    return !image.isNull() && image.width() <= PictureSideLimitPx &&
           image.height() <= PictureSideLimitPx;
}

}   // namespace

// Source 1 and memory 0 give "Pctr1Temp0.BMP", so each pair of box and memory has its own scratch
// file.
QString pictureStagingName(int source, int n) {
    return QStringLiteral("Pctr") + intText(source) + QStringLiteral("Temp") + intText(n) +
           QStringLiteral(".BMP");
}

bool PctrBnryMRc(Workbench& wb, int source, int n) {
    const QString proc = QStringLiteral("PctrBnryMRc");
    try {
        FMain& f = wb.f;
        const PictureCanvas* box = sourceBox(f, source);
        // An unknown source or a memory number outside 0 to 7 ends here without a message, before
        // anything is encoded or written.
        if (!box || n < 0 || n > 7)
            return false;
        QByteArray bytes = bitmapBytes(box->image());
        if (bytes.isEmpty()) {
            reportFailure(wb, proc, rt::InvalidCall);
            return false;
        }
        const QString staging = scratchFile(wb, pictureStagingName(source, n));
        // The memory is filled only after the scratch file has been written, so a failed write
        // leaves its former content in place.
        if (staging.isEmpty() || !atomicReplace(staging, bytes, FileKind::Work)) {
            f.Lbl[2].setText(QStringLiteral("None File"));
            return false;
        }
        // The bytes are moved away here, so they must not be used after this call.
        setBinaryMemory(wb, n, std::move(bytes), staging);
        f.Lbl[4].setText(staging + QStringLiteral(" (BnryM") + intText(n) + ')');
        f.Lbl[2].setText(staging);
        if (wb.svc.clock)
            wb.svc.clock->sleep(100);
        return true;
    } catch (...) {
        reportCurrentException(wb, proc);
        return false;
    }
}

namespace {

// Gives the procedure name used in error reports, so that a failure shows which box was the
// target.
const char* showProcedure(PictureTarget target) {
    switch (target) {
    case PictureTarget::Main: return "PctrBnryMShwPctrBx";
    case PictureTarget::Added: return "PctrBnryMShwAddPctrBx";
    case PictureTarget::Copy1: return "PctrBnryMShwCpy1PctrBx";
    case PictureTarget::Copy2: return "PctrBnryMShwCpy2PctrBx";
    }
    // Reached only by a value outside the enumeration.
    return "PctrBnryMShw";
}

// Reads a staged picture; "Open Error" (reported) when it holds none.
bool readStaged(Workbench& wb, const QString& path, const QString& proc, PictureRead& read) {
    // The read result is overwritten even on failure, so callers must check the return value
    // before using the image.
    FMain& f = wb.f;
    read = readPicture(path);
    if (read.status == PictureReadStatus::NoFile) {
        f.Lbl[2].setText(QStringLiteral("None File"));
        return false;
    }
    if (read.status == PictureReadStatus::Invalid) {
        f.Lbl[2].setText(QStringLiteral("Open Error"));
        f.Lbl[2].setColour(f.Lbl2Clr);
        reportFailure(wb, proc, 481, QStringLiteral("Invalid picture"));
        return false;
    }
    return true;
}

void showAddedRead(Workbench& wb, const PictureRead& read, const QString& path) {
    FMain& f = wb.f;
    // Names and length are already those of the new picture when loadAddedPicture and
    // AddPctrBxVsbl run.
    f.AddPctrFName = path;
    f.PctrMFName = path;
    f.AddPctrFLen = double(read.length);
    loadAddedPicture(wb, read.image);
    AddPctrBxVsbl(wb);
    f.AdPcPrvwDt = 1;
}

}   // namespace

// Reads the given path directly, without the staging step of PctrBnryMShw. Exceptions are caught
// and reported here, so the hook that calls it gets only true or false.
bool showAddedPictureFile(Workbench& wb, const QString& path, const QString& procedure) {
    try {
        PictureRead read;
        if (!readStaged(wb, path, procedure, read))
            return false;
        showAddedRead(wb, read, path);
        return true;
    } catch (...) {
        reportCurrentException(wb, procedure);
        return false;
    }
}

void PctrBnryMShw(Workbench& wb, PictureTarget target, int n) {
    const QString proc = QString::fromLatin1(showProcedure(target));
    const bool copyBox = target == PictureTarget::Copy1 || target == PictureTarget::Copy2;
    try {
        FMain& f = wb.f;
        if (n < 0 || n > 7)
            return;
        auto& b = wb.m.BnryM[size_t(n)];
        // Only a BnryMSw of 1 counts as filled. The copy boxes skip an empty memory without a
        // message, while the main and added targets name it on Lbl2.
        if (b.BnryMSw != 1) {
            if (!copyBox)
                f.Lbl[2].setText(memoryName(n) + QStringLiteral(" None Data"));
            return;
        }
        // The type comes from the memory's stored name, not from its bytes, so picture data kept
        // under another kind of name is not shown. Once past this test, readPicture decides by the
        // content.
        const int type = FlExtTyp(b.BnryMF);
        if (!isPictureType(type)) {
            if (target == PictureTarget::Main)
                f.Lbl[2].setText(QStringLiteral("Picture File  ") + b.BnryMF);
            else if (target == PictureTarget::Added)
                f.Lbl[2].setText(QStringLiteral("None PictureFile  ") + b.BnryMF);
            return;
        }
        // Staged in this run's private folder under the memory's picture type.
        const QString staging = scratchFile(wb, stagingName(type));
        if (staging.isEmpty() || !atomicReplace(staging, b.BnryMDt, FileKind::Work)) {
            f.Lbl[2].setText(QStringLiteral("None File"));
            return;
        }
        PictureRead read;
        // No box or file name has been changed yet, so bytes that hold no picture leave the target
        // as it was.
        if (!readStaged(wb, staging, proc, read))
            return;
        switch (target) {
        // Unlike PctrFOpn, this makes no description: PctrImgSz and the size text stay those of
        // the earlier picture until PctrClrDt is called.
        case PictureTarget::Main:
            f.PctrFName = staging;
            f.PctrFLen = double(read.length);
            f.BxPctrF.loadPicture(read.image);
            f.Lbl[2].setText(staging);
            break;
        case PictureTarget::Added:
            showAddedRead(wb, read, staging);
            f.Lbl[2].setText(staging);
            break;
        case PictureTarget::Copy1:
            f.PctrCpy1FName = staging;
            f.BxPctrCpy1.loadPictureAutoSize(read.image);
            break;
        case PictureTarget::Copy2:
            f.PctrCpy2FName = staging;
            f.BxPctrCpy2.loadPictureAutoSize(read.image);
            break;
        }
    } catch (...) {
        reportCurrentException(wb, proc);
    }
}

void PctrBnryMShwPctrBx(Workbench& wb, int n) { PctrBnryMShw(wb, PictureTarget::Main, n); }
void PctrBnryMShwAddPctrBx(Workbench& wb, int n) { PctrBnryMShw(wb, PictureTarget::Added, n); }

void ClpBGrfRcTr(Workbench& wb, int box) {
    const QString proc = QStringLiteral("ClpBGrfRcTr");
    try {
        FMain& f = wb.f;
        // Only the added picture is checked for presence; the main box's image is copied whatever
        // it holds.
        if (box == 2 && (f.AddPctrFName.isEmpty() || f.BxPctrVVsbl == 0)) {
            f.Lbl[2].setText(QStringLiteral("None Picture File Data"));
            return;
        }
        if (!wb.svc.clipboard)
            return;
        wb.svc.clipboard->clear();
        // The drawn image is copied, including whatever was painted over the loaded picture.
        wb.svc.clipboard->setImage(box == 2 ? f.BxPctrV.image() : f.BxPctrF.image());
        f.Lbl[2].setText(box == 2 ? QStringLiteral("AddPctrBx   Clipboard Copy")
                                  : QStringLiteral("PctrBx   Clipboard Copy"));
    } catch (...) {
        reportCurrentException(wb, proc);
    }
}

void ClpBGrfShw(Workbench& wb, int box) {
    const QString proc = QStringLiteral("ClpBGrfShw");
    try {
        FMain& f = wb.f;
        // Text takes precedence: a clipboard that offers both text and a picture is left alone,
        // without a message.
        if (!wb.svc.clipboard || !wb.svc.clipboard->text().isEmpty())
            return;
        const QImage image = wb.svc.clipboard->image();
        if (image.isNull())
            return;
        if (!clipboardPictureFits(image)) {
            f.Lbl[2].setText(QStringLiteral("Extent Over"));
            return;
        }
        // No file of this name is written here. The name fills the file name field so that the
        // copy and save commands find an added picture, and savePictureWithDialog compares against
        // the same text, so the two must stay equal.
        const QString name = QStringLiteral("ClpBrd.BMP");
        if (box == 2) {
            f.AddPctrFName = name;
            f.PctrMFName = name;
            loadAddedPicture(wb, image);
            f.AddPctrFLen = 0;
            AddPctrBxVsbl(wb);
        } else {
            f.BxPctrF.loadPicture(image);
            // Length and name must be set before PctrClrDt, which writes both to Lbl2. The length
            // is 0 because there is no file behind the picture, and for the same reason nothing is
            // copied into BnryM0.
            f.PctrFLen = 0;
            f.PctrFName = name;
            PctrClrDt(wb, DescribeMode::MainPicture);
            f.BxTxD->setVisible(false);
        }
        f.PctrTrSw = 0;
    } catch (...) {
        reportCurrentException(wb, proc);
    }
}

// The forms without a box number work on the main box.
void ClpBGrfRcTr(Workbench& wb) { ClpBGrfRcTr(wb, 1); }
void ClpBGrfShw(Workbench& wb) { ClpBGrfShw(wb, 1); }
