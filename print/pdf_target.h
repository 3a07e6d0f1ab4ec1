// A PDF file as the print target, written atomically: the file appears only when the whole
// document was written.
#pragma once
#include "print/print_target.h"
#include <QString>
#include <memory>

class QPainter;
class QPdfWriter;
class QSaveFile;

class PdfTarget : public PrintTarget {
public:
    explicit PdfTarget(QString path, QString title = {});
    ~PdfTarget() override;
    bool begin(QSizeF sheetMm) override;
    bool newPage(QSizeF sheetMm) override;
    QPainter* painter() override;
    double pxPerMm() const override;
    bool end() override;
    void abort() override;
    QString errorText() const override { return error_; }

private:
    QString path_, title_, error_;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
};

// The page size of a sheet in mm, upright, matched to a standard size where one is that
// close; and the layout of the sheet: that size, turned when the sheet is wider than tall
// (a queue knows "A4" and turns it, not a 297 x 210 paper), no margins.
class QPageSize;
class QPageLayout;
QPageSize sheetPageSize(QSizeF sheetMm);
QPageLayout sheetLayout(QSizeF sheetMm);
