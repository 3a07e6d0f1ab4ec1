// The printer job: recording of pages and their replay at Send End.
#include "print/print_job.h"
#include "print/print_target.h"
#include <QFontInfo>
#include <QPainter>
#include <cmath>

// Records a print job as pages of text runs and images in millimetres and paints them on a target
// later. start() copies the setup and opens the first page; text(), selectLine() and picture()
// then add to the last page and move y_, the height at which the next item goes. A page is closed
// by its footer, and the next item opens a new one. sendEnd() replays the pages and empties the
// job, while cancel() drops them unprinted. While state_ is 0 there is no job, and the calls that
// add or send return an empty string.
void installPrintFontSubstitutions() {
    // The static initialiser runs the lambda on the first call only, so repeated calls cost
    // nothing.
    static const bool installed = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
        const QString mincho = QStringLiteral("IPAMincho");
        const QString gothic = QStringLiteral("IPAGothic");
        QFont::insertSubstitution(QStringLiteral("MS Mincho"), mincho);
        QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), mincho);
        QFont::insertSubstitution(QStringLiteral("MS Gothic"), gothic);
        QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), gothic);
        return true;
    }();
    (void)installed;
}

// QFontInfo reports the family really used, not the one asked for, so the substitutions must be in
// place before it is asked.
QString printedFamily(const QFont& font) {
    installPrintFontSubstitutions();
    return QFontInfo(font).family();
}

QSizeF PrintJob::sheetSize(const PageSetup& s) {
    // Two pages share a sheet turned on its side: a 210 x 297 page gives a 297 x 210 sheet.
    if (s.PrPDf == 2)
        return QSizeF(s.PprSzY, s.PprSzX);
    return QSizeF(s.PprSzX, s.PprSzY);
}

QString PrintJob::start(const PrintContext& context, const PageGeometry& geometry) {
    if (geometry.PprSzErSw)
        return QStringLiteral("SizeSet Incorrect");
    // A running job is left as it is; it has to be sent or cancelled before another can start.
    if (state_ != 0)
        return {};
    installPrintFontSubstitutions();
    ctx_ = context;
    geometry_ = geometry;
    pages_.clear();
    // The printed number counts on from the setup: with PrntPgNmbr 5 the first page shows 5 and
    // the next 6. It must be set before header(), which may print it.
    printedPage_ = ctx_.setup.PrntPgNmbr;
    state_ = 1;
    pages_.push_back({QSizeF(ctx_.setup.PprSzX, ctx_.setup.PprSzY), {}, {}, {}});
    footerDone_ = false;
    header();
    return QStringLiteral("Start");
}

double PrintJob::footerTop() const {
    return ctx_.setup.PprSzY - ctx_.setup.PrDSp - geometry_.FntHght;
}

double PrintJob::textStart() const {
    return geometry_.PrStDY + geometry_.FntHght + ctx_.setup.PrSDf;
}

// Takes the font's own spacing unless PageLineN rows would then run into the footer. With 260 mm
// free and 50 rows the fit is 5.2, so a spacing of 6 shrinks to 5.2. The inner limit of 1 prevents
// a division by zero, the outer 0.01 keeps the step positive.
double PrintJob::lineStep() const {
    double space = footerTop() - ctx_.setup.PrEDf - textStart();
    double fit = space / std::max(1, geometry_.PageLineN);
    return std::max(0.01, std::min(lineSpacingMm(ctx_.font), fit));
}

QString PrintJob::slotText(int kind) const {
    switch (kind) {
    case SlotFileName: return ctx_.fileName;
    case SlotPageNumber: return QString::number(printedPage_);
    case SlotDate: return ctx_.date.toString(QStringLiteral("yyyy/MM/dd"));
    default: return {};
    }
}

void PrintJob::addRun(double left, double right, double top, TextRun::Align align,
                      const QString& s, const LineFont* own) {
    // An empty slot or number column leaves no run behind.
    if (s.isEmpty())
        return;
    TextRun run;
    run.left = left;
    run.right = right;
    run.top = top;
    run.align = align;
    run.text = s;
    run.font = own ? own->font : ctx_.font;
    // PrClM 1 forces black, even over a line's own colour.
    run.colour = ctx_.setup.PrClM == 1 ? QColor(Qt::black) : own ? own->colour : ctx_.textColour;
    pages_.back().runs.push_back(std::move(run));
}

void PrintJob::header() {
    const PageSetup& s = ctx_.setup;
    const double left = geometry_.PrStDX, right = s.PprSzX - s.PrRSp, y = geometry_.PrStDY;
    addRun(left, right, y, TextRun::Left, slotText(s.slotKinds[SlotUL]));
    addRun(left, right, y, TextRun::Centre, slotText(s.slotKinds[SlotUC]));
    addRun(left, right, y, TextRun::Right, slotText(s.slotKinds[SlotUR]));
    y_ = textStart();
}

// Runs at most once per page, so text() and a later sendEnd() cannot print it twice. It must come
// before newPage() raises the page number.
void PrintJob::footer() {
    if (footerDone_)
        return;
    const PageSetup& s = ctx_.setup;
    const double left = geometry_.PrStDX, right = s.PprSzX - s.PrRSp, y = footerTop();
    addRun(left, right, y, TextRun::Left, slotText(s.slotKinds[SlotDL]));
    addRun(left, right, y, TextRun::Centre, slotText(s.slotKinds[SlotDC]));
    addRun(left, right, y, TextRun::Right, slotText(s.slotKinds[SlotDR]));
    footerDone_ = true;
}

// Writes no footer for the page being left: callers come here once that page has its own. The
// number is raised first so that the new header shows it.
void PrintJob::newPage() {
    ++printedPage_;
    pages_.push_back({QSizeF(ctx_.setup.PprSzX, ctx_.setup.PprSzY), {}, {}, {}});
    footerDone_ = false;
    header();
}

QString PrintJob::text(const QString& text, std::optional<double> pictureY,
                       const std::function<bool()>& keepGoing) {
    if (state_ == 0)
        return {};
    const PageSetup& s = ctx_.setup;
    // A page that already ends in its footer is full: the text starts on a new one.
    if (footerDone_)
        newPage();
    double y0 = y_;
    if (pictureY) {
        // The sign of a given position is ignored: -20 and 20 both mean 20 mm below the top
        // margin.
        y0 = geometry_.PrStDY + std::fabs(*pictureY);
        if (s.PprSzY < y0 + geometry_.FntHght + s.PrDSp)
            return QStringLiteral("None Space   Print Area");
    }
    state_ = 2;
    TextComposer composer(text, s, geometry_);
    const double step = lineStep();
    const double w = geometry_.FntWdth;
    const double numW = s.PrLNo > 0 ? 7 * w : 0;
    const double right = s.PprSzX - s.PrRSp;
    const double x1 = geometry_.PrStDX;
    const double x2 = geometry_.PrStDX + (geometry_.LineChrN2Dv + 4) * w;
    // With two columns the left one stops two character widths before the second. For w 2,
    // LineChrN2Dv 40 and PrStDX 10, x2 is 98 and right1 is 94.
    const double right1 = s.PrnDv == 2 ? x2 - 2 * w : right;
    ComposedPage page;
    bool first = true;
    while (composer.nextPage(page)) {
        // The page is opened only once there are rows for it, so no blank page follows the last
        // one.
        if (!first) {
            newPage();
            state_ = 3;
            y0 = y_;
        }
        first = false;
        for (std::size_t i = 0; i < page.rows.size(); ++i) {
            const ComposedRow& row = page.rows[i];
            const double top = y0 + double(i) * step;
            addRun(x1, x1 + numW, top, TextRun::Right, row.number1);
            addRun(x1 + numW, right1, top, TextRun::Left, row.text1);
            if (s.PrnDv == 2) {
                addRun(x2, x2 + numW, top, TextRun::Right, row.number2);
                addRun(x2 + numW, right, top, TextRun::Left, row.text2);
            }
        }
        y_ = y0 + double(page.rows.size()) * step;
        footer();
        // Asked after the footer, so stopping here keeps the finished pages in the job.
        if (keepGoing && !keepGoing())
            break;
    }
    return QStringLiteral("TextData Send");
}

QString PrintJob::selectLine(const QString& line, std::optional<double> pictureY,
                             const LineFont* own) {
    if (state_ == 0)
        return {};
    const PageSetup& s = ctx_.setup;
    qsizetype end = line.size();
    for (qsizetype i = 0; i < line.size(); ++i) {
        char16_t c = line[i].unicode();
        // Only the part before the first line break is printed: "abc\r\ndef" gives "abc".
        if (c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029) {
            end = i;
            break;
        }
    }
    const QString one = line.left(end);
    if (footerDone_)
        newPage();
    double y = pictureY ? geometry_.PrStDY + std::fabs(*pictureY) : y_;
    const double height = own ? lineHeightOf(own->font.pointSizeF()) : geometry_.FntHght;
    if (y + height > s.PprSzY - s.PrDSp)
        return QStringLiteral("None Space   Print Area");
    state_ = 2;
    addRun(geometry_.PrStDX, s.PprSzX - s.PrRSp, y, TextRun::Left, one, own);
    // An empty line records no run but still moves down by its height.
    y_ = y + height;
    return one.left(50) + QStringLiteral("RowData Send");
}

QString PrintJob::sendEnd(PrintTarget& target) {
    if (state_ == 0)
        return {};
    footer();
    const QString failed = replay(target, pages_.size());
    // The pages and state_ are kept on failure, so the same job can be sent again.
    if (!failed.isEmpty())
        return failed;
    pages_.clear();
    state_ = 0;
    return QStringLiteral("Send End");
}

QString PrintJob::replay(PrintTarget& target, std::size_t maxPages) const {
    const PageSetup& s = ctx_.setup;
    const QSizeF sheet = sheetSize(s);
    const bool twoUp = s.PrPDf == 2;
    const std::size_t perSheet = twoUp ? 2 : 1;
    double scale = 1;
    QPointF offset;
    if (twoUp) {
        const double half = sheet.width() / 2;
        // The smaller ratio keeps the whole page inside its half without distortion. For a 210 x
        // 297 page it is min(148.5 / 210, 210 / 297), about 0.707; offset centres what is left
        // over.
        scale = std::min(half / s.PprSzX, sheet.height() / s.PprSzY);
        offset = QPointF((half - s.PprSzX * scale) / 2, (sheet.height() - s.PprSzY * scale) / 2);
    }
    auto failed = [&] {
        // The reason is read before abort(), which might clear it.
        QString reason = target.errorText();
        target.abort();
        return QStringLiteral("Printer Error  ") + reason;
    };
    if (!target.begin(sheet))
        return failed();
    const std::size_t n = std::min(maxPages, pages_.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Two-up, pages 0 and 1 share the first sheet and page 2 opens the second; begin() has
        // already opened the first.
        if (i > 0 && i % perSheet == 0 && !target.newPage(sheet))
            return failed();
        QPainter* p = target.painter();
        if (!p)
            return failed();
        QPointF origin = offset;
        if (twoUp && i % 2 == 1)
            origin.rx() += sheet.width() / 2;
        paintPage(*p, pages_[i], target.pxPerMm(), origin, scale);
    }
    if (!target.end())
        return failed();
    return {};
}

QString PrintJob::cancel() {
    pages_.clear();
    state_ = 0;
    footerDone_ = false;
    return QStringLiteral("PrintData Clear");
}

QSizeF PrintJob::pictureSizeMm(const QImage& image) {
    auto dpi = [](int dotsPerMetre) {
        const double d = dotsPerMetre * 0.0254;
        // A missing or implausible resolution counts as 96 dpi, so an image 96 pixels wide with
        // none stored becomes 25.4 mm.
        return d >= 10 && d <= 10000 ? d : 96.0;
    };
    return QSizeF(image.width() * 25.4 / dpi(image.dotsPerMeterX()),
                  image.height() * 25.4 / dpi(image.dotsPerMeterY()));
}

QString PrintJob::picture(const QImage& image, std::optional<double> x, std::optional<double> y,
                          int position) {
    if (state_ == 0)
        return {};
    const PageSetup& s = ctx_.setup;
    const QSizeF size = pictureSizeMm(image);
    const double dx = size.width(), dy = size.height();
    // These two checks ask whether the picture fits a page at all, before anything is changed.
    if (s.PprSzX < geometry_.PrStDX + dx + s.PrRSp)
        return QStringLiteral("Right Area  Over");
    if (s.PprSzY < geometry_.PrStDY + dy + s.PrDSp)
        return QStringLiteral("Down Area Over");
    double left = geometry_.PrStDX;
    if (x)
        left = geometry_.PrStDX + std::fabs(*x);
    else if (position == 1)
        left = geometry_.PrStDX + (s.PprSzX - geometry_.PrStDX - s.PrRSp - dx) / 2;
    else if (position == 2)
        left = s.PprSzX - s.PrRSp - dx;
    if (s.PprSzX < left + dx + s.PrRSp)
        return QStringLiteral("Right Area  Over");
    if (footerDone_)
        newPage();
    const double top = y ? geometry_.PrStDY + std::fabs(*y) : y_;
    if (s.PprSzY < top + dy + s.PrDSp)
        return QStringLiteral("None Space");
    state_ = 2;
    pages_.back().images.push_back({QRectF(left, top, dx, dy), image});
    // Leaves one text line's height free below the picture.
    y_ = top + geometry_.FntHght + dy;
    return {};
}
