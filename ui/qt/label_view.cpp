// LabelView: mirrors a LabelModel into a QLabel whenever the model changes.
#include "ui/qt/label_view.h"

#include "ui/label_model.h"
#include "ui/picture_canvas.h"

#include <QMouseEvent>
#include <QTextDocument>

LabelView::LabelView(LabelModel* model, QWidget* parent) : QLabel(parent), model_(model) {
    setTextFormat(Qt::PlainText);
    if (model_) connect(model_, &LabelModel::changed, this, &LabelView::sync);
    setMouseTracking(true);
    sync();
}

void LabelView::sync() {
    if (!model_) return;
    setText(model_->text());
    // A tool tip that looks like markup would be shown as rich text; it is escaped instead.
    const QString tip = model_->toolTip();
    setToolTip(Qt::mightBeRichText(tip) ? Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal) : tip);
    QPalette pal = palette();
    const QPalette defaults = parentWidget() ? parentWidget()->palette() : QPalette();
    pal.setColor(QPalette::WindowText,
                 model_->colour() < 0 ? defaults.color(QPalette::WindowText) : colorFromBgr(model_->colour()));
    setPalette(pal);
    // A view without a parent yet is not shown as a window of its own: its layout shows it.
    if (!model_->isVisible()) setVisible(false);
    else if (isHidden() && (parentWidget() || testAttribute(Qt::WA_WState_ExplicitShowHide))) setVisible(true);
}

void LabelView::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (model_ && event->button() == Qt::LeftButton) {
        QPointer<LabelModel> model = model_;
        emit model->clicked();
        if (model) emit model->clickedWith(int(event->modifiers()));
    } else if (model_ && event->button() == Qt::RightButton) {
        emit model_->rightClicked(int(event->modifiers()));
    }
}

void LabelView::mouseMoveEvent(QMouseEvent* event) {
    QLabel::mouseMoveEvent(event);
    if (model_) emit model_->hovered();
}
