// Text printing: the text to print taken from the program box and its composition into
// pages of rows (line breaks by columns, line numbers, two columns, the page range).
#pragma once
#include "print/page_setup.h"
#include <QString>
#include <vector>

// The text to print: `selection` when not empty, else `whole`. Every line end (CR LF, LF,
// CR, U+2028, U+2029) becomes one CR; in two-column mode a tab becomes two blanks.
QString FNameTxtPctr(const QString& selection, const QString& whole, int columns);
// The file name shown by slots of kind 1: the name part of the text's file, else the
// picture name.
QString slotFileName(const QString& textFile, const QString& pictureName);

// One printed row: the number field (empty when no number stands on the row) and the text
// of each column.
struct ComposedRow {
    QString number1, text1, number2, text2;
};
struct ComposedPage {
    int pageIndex = 0;          // 1-based page of the whole text
    std::vector<ComposedRow> rows;
};

// Composes the text page by page (`PageTr`). Pages before the first page of the range are
// composed and dropped; composition stops after the last page of the range.
class TextComposer {
public:
    TextComposer(QString text, const PageSetup& setup, const PageGeometry& geometry);
    // Characters per line of a column's text (after the number field).
    int charsPerLine() const { return perLine_; }
    bool atEnd() const;
    // The next page of the range; false when none is left.
    bool nextPage(ComposedPage& page);

private:
    bool nextLine(QString& text);   // one row of a column; false at the end of the text
    QString numberField();
    ComposedPage composeOne();

    QString text_;
    qsizetype pos_ = 0;
    bool done_ = false;
    int perLine_ = 1;
    int linesPerPage_ = 1;
    int columns_ = 1;
    int step_ = 0;
    int first_ = 1, last_ = -1;
    int page_ = 0;
    qint64 printedLines_ = 0;
};
