// Recorded printer pages: a page is a display list in millimetres (text runs with font and
// colour, images) that is replayed on any paint device, so a cancelled job is discarded
// without touching the printer and a preview draws exactly what the printer gets.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

class QPainter;

struct TextRun {
    enum Align { Left, Centre, Right };
    double left = 0;          // mm: the box the run is placed in
    double right = 0;         // mm; right <= left: no box (left-aligned, never compressed)
    double top = 0;           // mm: top of the line
    Align align = Left;
    QString text;
    QFont font;               // size in points
    QColor colour = Qt::black;
};

struct ImageItem {
    QRectF rectMm;
    QImage image;
};

struct PageRecord {
    QSizeF paperMm;
    std::vector<TextRun> runs;
    std::vector<ImageItem> images;
    QRectF clipMm;            // empty: the whole page is drawn
};

// The line spacing of a font in millimetres.
double lineSpacingMm(const QFont& font);
// The width of a text in millimetres.
double textWidthMm(const QFont& font, const QString& text);

// Draws a page on the painter's device, which has `pxPerMm` device pixels per millimetre;
// the page is scaled by `scale` and its top left put at `originMm` (in the device's mm).
// Fonts are set in points scaled likewise; a run wider than its box is compressed to fit.
void paintPage(QPainter& painter, const PageRecord& page, double pxPerMm,
               QPointF originMm = {}, double scale = 1);
