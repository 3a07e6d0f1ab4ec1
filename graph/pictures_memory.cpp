// Pictures in the binary memories and on the clipboard, for the main picture box.
#include "graph/pictures_memory.h"
#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/number_text.h"
#include "core/scratch_folder.h"
#include "core/workbench.h"
#include "graph/pictures_file.h"
#include "graph/pictures_geometry.h"
#include "text/binary_memories.h"

namespace {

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

bool isPictureType(int type) {
    return type == ftype::Bmp || type == ftype::Jpg || type == ftype::Gif;
}

// A clipboard picture is refused above the side limit of the added picture.
bool clipboardPictureFits(const QImage& image) {
    return !image.isNull() && image.width() <= PictureSideLimitPx &&
           image.height() <= PictureSideLimitPx;
}

}   // namespace

QString pictureStagingName(int source, int n) {
    return QStringLiteral("Pctr") + intText(source) + QStringLiteral("Temp") + intText(n) +
           QStringLiteral(".BMP");
}

bool PctrBnryMRc(Workbench& wb, int source, int n) {
    const QString proc = QStringLiteral("PctrBnryMRc");
    try {
        FMain& f = wb.f;
        const PictureCanvas* box = sourceBox(f, source);
        if (!box || n < 0 || n > 7)
            return false;
        QByteArray bytes = bitmapBytes(box->image());
        if (bytes.isEmpty()) {
            reportFailure(wb, proc, rt::InvalidCall);
            return false;
        }
        const QString staging = scratchFile(wb, pictureStagingName(source, n));
        if (staging.isEmpty() || !atomicReplace(staging, bytes, FileKind::Work)) {
            f.Lbl[2].setText(QStringLiteral("None File"));
            return false;
        }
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

void PctrBnryMShwPctrBx(Workbench& wb, int n) {
    const QString proc = QStringLiteral("PctrBnryMShwPctrBx");
    try {
        FMain& f = wb.f;
        if (n < 0 || n > 7)
            return;
        auto& b = wb.m.BnryM[size_t(n)];
        if (b.BnryMSw != 1) {
            f.Lbl[2].setText(memoryName(n) + QStringLiteral(" None Data"));
            return;
        }
        const int type = FlExtTyp(b.BnryMF);
        if (!isPictureType(type)) {
            f.Lbl[2].setText(QStringLiteral("Picture File  ") + b.BnryMF);
            return;
        }
        // Staged in this run's private folder under the memory's picture type.
        const QString staging = scratchFile(wb, stagingName(type));
        if (staging.isEmpty() || !atomicReplace(staging, b.BnryMDt, FileKind::Work)) {
            f.Lbl[2].setText(QStringLiteral("None File"));
            return;
        }
        const PictureRead read = readPicture(staging);
        if (read.status != PictureReadStatus::Read) {
            f.Lbl[2].setText(QStringLiteral("Open Error"));
            f.Lbl[2].setColour(f.Lbl2Clr);
            reportFailure(wb, proc, 481, QStringLiteral("Invalid picture"));
            return;
        }
        f.PctrFName = staging;
        f.PctrFLen = double(read.length);
        f.BxPctrF.loadPicture(read.image);
        f.Lbl[2].setText(staging);
    } catch (...) {
        reportCurrentException(wb, proc);
    }
}

void ClpBGrfRcTr(Workbench& wb) {
    const QString proc = QStringLiteral("ClpBGrfRcTr");
    try {
        if (!wb.svc.clipboard)
            return;
        wb.svc.clipboard->clear();
        wb.svc.clipboard->setImage(wb.f.BxPctrF.image());
        wb.f.Lbl[2].setText(QStringLiteral("PctrBx   Clipboard Copy"));
    } catch (...) {
        reportCurrentException(wb, proc);
    }
}

void ClpBGrfShw(Workbench& wb) {
    const QString proc = QStringLiteral("ClpBGrfShw");
    try {
        FMain& f = wb.f;
        if (!wb.svc.clipboard || !wb.svc.clipboard->text().isEmpty())
            return;
        const QImage image = wb.svc.clipboard->image();
        if (image.isNull())
            return;
        if (!clipboardPictureFits(image)) {
            f.Lbl[2].setText(QStringLiteral("Extent Over"));
            return;
        }
        f.BxPctrF.loadPicture(image);
        f.PctrFLen = 0;
        f.PctrFName = QStringLiteral("ClpBrd.BMP");
        PctrClrDt(wb, DescribeMode::MainPicture);
        f.BxTxD->setVisible(false);
        f.PctrTrSw = 0;
    } catch (...) {
        reportCurrentException(wb, proc);
    }
}
