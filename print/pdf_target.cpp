// A PDF file as the print target.
#include "print/pdf_target.h"
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {
constexpr int kResolution = 1200;
}

QPageSize sheetPageSize(QSizeF sheetMm) {
    return QPageSize(sheetMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

PdfTarget::PdfTarget(QString path, QString title) : path_(std::move(path)), title_(std::move(title)) {}

PdfTarget::~PdfTarget() { abort(); }

bool PdfTarget::begin(QSizeF sheetMm) {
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
    writer_->setPageLayout(QPageLayout(sheetPageSize(sheetMm), QPageLayout::Portrait, QMarginsF()));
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
    writer_->setPageLayout(QPageLayout(sheetPageSize(sheetMm), QPageLayout::Portrait, QMarginsF()));
    return writer_->newPage();
}

QPainter* PdfTarget::painter() { return painter_.get(); }

double PdfTarget::pxPerMm() const { return kResolution / 25.4; }

bool PdfTarget::end() {
    if (!painter_)
        return false;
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
    if (file_)
        file_->cancelWriting();
    file_.reset();
}
