// PictureView: paints the canvas's image as it stands (no copy is kept, so drawing into the
// canvas never has to detach the image) and keeps the canvas as large as the widget.
#include "ui/qt/picture_view.h"

#include "ui/picture_canvas.h"

#include <QMouseEvent>
#include <QPainter>

PictureView::PictureView(PictureCanvas* canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    if (canvas_) connect(canvas_, &PictureCanvas::changed, this, qOverload<>(&QWidget::update));
}

void PictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QColor back = canvas_ ? colorFromBgr(canvas_->backColor()) : palette().color(QPalette::Window);
    if (!canvas_) {
        painter.fillRect(rect(), back);
        return;
    }
    const QImage& image = canvas_->image();
    painter.drawImage(event->rect().topLeft(), image, event->rect());
    // Outside the image (before the canvas has caught up with a resize) shows the back colour.
    const QRegion rest = QRegion(event->rect()).subtracted(QRegion(image.rect()));
    for (const QRect& r : rest) painter.fillRect(r, back);
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (canvas_) canvas_->resize(width(), height());
}

QPointF PictureView::toUser(const QPointF& px) const {
    return canvas_ ? canvas_->toUser(px.x(), px.y()) : px;
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(toUser(event->position()), event->buttons(), event->modifiers());
    QWidget::mouseMoveEvent(event);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(toUser(event->position()), event->button(), event->modifiers());
    QWidget::mousePressEvent(event);
}
