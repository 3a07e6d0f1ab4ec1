// PictureCanvas: drawing, printing and the user scale of a picture box over a QImage.
// Points go straight into the image; lines, texts and pictures use one QPainter per call.
#include "ui/picture_canvas.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxSidePx = 16384;     // larger pictures are refused by the image anyway
constexpr double kFarPx = 1e9;        // beyond this a coordinate cannot be turned into int

// Pixel index of a pixel coordinate; a hair of tolerance so that 2.9999999 counts as 3.
bool pixelIndex(double p, int limit, int& index) {
    // NaN and infinity are refused first, and the range is checked while f is still a double, so
    // the cast gets only values that fit.
    if (!std::isfinite(p)) return false;
    const double f = std::floor(p + 1e-9);
    if (f < 0 || f >= limit) return false;
    index = static_cast<int>(f);
    return true;
}

// CR LF is replaced before a lone CR, or it would count as two line ends. An empty text gives one
// empty line, and "a" followed by CR LF gives two lines.
QStringList splitLines(const QString& text) {
    QString lf = text;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return lf.split(u'\n');
}

// The low byte is red: 0x0000FF becomes qRgb(255, 0, 0). Bits above the lowest 24 are ignored.
QRgb rgbOf(int bgr) { return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Liang-Barsky: clips the segment to the rectangle; false when nothing of it is inside.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
    // t0 and t1 bound the visible part as fractions of the way from a to b. For x from -10 to 10
    // against a rectangle from 0 to 5, the left edge gives t0 = 10/20 = 0.5 and the right edge t1
    // = 15/20 = 0.75, so x runs from 0 to 5.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment is parallel to this edge: it is either wholly outside it or not limited by
        // it.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
        } else {
            const double t = q[i] / p[i];
            if (p[i] < 0) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) return false;
    // b is computed from the old start too, so a must be saved before it is overwritten.
    const QPointF start = a;
    a = start + QPointF(dx, dy) * t0;
    b = start + QPointF(dx, dy) * t1;
    return true;
}

} // namespace

// Helpers with access to the canvas's members.
struct PictureCanvas::Impl {
    // Pixels per user unit: 400 pixels over a scale of 0 to 10 give 40. The value is negative when
    // the scale runs backwards, and 1 when there is no width or no range, which avoids a division
    // by zero.
    static double unitX(const PictureCanvas& c) {
        const double w = c.x2_ - c.x1_;
        return (c.widthPx_ > 0 && w != 0) ? c.widthPx_ / w : 1.0;
    }
    static double unitY(const PictureCanvas& c) {
        const double h = c.y2_ - c.y1_;
        return (c.heightPx_ > 0 && h != 0) ? c.heightPx_ / h : 1.0;
    }
    // Measuring against the image uses its resolution, so the widths agree with what QPainter
    // draws on it.
    static QFontMetricsF metrics(const PictureCanvas& c) {
        return c.image_.isNull() ? QFontMetricsF(c.font_) : QFontMetricsF(c.font_, &c.image_);
    }
    static void plot(PictureCanvas& c, double px, double py, QRgb rgb) {
        QImage& img = c.image_;
        // image_ is Format_RGB32 wherever it is set, so a scan line can be written as an array of
        // QRgb. Keep that format if a new way of setting it is added. A null image has limit 0,
        // and pixelIndex() refuses each point.
        if (c.drawWidth_ <= 1) {
            int ix, iy;
            if (pixelIndex(px, img.width(), ix) && pixelIndex(py, img.height(), iy))
                reinterpret_cast<QRgb*>(img.scanLine(iy))[ix] = rgb;
            return;
        }
        // A wider point is a disc of that diameter around the pixel's centre.
        if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > kFarPx || std::abs(py) > kFarPx) return;
        const double cx = std::floor(px + 1e-9) + 0.5, cy = std::floor(py + 1e-9) + 0.5;
        const double r = c.drawWidth_ / 2.0;
        // The box is cut to the image before the loops, so points near or beyond the border need
        // no further test. On a null image right and bottom are -1 and nothing runs.
        const int left = std::max(0, int(std::floor(cx - r))), right = std::min(img.width() - 1, int(std::ceil(cx + r)));
        const int top = std::max(0, int(std::floor(cy - r))), bottom = std::min(img.height() - 1, int(std::ceil(cy + r)));
        for (int y = top; y <= bottom; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = left; x <= right; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                // Pixel centres are tested. Width 3 gives r * r = 2.25, and a diagonal neighbour
                // has 1 + 1 = 2, so the point is a full 3 x 3 block; width 2 gives 1, so only the
                // four direct neighbours join the centre.
                if (dx * dx + dy * dy <= r * r) row[x] = rgb;
            }
        }
    }
    // Draws the lines of a text from the pixel point down; returns the last line's width in pixels.
    static double drawLines(PictureCanvas& c, const QStringList& lines, double px, double py) {
        const QFontMetricsF fm = metrics(c);
        // The width is measured before the early return, so the print position moves on even when
        // nothing can be drawn.
        double lastWidth = lines.isEmpty() ? 0 : fm.horizontalAdvance(lines.last());
        if (c.image_.isNull() || !std::isfinite(px) || !std::isfinite(py) || std::abs(px) > kFarPx
            || std::abs(py) > kFarPx)
            return lastWidth;
        QPainter painter(&c.image_);
        painter.setFont(c.font_);
        painter.setPen(colorFromBgr(c.fore_));
        // py is the top of the first line, while drawText() expects the baseline, hence the
        // ascent.
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QPointF(px, py + i * fm.height() + fm.ascent()), lines[i]);
        return lastWidth;
    }
};

// A side of 0 gives a null image; the drawing methods have to allow for that. The size fields are
// set before resetScale(), which reads them.
PictureCanvas::PictureCanvas(int widthPx, int heightPx, QObject* parent) : QObject(parent) {
    widthPx = std::clamp(widthPx, 0, kMaxSidePx);
    heightPx = std::clamp(heightPx, 0, kMaxSidePx);
    widthPx_ = widthPx;
    heightPx_ = heightPx;
    image_ = QImage(widthPx, heightPx, QImage::Format_RGB32);
    image_.fill(colorFromBgr(back_));
    resetScale();
}

void PictureCanvas::resize(int widthPx, int heightPx) {
    widthPx = std::clamp(widthPx, 0, kMaxSidePx);
    heightPx = std::clamp(heightPx, 0, kMaxSidePx);
    // An unchanged size must not go on, since without automatic redraw the steps below would erase
    // the drawing.
    if (widthPx == widthPx_ && heightPx == heightPx_) return;
    widthPx_ = widthPx;
    heightPx_ = heightPx;
    QImage next(widthPx, heightPx, QImage::Format_RGB32);
    // With automatic redraw the whole drawing is kept: what a smaller surface cannot show
    // waits in kept_ for the surface to grow again.
    QImage whole;
    if (autoRedraw_) {
        whole = image_;
        if (!kept_.isNull()) {
            // Large enough for both, because one may be wider and the other taller.
            whole = QImage(std::max(kept_.width(), image_.width()), std::max(kept_.height(), image_.height()),
                           QImage::Format_RGB32);
            whole.fill(colorFromBgr(back_));
            QPainter painter(&whole);
            // The older, larger drawing goes down first and the current surface over it, so that
            // anything drawn since the shrink wins.
            painter.drawImage(0, 0, kept_);
            if (!image_.isNull())
                painter.drawImage(0, 0, image_);
        }
    }
    if (!next.isNull()) {
        next.fill(colorFromBgr(back_));
        if (!whole.isNull()) {
            QPainter painter(&next);
            painter.drawImage(0, 0, whole);
        }
    }
    // Shrinking 400 x 300 to 200 x 300 keeps the whole 400 x 300; growing back to 400 x 300 shows
    // all of it and empties kept_. Without automatic redraw whole is null and nothing is kept.
    kept_ = whole.width() > widthPx || whole.height() > heightPx ? whole : QImage();
    image_ = std::move(next);
    // A pixel scale follows the new size; a scale from setScale() keeps its range, so its units
    // change in pixel size.
    if (pixelScale_) {
        x2_ = x1_ + widthPx_;
        y2_ = y1_ + heightPx_;
    }
    emit changed();
}

int PictureCanvas::widthPx() const { return widthPx_; }
int PictureCanvas::heightPx() const { return heightPx_; }

// One value that is not finite rejects the whole call and leaves the old scale. y1 may be greater
// than y2, which makes y grow upwards. Neither the drawing nor the current position is converted.
void PictureCanvas::setScale(double x1, double y1, double x2, double y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    pixelScale_ = false;
}

void PictureCanvas::resetScale() {
    x1_ = 0;
    y1_ = 0;
    x2_ = widthPx_;
    y2_ = heightPx_;
    pixelScale_ = true;
}

double PictureCanvas::scaleLeft() const { return x1_; }
double PictureCanvas::scaleTop() const { return y1_; }
// Negative when the scale runs from right to left.
double PictureCanvas::scaleWidth() const { return x2_ - x1_; }
double PictureCanvas::scaleHeight() const { return y2_ - y1_; }

// On 400 pixels with a scale of -10 to 10 a unit is 20 pixels, so x = 0 lands on pixel 200.
QPointF PictureCanvas::toPixel(double x, double y) const {
    return {(x - x1_) * Impl::unitX(*this), (y - y1_) * Impl::unitY(*this)};
}

QPointF PictureCanvas::toUser(double px, double py) const {
    return {x1_ + px / Impl::unitX(*this), y1_ + py / Impl::unitY(*this)};
}

double PictureCanvas::currentX() const { return curX_; }
double PictureCanvas::currentY() const { return curY_; }
void PictureCanvas::setCurrentX(double x) { curX_ = x; }
void PictureCanvas::setCurrentY(double y) { curY_ = y; }

int PictureCanvas::foreColor() const { return fore_; }
void PictureCanvas::setForeColor(int bgr) { fore_ = bgr & 0xFFFFFF; }
int PictureCanvas::backColor() const { return back_; }
// Nothing is repainted here; the colour shows at the next clear, resize or picture load that fills
// the surface.
void PictureCanvas::setBackColor(int bgr) { back_ = bgr & 0xFFFFFF; }
void PictureCanvas::setFont(const QFont& font) { font_ = font; }
QFont PictureCanvas::font() const { return font_; }
// At least 1, so that a point or line always marks something.
void PictureCanvas::setDrawWidth(int px) { drawWidth_ = std::clamp(px, 1, 32767); }
int PictureCanvas::drawWidth() const { return drawWidth_; }

// Dropping kept_ stops the erased drawing from coming back at the next enlargement. The print log
// and picture_ stay.
void PictureCanvas::cls() {
    ++clears_;
    image_.fill(colorFromBgr(back_));
    kept_ = QImage();
    curX_ = x1_;
    curY_ = y1_;
    emit changed();
}

// Prints from the current position, then moves to the left edge of the scale, below the last line.
void PictureCanvas::print(const QString& text) {
    const QStringList lines = splitLines(text);
    const QPointF p = toPixel(curX_, curY_);
    Impl::drawLines(*this, lines, p.x(), p.y());
    log_.append(text);
    // The entry records where the text began, so it must be added before curX_ and curY_ move.
    entries_.append({text, curX_, curY_, fore_});
    curX_ = x1_;
    // Pixels are turned into user units: two lines of 16 pixels at 2 pixels per unit add 16. On an
    // upward y axis unitY is negative, so curY_ falls and the position still moves down the
    // picture.
    curY_ += lines.size() * Impl::metrics(*this).height() / Impl::unitY(*this);
    emit changed();
}

// Unlike print(), a text of one line leaves curY_ alone and moves curX_ right by its width, so the
// next text continues the line.
void PictureCanvas::printInline(const QString& text) {
    const QStringList lines = splitLines(text);
    const QPointF p = toPixel(curX_, curY_);
    const double lastWidth = Impl::drawLines(*this, lines, p.x(), p.y());
    log_.append(text);
    entries_.append({text, curX_, curY_, fore_});
    if (lines.size() > 1) {
        curX_ = x1_;
        curY_ += (lines.size() - 1) * Impl::metrics(*this).height() / Impl::unitY(*this);
    }
    curX_ += lastWidth / Impl::unitX(*this);
    emit changed();
}

// The widest line counts, in user units; nothing is drawn and the position stays.
double PictureCanvas::textWidth(const QString& text) const {
    const QFontMetricsF fm = Impl::metrics(*this);
    double widest = 0;
    for (const QString& line : splitLines(text)) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest / Impl::unitX(*this);
}

// The same sum as the step print() makes in curY_, so it tells beforehand where the next line will
// start. An empty text is one line high.
double PictureCanvas::textHeight(const QString& text) const {
    return splitLines(text).size() * Impl::metrics(*this).height() / Impl::unitY(*this);
}

// The current position moves to the point even when it lies outside the picture and sets no pixel.
void PictureCanvas::pset(double x, double y, int bgr) {
    const QPointF p = toPixel(x, y);
    Impl::plot(*this, p.x(), p.y(), rgbOf(bgr));
    curX_ = x;
    curY_ = y;
    emit changed();
}

void PictureCanvas::line(double x1, double y1, double x2, double y2, int bgr) {
    // Set before the early returns, so the position reaches the end point even if the line is not
    // visible.
    curX_ = x2;
    curY_ = y2;
    QPointF a = toPixel(x1, y1), b = toPixel(x2, y2);
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) return;
    // Snap to pixel indices as pset does, so that a line's ends are the pixels pset would set.
    a = QPointF(std::floor(a.x() + 1e-9), std::floor(a.y() + 1e-9));
    b = QPointF(std::floor(b.x() + 1e-9), std::floor(b.y() + 1e-9));
    const QRgb rgb = rgbOf(bgr);
    // A line within one pixel is drawn by plot(), so it looks the same as pset() at that place.
    if (a == b) {
        Impl::plot(*this, a.x(), a.y(), rgb);
        emit changed();
        return;
    }
    // The line is cut a little outside the image so that the round caps at the cut ends stay out
    // of sight. With width 1 on 100 pixels the limits are -3 and 103. The cut also keeps huge
    // coordinates away from the painter.
    const double margin = drawWidth_ + 2.0;
    const QRectF bounds(-margin, -margin, image_.width() + 2 * margin, image_.height() + 2 * margin);
    if (image_.isNull() || !clipSegment(a, b, bounds)) return;
    {
        // The painter's block ends before changed() is emitted, so that observers find the image
        // no longer being painted on.
        QPainter painter(&image_);
        QPen pen{QColor(rgb)};
        pen.setWidth(drawWidth_);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Clipping can leave fractions at the ends, hence the rounding.
        painter.drawLine(QPointF(std::round(a.x()), std::round(a.y())), QPointF(std::round(b.x()), std::round(b.y())));
    }
    emit changed();
}

// -1 means outside the picture; it cannot be mistaken for a colour, since those use only the low
// 24 bits.
int PictureCanvas::pointColor(double x, double y) const {
    const QPointF p = toPixel(x, y);
    int ix, iy;
    if (!pixelIndex(p.x(), image_.width(), ix) || !pixelIndex(p.y(), image_.height(), iy)) return -1;
    return bgrFromColor(QColor(image_.pixel(ix, iy)));
}

const QImage& PictureCanvas::image() const { return image_; }

// Draws over the present content from the top left corner, without scaling; the surface keeps its
// size and whatever sticks out is lost.
void PictureCanvas::setImage(const QImage& image) {
    if (image.isNull() || image_.isNull()) return;
    {
        QPainter painter(&image_);
        painter.drawImage(0, 0, image);
    }
    emit changed();
}

// picture_ is stored even when there is no surface to draw on. kept_ is dropped, as it belongs to
// the drawing being replaced.
void PictureCanvas::loadPicture(const QImage& picture) {
    picture_ = picture;
    kept_ = QImage();
    if (image_.isNull()) return;
    // A picture that covers the whole box is shared as the drawing, not copied; the first
    // drawing over it detaches it.
    if (picture.size() == image_.size() && picture.format() == image_.format()) {
        image_ = picture;
        emit changed();
        return;
    }
    // The background shows wherever the picture is smaller than the box or transparent.
    image_.fill(colorFromBgr(back_));
    if (!picture.isNull()) {
        QPainter painter(&image_);
        painter.drawImage(0, 0, picture);
    }
    emit changed();
}

// The surface takes the picture's size. A null picture gives 1 x 1 in the background colour, and a
// side above kMaxSidePx is cut off there, not scaled.
void PictureCanvas::loadPictureAutoSize(const QImage& picture) {
    const int w = std::clamp(picture.width(), 1, kMaxSidePx);
    const int h = std::clamp(picture.height(), 1, kMaxSidePx);
    picture_ = picture;
    kept_ = QImage();
    widthPx_ = w;
    heightPx_ = h;
    // Sharing needs the exact size and RGB32, the format plot() relies on; anything else is drawn
    // into a new image.
    if (picture.size() == QSize(w, h) && picture.format() == QImage::Format_RGB32) {
        image_ = picture;
    } else {
        image_ = QImage(w, h, QImage::Format_RGB32);
        image_.fill(colorFromBgr(back_));
        if (!picture.isNull()) {
            QPainter painter(&image_);
            painter.drawImage(0, 0, picture);
        }
    }
    if (pixelScale_) {
        x2_ = x1_ + widthPx_;
        y2_ = y1_ + heightPx_;
    }
    emit changed();
}

// Stretches the source part of src onto target, both in pixels and not in user units. Rectangles
// with no or negative size do nothing.
void PictureCanvas::paintStretched(const QImage& src, const QRectF& source, const QRectF& target) {
    if (src.isNull() || image_.isNull() || source.isEmpty() || target.isEmpty()) return;
    {
        QPainter painter(&image_);
        // Without smoothing, enlarged pixels keep hard edges and no mixed colours appear.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(target, src, source);
    }
    emit changed();
}

// Picture and drawing share one surface, so the drawing goes too. Unlike cls(), the current
// position stays.
void PictureCanvas::removePicture() {
    picture_ = QImage();
    kept_ = QImage();
    if (image_.isNull()) return;
    image_.fill(colorFromBgr(back_));
    emit changed();
}

const QStringList& PictureCanvas::printLog() const { return log_; }

// Hands over the log and empties it. entries_ is cleared with it because the print methods add to
// both lists together.
QStringList PictureCanvas::takePrintLog() {
    QStringList taken;
    taken.swap(log_);
    entries_.clear();
    return taken;
}

QColor colorFromBgr(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// toRgb() comes first because the colour may be held in another model such as HSV. Alpha is
// dropped.
int bgrFromColor(const QColor& c) {
    const QColor rgb = c.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

int standardColour(int index) {
    // The rows are red, green, blue; the return turns them into 0xBBGGRR, so index 9 (0, 0, 255)
    // gives 0xFF0000.
    static constexpr int kRgb[16][3] = {
        {0, 0, 0},     {0, 0, 128},     {0, 128, 0},   {0, 128, 128},   {128, 0, 0},   {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},   {255, 0, 255},   {255, 255, 0}, {255, 255, 255},
    };
    if (index < 0 || index > 15) return -1;
    return kRgb[index][0] | (kRgb[index][1] << 8) | (kRgb[index][2] << 16);
}
