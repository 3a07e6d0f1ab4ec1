// PictureView: the widget that shows a PictureCanvas, repaints when it changes and gives the
// canvas its own size; mouse positions are reported in the canvas's user units.
#pragma once
#include <QPointer>
#include <QWidget>

#include "ui/picture_canvas.h"

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(PictureCanvas* canvas, QWidget* parent = nullptr);
    PictureCanvas* canvas() const { return canvas_; }

signals:
    void mouseMoved(QPointF user, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void mousePressed(QPointF user, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointF toUser(const QPointF& px) const;
    QPointer<PictureCanvas> canvas_;
};
