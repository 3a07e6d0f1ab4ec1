// The printer job of the print window: Start, Text, Select 1 Line, Send End and Cancel.
// Pages are recorded while the job runs and sent to the target only at Send End, so Cancel
// discards everything and a failed send keeps the recording for another try.
#pragma once
#include "print/page_record.h"
#include "print/page_setup.h"
#include "print/text_pages.h"
#include <QDate>
#include <QFont>
#include <QColor>
#include <functional>
#include <optional>
#include <vector>

class PrintTarget;

// The values a job takes from the window and the settings at Start.
struct PrintContext {
    PageSetup setup;
    QFont font;                 // the text font, size in points
    QColor textColour = Qt::black;
    QString fileName;           // shown by slots of kind 1
    QDate date;                 // shown by slots of kind 3
};

// The family the printer really uses for a requested one (the substitutions of fonts named
// by texts written elsewhere are installed on first use).
QString printedFamily(const QFont& font);
void installPrintFontSubstitutions();

class PrintJob {
public:
    // PrntPrvwSw: 0 idle, 1 started, 2 first page of a command, 3 further pages.
    int state() const { return state_; }
    const PageGeometry& geometry() const { return geometry_; }
    const std::vector<PageRecord>& pages() const { return pages_; }

    // Start: refused with "SizeSet Incorrect" for an invalid geometry; ignored (empty
    // message) while a job runs. Records the header of the first page.
    QString start(const PrintContext& context, const PageGeometry& geometry);
    // Text: composes and records the pages of `text`. `pictureY` starts the text that far
    // below the top of the printable area. `keepGoing` is asked between pages; false stops.
    QString text(const QString& text, std::optional<double> pictureY = {},
                 const std::function<bool()>& keepGoing = {});
    // Select 1 Line: one line at the current position; `line` is the text from the cursor.
    // `own` prints it in a font and colour of its own (a designated-row font): the line then
    // takes that font's line height.
    struct LineFont {
        QFont font;
        QColor colour;
    };
    QString selectLine(const QString& line, std::optional<double> pictureY = {},
                       const LineFont* own = nullptr);
    // Send End: the footer of the current page, then every page to the target. On failure
    // the recording is kept and the message is "Printer Error  " and the target's reason.
    QString sendEnd(PrintTarget& target);
    // The first `maxPages` recorded pages painted on the target, the recording kept; empty
    // when sent, else "Printer Error  " and the reason.
    QString replay(PrintTarget& target, std::size_t maxPages) const;
    // Cancel: drops the recording.
    QString cancel();
    // Picture: `image` at its own size (its resolution, 96 dpi when it has none usable) at
    // x (from the left of the printable area; nullopt: by `position` 0 left, 1 centred,
    // 2 right) and y (from its top; nullopt: the current print position). The next item
    // follows one line below it. Empty when placed, else the area message.
    QString picture(const QImage& image, std::optional<double> x, std::optional<double> y,
                    int position);
    // Where the next line or picture goes on the current page (mm from the paper's top).
    double currentY() const { return y_; }
    // The footer of the current page (Send End does it too); previews end their page so.
    void endPage() { footer(); }

    // Every recorded page drawn only inside `rectMm` (a preview printed as its printable area).
    void clipPages(const QRectF& rectMm) {
        for (PageRecord& page : pages_)
            page.clipMm = rectMm;
    }

    // The size of a picture in mm from its pixels and resolution.
    static QSizeF pictureSizeMm(const QImage& image);

    // The sheets the target gets: one page each, or two pages per turned sheet.
    static QSizeF sheetSize(const PageSetup& setup);

private:
    void header();
    void footer();
    void newPage();
    double lineStep() const;
    double textStart() const;
    double footerTop() const;
    void addRun(double left, double right, double top, TextRun::Align align, const QString& s,
                const LineFont* own = nullptr);
    QString slotText(int kind) const;

    int state_ = 0;
    PrintContext ctx_;
    PageGeometry geometry_;
    std::vector<PageRecord> pages_;
    bool footerDone_ = false;
    qint64 printedPage_ = 1;
    double y_ = 0;              // where the next line goes on the current page
};
