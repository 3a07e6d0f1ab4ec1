// BxPctrV's view: paints the added picture as its canvas holds it, takes the canvas's size,
// moves (never repaints the picture) when the placement changes, and hands the mouse to the
// picture logic.
#include "graph/picture_window.h"
#include "core/workbench.h"
#include "graph/pictures_mouse.h"
#include "ui/qt/picture_view.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

// Shows the canvas BxPctrV as a child widget over the main picture view and passes its mouse
// events to the picture logic. The canvas leads: its changed signal re-places and repaints the
// view, its placed signal only re-places it, and follow does the placing for both. Painting reads
// the canvas's image directly, so no second copy has to be kept in step.
class AddedPictureView : public QWidget {
public:
    AddedPictureView(Workbench& wb, QWidget* parent) : QWidget(parent), wb_(wb), canvas_(&wb.f.BxPctrV) {
        setObjectName(QStringLiteral("BxPctrV"));
        // Promises Qt that paintEvent covers the whole exposed area, so Qt does not erase it
        // first; the fill around the image in paintEvent keeps that promise.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        connect(canvas_, &PictureCanvas::changed, this, [this] {
            follow();
            update();
        });
        connect(canvas_, &PictureCanvas::placed, this, [this] { follow(); });
        // The signals tell only of later changes, so the present state is taken over here.
        follow();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QImage& image = canvas_->image();
        // The same offset is used in the view and in the image, so only the exposed part is drawn.
        painter.drawImage(event->rect().topLeft(), image, event->rect());
        // With an image 100 pixels wide and an exposed area of 120, the remaining strip of 20 gets
        // the background colour.
        const QRegion rest = QRegion(event->rect()).subtracted(QRegion(image.rect()));
        for (const QRect& r : rest)
            painter.fillRect(r, colorFromBgr(canvas_->backColor()));
    }

    void mousePressEvent(QMouseEvent* event) override {
        const QPointF p = event->position();
        if (event->button() == Qt::RightButton)
            addedPictureRightClick(wb_, event->modifiers());
        else if (event->button() == Qt::LeftButton)
            addedPictureLeftClick(wb_, p.x(), p.y(), event->modifiers());
        // An accepted press does not travel on to the parent, where a right click would also reach
        // mainPictureRightClick.
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const QPointF p = event->position();
        setCursor(addedPictureMouseMove(wb_, p.x(), p.y()) ? Qt::CrossCursor : Qt::ArrowCursor);
        event->accept();
    }

private:
    // Size, place and visibility as the canvas says; the picture is not copied.
    void follow() {
        const QPoint at = canvas_->placement().toPoint();
        setGeometry(at.x(), at.y(), canvas_->widthPx(), canvas_->heightPx());
        setVisible(canvas_->placedShown());
        if (isVisible())
            raise();
    }

    Workbench& wb_;
    QPointer<PictureCanvas> canvas_;
};

}   // namespace

QWidget* attachPictureWindow(Workbench& wb, PictureView* mainView) {
    auto* added = new AddedPictureView(wb, mainView);
    // The added view is the context object, so this connection ends when that view is destroyed.
    QObject::connect(mainView, &PictureView::mousePressed, added,
                     [&wb](QPointF, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
                         if (button == Qt::RightButton)
                             mainPictureRightClick(wb, mods);
                     });
    return added;
}
