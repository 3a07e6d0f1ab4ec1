// A PDF file as the print target.
#include "print/pdf_target.h"
#include <QPageLayout>
#include <algorithm>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {
// Prints into a PDF file through a chain of three objects: the save file, the PDF writer on it and
// the painter on the writer. begin builds the chain, newPage adds sheets and end commits the file;
// until begin has succeeded, newPage and end return false. The chain is taken down from the
// painter back to the file, because each part still uses the one below it.
constexpr int kResolution = 1200;
}

QPageSize sheetPageSize(QSizeF sheetMm) {
    const QSizeF upright(std::min(sheetMm.width(), sheetMm.height()), std::max(sheetMm.width(), sheetMm.height()));
    return QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

QPageLayout sheetLayout(QSizeF sheetMm) {
    const auto orientation = sheetMm.width() > sheetMm.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(sheetPageSize(sheetMm), orientation, QMarginsF());
}

PdfTarget::PdfTarget(QString path, QString title) : path_(std::move(path)), title_(std::move(title)) {}

PdfTarget::~PdfTarget() { abort(); }

bool PdfTarget::begin(QSizeF sheetMm) {
    // A chain left from an earlier begin is dropped first, so the target can be started again.
    abort();
    file_ = std::make_unique<QSaveFile>(path_);
    if (!file_->open(QIODevice::WriteOnly)) {
        error_ = file_->errorString();
        file_.reset();
        return false;
    }
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    writer_->setResolution(kResolution);
    writer_->setTitle(title_);
    writer_->setCreator(QStringLiteral("TovexE"));
    writer_->setPageLayout(sheetLayout(sheetMm));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) {
        error_ = QStringLiteral("PDF");
        abort();
        return false;
    }
    return true;
}

bool PdfTarget::newPage(QSizeF sheetMm) {
    if (!painter_)
        return false;
    // The layout must be set before newPage, since it takes effect with the next page.
    writer_->setPageLayout(sheetLayout(sheetMm));
    return writer_->newPage();
}

QPainter* PdfTarget::painter() { return painter_.get(); }

double PdfTarget::pxPerMm() const { return kResolution / 25.4; }

bool PdfTarget::end() {
    if (!painter_)
        return false;
    // Ending the painter completes the document; a commit before that would save an unfinished
    // PDF.
    painter_->end();
    painter_.reset();
    writer_.reset();
    bool ok = file_->commit();
    if (!ok)
        error_ = file_->errorString();
    file_.reset();
    return ok;
}

void PdfTarget::abort() {
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
    writer_.reset();
    // Without a commit, a file already at this path stays as it was.
    if (file_)
        file_->cancelWriting();
    file_.reset();
}
