// Recorded printer pages and their replay.
#include "print/page_record.h"
#include <QFontMetricsF>
#include <QPainter>

namespace {

// Measures text and replays recorded pages, converting between points, millimetres and device
// pixels. The two measuring functions lay text out on a shared one-pixel image at 72 dpi, where a
// pixel equals a point. paintPage draws the images first and the text over them, between a save
// and a restore of the painter, so the caller's clip, font and pen survive.
constexpr double kMmPerPoint = 25.4 / 72;

// Metrics in points: an image at 72 dpi, one pixel one point.
const QImage& pointDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        // 72 dots per inch is 72 / 0.0254 = 2834.6 dots per metre, rounded.
        img.setDotsPerMeterX(2835);
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return device;
}

}  // namespace

double lineSpacingMm(const QFont& font) {
    QImage device = pointDevice();
    QFontMetricsF fm(font, &device);
    return fm.lineSpacing() * 72.0 / (device.logicalDpiY()) * kMmPerPoint;
}

double textWidthMm(const QFont& font, const QString& text) {
    QImage device = pointDevice();
    QFontMetricsF fm(font, &device);
    return fm.horizontalAdvance(text) * 72.0 / device.logicalDpiX() * kMmPerPoint;
}

void paintPage(QPainter& painter, const PageRecord& page, double pxPerMm, QPointF originMm,
               double scale) {
    const double k = pxPerMm * scale;
    // The origin is in device millimetres and is not scaled: at 4 px/mm, scale 0.5, origin 10 and
    // x 20 the result is 40 + 40 = 80 px.
    auto toPx = [&](double xMm, double yMm) {
        return QPointF(originMm.x() * pxPerMm + xMm * k, originMm.y() * pxPerMm + yMm * k);
    };
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!page.clipMm.isEmpty())
        painter.setClipRect(QRectF(toPx(page.clipMm.left(), page.clipMm.top()),
                                   QSizeF(page.clipMm.width() * k, page.clipMm.height() * k)),
                            Qt::IntersectClip);
    for (const ImageItem& item : page.images) {
        QRectF r(toPx(item.rectMm.left(), item.rectMm.top()),
                 QSizeF(item.rectMm.width() * k, item.rectMm.height() * k));
        painter.drawImage(r, item.image);
    }
    // The device's own resolution sets how big a point is; the font is scaled with the page.
    const double devicePxPerPt = painter.device()->logicalDpiY() / 72.0;
    const double ptToMm = kMmPerPoint;
    for (const TextRun& run : page.runs) {
        if (run.text.isEmpty())
            continue;
        QFont f = run.font;
        // At scale 1 and a pxPerMm that matches the device the size is unchanged; scale 0.5 then
        // turns 12 points into 6.
        f.setPointSizeF(run.font.pointSizeF() * scale * (pxPerMm * ptToMm) / devicePxPerPt);
        QFontMetricsF fm(f, painter.device());
        double widthMm = fm.horizontalAdvance(run.text) / k;
        double boxMm = run.right - run.left;
        double stretch = 1;
        double x = run.left;
        if (boxMm > 0) {
            if (widthMm > boxMm) {
                // An 80 mm text in a 50 mm box is squeezed to 0.625 of its width; its height
                // stays.
                stretch = boxMm / widthMm;
                widthMm = boxMm;
            }
            if (run.align == TextRun::Centre)
                x = run.left + std::round((boxMm - widthMm) / 2 * 10) / 10;
            else if (run.align == TextRun::Right)
                x = run.right - widthMm;
        }
        painter.setFont(f);
        painter.setPen(run.colour);
        QPointF base = toPx(x, run.top);
        // drawText places the baseline, while run.top is the top of the line.
        base.ry() += fm.ascent();
        if (stretch < 1) {
            painter.save();
            // Moving to the start point before scaling keeps the left end in place.
            painter.translate(base);
            painter.scale(stretch, 1);
            painter.drawText(QPointF(0, 0), run.text);
            painter.restore();
        } else {
            painter.drawText(base, run.text);
        }
    }
    painter.restore();
}
