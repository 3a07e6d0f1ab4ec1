// Text printing: the text to print and its composition into pages.
#include "print/text_pages.h"
#include <QFileInfo>

QString FNameTxtPctr(const QString& selection, const QString& whole, int columns) {
    const QString& src = selection.isEmpty() ? whole : selection;
    QString out;
    out.reserve(src.size());
    for (qsizetype i = 0; i < src.size(); ++i) {
        char16_t c = src[i].unicode();
        if (c == u'\r') {
            out += u'\r';
            // Skipping the LF of a CR LF pair keeps it one line end; otherwise an empty row would
            // follow each line.
            if (i + 1 < src.size() && src[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n' || c == 0x2028 || c == 0x2029) {
            out += u'\r';
        } else if (c == u'\t' && columns == 2) {
            out += u"  ";
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString slotFileName(const QString& textFile, const QString& pictureName) {
    if (!textFile.isEmpty())
        return QFileInfo(textFile).fileName();
    return pictureName;
}

TextComposer::TextComposer(QString text, const PageSetup& setup, const PageGeometry& g)
    : text_(std::move(text)) {
    columns_ = setup.PrnDv == 2 ? 2 : 1;
    step_ = std::max(0, setup.PrLNo);
    // Line numbers take 7 columns from the text: a width of 80 with numbering on leaves 73. The
    // floor of 2 leaves room for one wide character.
    perLine_ = std::max(2, (columns_ == 2 ? g.LineChrN2Dv : g.LineChrN) - (step_ > 0 ? 7 : 0));
    linesPerPage_ = std::max(1, g.PageLineN);
    first_ = std::max(1, setup.PrPgNm1);
    last_ = setup.PrPgNm2;
    // A final line end closes the last line; it does not open an empty one.
    if (text_.endsWith(u'\r'))
        text_.chop(1);
}

bool TextComposer::atEnd() const {
    // A position equal to the size is not yet the end: nextLine still returns an empty row there,
    // so empty text gives one page with one blank row. A negative last_ sets no upper limit.
    return done_ || pos_ > text_.size() || (last_ >= 0 && page_ >= last_);
}

bool TextComposer::nextLine(QString& line) {
    line.clear();
    if (pos_ > text_.size())
        return false;
    int cols = 0;
    const qsizetype n = text_.size();
    while (pos_ < n) {
        char16_t c = text_[pos_].unicode();
        if (c == u'\r') {
            ++pos_;
            return true;
        }
        if (c == u'\t') {
            // Tab stops lie every 5 columns: at column 3 a tab gives 2 blanks, at column 5 it
            // gives 5, cut to what is left of the line.
            int blanks = std::min(5 - cols % 5, perLine_ - cols);
            line += QString(blanks, u' ');
            cols += blanks;
            ++pos_;
        } else if (QChar::isHighSurrogate(c) && pos_ + 1 < n &&
                   QChar::isLowSurrogate(text_[pos_ + 1].unicode())) {
            line += text_.mid(pos_, 2);
            cols += 2;
            pos_ += 2;
        } else {
            line += QChar(c);
            cols += isWideUnit(c) ? 2 : 1;
            ++pos_;
        }
        // Marks that combine with the character just taken stay on its line.
        while (pos_ < n && text_[pos_].isMark()) {
            line += text_[pos_];
            ++pos_;
        }
        // A full row ends without a CR. If the text ends with it, pos_ must pass n, or the next
        // call would return an extra empty row.
        if (cols >= perLine_) {
            // A break right before the line end would print an empty row after it.
            if (pos_ < n && text_[pos_] == u'\r')
                ++pos_;
            else if (pos_ >= n)
                pos_ = n + 1;
            return true;
        }
    }
    pos_ = n + 1;
    return true;
}

QString TextComposer::numberField() {
    // Wrapped rows and rows on dropped pages count too, so this must run once per row, in reading
    // order.
    ++printedLines_;
    if (step_ <= 0)
        return {};
    if (printedLines_ % step_ != 0)
        return QString();
    return QString::number(printedLines_);
}

ComposedPage TextComposer::composeOne() {
    ComposedPage page;
    page.pageIndex = ++page_;
    QString line;
    for (int i = 0; i < linesPerPage_ && nextLine(line); ++i)
        page.rows.push_back({numberField(), line, {}, {}});
    if (columns_ == 2) {
        // The right column continues where the left one stopped: with 50 lines per page, the top
        // row pairs rows 1 and 51.
        for (int i = 0; i < linesPerPage_ && nextLine(line); ++i) {
            if (i >= int(page.rows.size()))
                page.rows.push_back({});
            page.rows[i].number2 = numberField();
            page.rows[i].text2 = line;
        }
    }
    if (pos_ > text_.size())
        done_ = true;
    return page;
}

bool TextComposer::nextPage(ComposedPage& page) {
    while (!atEnd()) {
        // Composing a page that is then dropped still advances pos_ and printedLines_, which gives
        // the first page kept its correct text and line numbers.
        ComposedPage p = composeOne();
        if (p.pageIndex >= first_) {
            page = std::move(p);
            return true;
        }
    }
    return false;
}
