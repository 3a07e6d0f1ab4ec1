// Where recorded pages go at Send End: a printer queue, a PDF file or a test fake. A target
// opens one document, gives a painter per sheet and reports a failed end.
#pragma once
#include <QSizeF>
#include <QString>

class QPainter;

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // Opens the document with the first sheet; false and errorText() on failure.
    virtual bool begin(QSizeF sheetMm) = 0;
    virtual bool newPage(QSizeF sheetMm) = 0;
    virtual QPainter* painter() = 0;
    virtual double pxPerMm() const = 0;
    // Closes the document; false when it could not be written or sent.
    virtual bool end() = 0;
    // Drops a document that was begun and not ended.
    virtual void abort() = 0;
    virtual QString errorText() const = 0;
};
