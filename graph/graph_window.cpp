// Coordinate boxes and picture-box mouse handling in the main window.
#include "graph/graph_window.h"
#include "core/workbench.h"
#include "graph/position_display.h"
#include "ui/qt/picture_view.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <array>

// Builds a row of three line edits tied both ways to the models wb.f.TXYZ[1..3], and routes the
// picture view's mouse to the position display. Typing goes out through coordinateBoxEdited, and
// model changes come back through the changed signal. The connections have the row or an edit as
// context object, so they end with those widgets; wb is captured by reference and must outlive
// them.
QWidget* attachGraphWindow(Workbench& wb, PictureView* picture, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Shared ownership keeps the array alive in the returnPressed handlers after this function has
    // returned. Slot 0 stays null so that the indexes match TXYZ1 to TXYZ3.
    auto edits = std::make_shared<std::array<QLineEdit*, 4>>();
    static const char* tips[4] = {"", " X軸 ", " Y軸 ", " Z軸 "};
    for (int i = 1; i <= 3; ++i) {
        LabelModel& model = wb.f.TXYZ[i];
        if (model.text().isEmpty())
            model.setText(QStringLiteral("1"));
        model.setToolTip(QString::fromUtf8(tips[i]));
        // Boxes 1 and 2 show from GrfPSwTxt 2 on, box 3 only at exactly 3.
        model.setVisible(wb.f.GrfPSwTxt >= 2 && (i < 3 || wb.f.GrfPSwTxt == 3));
        auto* edit = new QLineEdit(model.text(), row);
        edit->setObjectName(QStringLiteral("TXYZ%1").arg(i));
        edit->setMaximumWidth(90);
        edit->setToolTip(model.toolTip());
        edit->setVisible(model.isVisible());
        (*edits)[i] = edit;
        layout->addWidget(edit);
        // textEdited fires for the user's typing but not for setText, so text coming from the
        // model is not sent back as input.
        QObject::connect(edit, &QLineEdit::textEdited, row, [&wb, i](const QString& text) {
            coordinateBoxEdited(wb, i, text);
        });
        QObject::connect(&model, &LabelModel::changed, edit, [&model, edit, i, &wb] {
            // Written only when different, because setText moves the cursor to the end and would
            // disturb someone typing in the middle.
            if (edit->text() != model.text())
                edit->setText(model.text());
            edit->setToolTip(model.toolTip());
            // Must be read before setVisible, or the change from hidden to shown could not be
            // noticed.
            const bool wasHidden = !edit->isVisible();
            edit->setVisible(model.isVisible());
            // Switching the input on gives the first box the focus with its text selected.
            if (i == 1 && wasHidden && model.isVisible()) {
                edit->setFocus();
                edit->selectAll();
            }
            (void)wb;
        });
        // The coordinate input commands and a run started from the menu give the focus to
        // the first box while it is shown, with its text selected.
        QObject::connect(&model, &LabelModel::focusRequested, edit, [edit] {
            // isHidden looks at the edit's own flag, while isVisible would also be false when a
            // parent is not on screen.
            if (!edit->isHidden()) {
                edit->setFocus();
                edit->selectAll();
            }
        });
    }
    // Enter moves on: 1 -> 2 -> 3 (when shown) -> 1.
    for (int i = 1; i <= 3; ++i) {
        QObject::connect((*edits)[i], &QLineEdit::returnPressed, row, [edits, i] {
            // Gives 1 -> 2, 2 -> 3 and 3 -> 1; the test below turns 2 -> 3 into 2 -> 1 while the
            // third box is not visible.
            int next = i % 3 + 1;
            if (next == 3 && !(*edits)[3]->isVisible())
                next = 1;
            (*edits)[next]->setFocus();
            (*edits)[next]->selectAll();
        });
    }
    if (picture) {
        QObject::connect(picture, &PictureView::mouseMoved, row,
                         [&wb, picture](QPointF user, Qt::MouseButtons, Qt::KeyboardModifiers) {
                             const bool on = pictureMouseMove(wb, user.x(), user.y());
                             picture->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
                         });
        QObject::connect(picture, &PictureView::mousePressed, row,
                         [&wb, picture](QPointF user, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
                             if (button != Qt::LeftButton)
                                 return;
                             ClickKey key = ClickKey::None;
                             // Shift wins when both keys are held.
                             if (mods & Qt::ShiftModifier) key = ClickKey::Shift;
                             else if (mods & Qt::ControlModifier) key = ClickKey::Ctrl;
                             pictureMouseClick(wb, user.x(), user.y(), key);
                             // If GrfPtSw is 0 after the click, the cross from the last move is
                             // replaced at once, without waiting for another move.
                             if (wb.f.GrfPtSw == 0)
                                 picture->setCursor(Qt::ArrowCursor);
                         });
    }
    return row;
}
