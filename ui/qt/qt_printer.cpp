// Printer queues and the QPrinter target.
#include "ui/qt/qt_printer.h"
#include "print/page_setup.h"
#include "print/pdf_target.h"
#include "print/print_job.h"
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

namespace {

// One print job on one queue. The constructor settles what the whole job shares (name, colour,
// duplex, resolution), begin() sets the first sheet and opens the painter, newPage() starts each
// further sheet, and end() or abort() closes the painter.
class PrinterTarget : public PrintTarget {
public:
    PrinterTarget(const QPrinterInfo& info, const PageSetup& setup, const QString& title)
        : printer_(info, QPrinter::HighResolution) {
        printer_.setDocName(title.isEmpty() ? QStringLiteral("TovexE") : title);
        // 1 means grey and any other value colour, which fits the 1 or 2 that driverData() writes.
        printer_.setColorMode(setup.PrClM == 1 ? QPrinter::GrayScale : QPrinter::Color);
        printer_.setDuplex(setup.PrBth == 1 ? QPrinter::DuplexLongSide
                           : setup.PrBth == 2 ? QPrinter::DuplexShortSide : QPrinter::DuplexNone);
        // Ascending order makes back() the finest resolution and lets the quality steps below
        // index from coarse to fine. With no list at all, the printer keeps the resolution it was
        // built with.
        QList<int> dpi = info.supportedResolutions();
        std::sort(dpi.begin(), dpi.end());
        if (!dpi.isEmpty()) {
            int chosen = dpi.back();
            if (setup.PrntrQlty >= -4 && setup.PrntrQlty <= -1) {
                // -1 lowest .. -4 highest, spread over what the queue offers.
                const int step = -setup.PrntrQlty - 1;
                // With 150, 300, 600 and 1200 dpi, -1 takes index 0 (150), -2 index 1 (300) and -4
                // index 3 (1200). With only two entries the division rounds down, so -1 to -3 give
                // the lower and -4 the higher.
                chosen = dpi[std::min<qsizetype>(dpi.size() - 1, step * (dpi.size() - 1) / 3)];
            } else if (setup.PrntrQlty > 0) {
                // A positive value is a wanted dpi, and the nearest one offered is taken. On a tie
                // the lower wins, as it comes first: 450 between 300 and 600 gives 300.
                chosen = *std::min_element(dpi.begin(), dpi.end(), [&](int a, int b) {
                    return std::abs(a - setup.PrntrQlty) < std::abs(b - setup.PrntrQlty);
                });
            }
            printer_.setResolution(chosen);
        }
        // Puts the painter's origin at the corner of the sheet instead of the corner of the
        // printable area.
        printer_.setFullPage(true);
    }
    bool begin(QSizeF sheetMm) override {
        // The layout must be in place before the painter begins, because that opens the first
        // page.
        if (!printer_.setPageLayout(sheetLayout(sheetMm))) {
            error_ = QStringLiteral("380");
            return false;
        }
        if (!painter_.begin(&printer_)) {
            error_ = QStringLiteral("the queue does not take the job");
            return false;
        }
        return true;
    }
    bool newPage(QSizeF sheetMm) override {
        // Set before newPage(), since a layout changed during a job applies from the next page on.
        printer_.setPageLayout(sheetLayout(sheetMm));
        return printer_.newPage();
    }
    QPainter* painter() override { return painter_.isActive() ? &painter_ : nullptr; }
    double pxPerMm() const override { return printer_.resolution() / 25.4; }
    bool end() override {
        if (!painter_.isActive())
            return false;
        // The painter ends first, which finishes the job, and only then does the printer's state
        // tell whether that worked.
        const bool ok = painter_.end() && printer_.printerState() != QPrinter::Error;
        if (!ok)
            error_ = QStringLiteral("the queue failed the job");
        return ok;
    }
    void abort() override {
        // Cancelled before the painter ends, so that ending it does not complete the job.
        printer_.abort();
        if (painter_.isActive())
            painter_.end();
    }
    QString errorText() const override { return error_; }

private:
    // Declared before painter_ and so destroyed after it: a painter must not outlive its device.
    QPrinter printer_;
    QPainter painter_;
    QString error_;
};

}  // namespace

int paperCodeForSize(double w, double h) {
    static const int kCodes[] = {9, 34, 13, 42, 12, 70, 11, 8, 1, 5, 3, 6, 7, 14, 15, 16, 18, 19, 20,
                                 21, 22, 23, 27, 28, 29, 30, 31, 32, 33, 35, 36, 37, 38, 39, 40, 41,
                                 43, 69, 73, 74, 257, 259, 269, 274, 275, 276, 281, 284};
    PageSetup probe;
    // The first fitting code wins, so the order of the table decides between papers of nearly the
    // same size.
    for (int code : kCodes) {
        const PaperRow row = paperRow(probe, code);
        // Both sides must fit: 211 x 296 matches a 210 x 297 row, 212 x 297 does not.
        const auto near = [](double a, double b) { return std::fabs(a - b) <= 1.5; };
        if ((near(row.width, w) && near(row.height, h)) || (near(row.width, h) && near(row.height, w)))
            return code;
    }
    return 256;
}

QStringList QtPrinterQueues::names() const { return QPrinterInfo::availablePrinterNames(); }

QString QtPrinterQueues::defaultName() const { return QPrinterInfo::defaultPrinterName(); }

// Fills data from the queue's own defaults. For an unknown queue it returns false with error set
// and leaves data untouched.
bool QtPrinterQueues::driverData(const QString& queue, DriverData& data, QString& error) const {
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
    if (info.isNull()) {
        error = QStringLiteral("Printer None Registration  ");
        return false;
    }
    data.PrClM = info.defaultColorMode() == QPrinter::GrayScale ? 1 : 2;
    const QSizeF mm = info.defaultPageSize().size(QPageSize::Millimeter);
    data.PrDrc = mm.width() > mm.height() ? 2 : 1;
    data.PrntrPprSz = paperCodeForSize(mm.width(), mm.height());
    // The best resolution the queue offers (Qt does not tell its default; QPrinter's own
    // resolution is a fixed value of Qt's, not one of the queue's).
    const QList<int> dpi = info.supportedResolutions();
    // A real dpi leads PrinterTarget to its nearest match; -3 is one of its quality steps.
    data.PrntrQlty = dpi.isEmpty() ? -3 : *std::max_element(dpi.begin(), dpi.end());
    switch (info.defaultDuplexMode()) {
    case QPrinter::DuplexLongSide: data.PrBth = 1; break;
    case QPrinter::DuplexShortSide: data.PrBth = 2; break;
    default: data.PrBth = 0; break;
    }
    data.device = info.printerName();
    data.driver = info.makeAndModel();
    data.port = info.location();
    return true;
}

// An empty result means the queue takes the setup; otherwise the text is an error number.
QString QtPrinterQueues::check(const QString& queue, const PageSetup& setup) const {
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
    if (info.isNull())
        return QStringLiteral("484");
    const QPageSize size = sheetPageSize(PrintJob::sheetSize(setup));
    if (info.supportsCustomPageSizes())
        return {};
    // Sizes are compared by their standard id, so a custom size is refused by a queue that takes
    // no custom sizes.
    for (const QPageSize& s : info.supportedPageSizes()) {
        if (s.id() == size.id() && size.id() != QPageSize::Custom)
            return {};
    }
    return QStringLiteral("380");
}

std::unique_ptr<PrintTarget> QtPrinterQueues::open(const QString& queue, const PageSetup& setup,
                                                   const QString& title, QString& error) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
    if (info.isNull()) {
        error = QStringLiteral("Printer None Registration  ");
        return nullptr;
    }
    // The target is built only after this check, and nothing is sent yet: the job starts with the
    // target's begin().
    const QString refused = check(queue, setup);
    if (!refused.isEmpty()) {
        error = refused;
        return nullptr;
    }
    return std::make_unique<PrinterTarget>(info, setup, title);
}
