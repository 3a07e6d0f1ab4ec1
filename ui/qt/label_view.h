// LabelView: a QLabel that shows a LabelModel (plain text, colour, tool tip, visibility)
// and reports mouse presses as the model's clicked() or rightClicked(), moves as hovered().
#pragma once
#include <QLabel>
#include <QPointer>

#include "ui/label_model.h"

class LabelView : public QLabel {
    Q_OBJECT
public:
    explicit LabelView(LabelModel* model, QWidget* parent = nullptr);
    LabelModel* model() const { return model_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void sync();
    QPointer<LabelModel> model_;
};
