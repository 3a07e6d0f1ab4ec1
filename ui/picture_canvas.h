// PictureCanvas: a picture box (BxPctrF and the others) over a QImage, with the
// user scale, current point and print position of a classic picture box, and a log of printed texts.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>

class PictureCanvas : public QObject {
    Q_OBJECT
public:
    explicit PictureCanvas(int widthPx = 640, int heightPx = 320, QObject* parent = nullptr);

    // Size of the drawing surface in pixels; keeps the user scale (AutoRedraw: the picture is kept).
    void resize(int widthPx, int heightPx);
    int widthPx() const;
    int heightPx() const;

    // User scale: (x1,y1) is the top-left corner, (x2,y2) the bottom-right one.
    // Values that are not finite are refused and leave the scale as it was.
    void setScale(double x1, double y1, double x2, double y2);
    void resetScale();                // the default: pixels, (0,0) top-left
    double scaleLeft() const;
    double scaleTop() const;
    double scaleWidth() const;        // x2 - x1 (may be negative)
    double scaleHeight() const;       // y2 - y1 (may be negative)
    // User units to pixels and back; a collapsed axis counts as 1 pixel per unit.
    QPointF toPixel(double x, double y) const;
    QPointF toUser(double px, double py) const;

    double currentX() const;
    double currentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);

    // Colours as 0xBBGGRR.
    int foreColor() const;
    void setForeColor(int bgr);
    int backColor() const;
    void setBackColor(int bgr);
    void setFont(const QFont& font);
    QFont font() const;
    void setDrawWidth(int px);
    int drawWidth() const;
    // Automatic redraw: while on (the default) the picture is kept when the surface is
    // resized, also the part a smaller surface cannot show, which comes back when it grows
    // again; while off, a resize starts from a cleared picture, as an unkept drawing would.
    void setAutoRedraw(bool on) {
        autoRedraw_ = on;
        if (!on)
            kept_ = QImage();
    }
    bool autoRedraw() const { return autoRedraw_; }

    // Clears to the back colour; the current point goes to the scale's top-left corner.
    void cls();
    // How many times the picture has been cleared (tells whether something drawn is still shown).
    int64_t clears() const { return clears_; }
    // Prints one line at the current point in the fore colour; then the current point
    // moves to the left edge of the next line. The text is appended to the print log.
    void print(const QString& text);
    // Prints without moving to the next line (the current point moves right by the text width).
    void printInline(const QString& text);
    // In user units, signed like the scale: adding them moves right and down on the screen.
    double textWidth(const QString& text) const;    // the widest line
    double textHeight(const QString& text) const;   // every line of the text

    // Both move the current point to the (last) point drawn. Points outside the picture
    // and coordinates that are not finite draw nothing.
    void pset(double x, double y, int bgr);
    void line(double x1, double y1, double x2, double y2, int bgr);
    int pointColor(double x, double y) const;       // 0xBBGGRR, -1 outside

    const QImage& image() const;
    void setImage(const QImage& image);   // paints the picture at the top-left corner

    // The picture loaded into the box, kept apart from what is drawn over it. Loading
    // clears the drawing to the back colour and paints the picture at the top-left corner;
    // removing it clears the drawing too. The image is shared, not copied.
    void loadPicture(const QImage& picture);
    void removePicture();
    const QImage& picture() const { return picture_; }
    // Automatic size: the box takes the picture's size and shows it as its drawing; the
    // image is shared, so neither the load nor a later show copies it.
    void loadPictureAutoSize(const QImage& picture);
    // Paints the part source (pixels of src) stretched over target (pixels of this box),
    // nearest neighbour, over what is drawn; what falls outside the box is dropped.
    void paintStretched(const QImage& src, const QRectF& source, const QRectF& target);

    // Every text printed since the last takePrintLog(), in order; a cls() does not remove them.
    const QStringList& printLog() const;
    QStringList takePrintLog();
    // The same prints with where they stood: the current point in user units and the fore
    // colour at the time of the print (one entry per print call, as printLog()).
    struct PrintEntry {
        QString text;
        double x = 0;
        double y = 0;
        int colour = 0;
    };
    const QList<PrintEntry>& printEntries() const { return entries_; }

    // A box laid over another one (the added picture): its top-left corner in the other
    // box's pixels and whether it is shown. Its view follows placed(); a move never repaints
    // the picture.
    void setPlacement(const QPointF& topLeftPx, bool shown) {
        if (topLeftPx == placement_ && shown == placedShown_) return;
        placement_ = topLeftPx;
        placedShown_ = shown;
        emit placed();
    }
    QPointF placement() const { return placement_; }
    bool placedShown() const { return placedShown_; }

signals:
    void changed();   // the picture changed; views repaint with update()
    void placed();    // the placement changed

private:
    struct Impl;
    QImage image_;
    int64_t clears_ = 0;
    QImage kept_;   // with automatic redraw: the drawing beyond the present size, after a shrink
    QImage picture_;
    int widthPx_ = 0, heightPx_ = 0;   // the size asked for; an image with a side of 0 is null
    double x1_ = 0, y1_ = 0, x2_ = 640, y2_ = 320;
    bool pixelScale_ = true;   // the default scale follows the size; a user scale is kept
    double curX_ = 0, curY_ = 0;
    int fore_ = 0x000000;
    int back_ = 0xFFFFFF;
    int drawWidth_ = 1;
    QFont font_;
    QStringList log_;
    QList<PrintEntry> entries_;
    bool autoRedraw_ = true;
    QPointF placement_;
    bool placedShown_ = false;
};

// 0xBBGGRR to QColor and back.
QColor colorFromBgr(int bgr);
int bgrFromColor(const QColor& c);
// The sixteen standard colours, 0..15, as 0xBBGGRR; -1 for any other index.
int standardColour(int index);
