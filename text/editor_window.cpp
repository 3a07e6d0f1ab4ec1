// The program box's signals, mouse and status-label clicks in the window.
#include "text/editor_window.h"
#include "core/cursor_display.h"
#include "core/workbench.h"
#include "text/cursor_moves.h"
#include "text/editor_keys.h"
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace {
// Ties the program box's signals and mouse to the cursor display. Caret moves, edits, scrolling
// and left-button releases all start the same zero-delay timer, whose timeout runs refresh. That
// stores the caret's rectangle in the editor state and places the two marker labels from it. The
// event filter handles the middle-button drag, with lastY_ as its memory, and the Alt+click.
QLabel* marker(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QStringLiteral("background: #c04040;"));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->hide();
    return l;
}
}  // namespace

EditorWindow::EditorWindow(Workbench& wb, QPlainTextEdit* tfx) : QObject(tfx), wb_(wb), tfx_(tfx) {
    tfx->viewport()->installEventFilter(this);
    markX_ = marker(tfx, "LSrX");
    markY_ = marker(tfx, "LSrY");
    // A single shot of 0 ms fires when control is back in the event loop, so ten changes made in
    // one handler lead to one refresh that sees the final state.
    later_.setSingleShot(true);
    later_.setInterval(0);
    connect(&later_, &QTimer::timeout, this, &EditorWindow::refresh);
    auto schedule = [this] {
        if (!later_.isActive())
            later_.start();
    };
    connect(tfx, &QPlainTextEdit::cursorPositionChanged, this, schedule);
    connect(tfx, &QPlainTextEdit::textChanged, this, schedule);
    // Qt passes a dy other than 0 when the view scrolled. Plain repaints, such as a blinking
    // caret, have dy 0 and leave the markers where they are.
    connect(tfx, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
        if (dy != 0 && !later_.isActive())
            later_.start();
    });
    // The box takes the mode from the stored state here, since InsrtKy may already be set when the
    // window side is built.
    wb_.f.TFX->setOverwrite(wb_.f.editor.InsrtKy != 0);
    connect(&wb_.f.Lbl[5], &LabelModel::clicked, this, [this] { toggleOverwrite(wb_); });
    connect(&wb_.f.LCrMv, &LabelModel::clicked, this, [this] { cursorMoveLabelClick(wb_); });
}

void EditorWindow::refresh() {
    // The QPointer turns null once the box is destroyed, and the markers, being its children, go
    // with it.
    if (!tfx_)
        return;
    ++refreshes_;
    // While a run owns the display (the step loop writes Lbl1), the caret is not shown there.
    if (wb_.f.PgON == 0)
        updateCursorDisplay(wb_);
    EditorState& e = wb_.f.editor;
    e.caret = wb_.f.TFX->caretRect();
    e.markersShown = wb_.f.TFX->length() > 0;
    // The markers are children of the box and not of its viewport, so the caret's corner has to be
    // mapped from one to the other.
    const QPoint at = tfx_->viewport()->mapTo(tfx_, e.caret.topLeft());
    markX_->setGeometry(at.x(), 0, 3, 3);
    // Centres the 3-pixel marker on the row: a caret at y 40 with height 16 gives 40 + 8 - 1 = 47,
    // covering 47 to 49.
    markY_->setGeometry(0, at.y() + e.caret.height() / 2 - 1, 3, 3);
    markX_->setVisible(e.markersShown);
    markY_->setVisible(e.markersShown);
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const int y = int(mouse->position().y());
    const Qt::KeyboardModifiers mods = mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (type == QEvent::MouseButtonPress) {
        // Alt must be the only one of the three modifiers held. The click is swallowed, so it does
        // not move the caret.
        if (mouse->button() == Qt::LeftButton && mods == Qt::AltModifier) {
            showStatusCaptions(wb_);
            return true;
        }
        if (mouse->button() == Qt::MiddleButton) {
            lastY_ = y;
            return true;
        }
    } else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::MiddleButton)) {
        // Five rows per move: up when the mouse moved up, down when it moved down.
        if (lastY_ >= 0 && y != lastY_)
            wb_.f.TFX->scrollLines(y < lastY_ ? -5 : 5);
        lastY_ = y;
        return true;
    } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::MiddleButton) {
        // Back to -1, so the next drag does not measure its first move against the end of this
        // one.
        lastY_ = -1;
        return true;
    } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        // The release still goes on to the box below. The refresh runs after the box has handled
        // it, and also when the click moved no caret and so raised no signal.
        if (!later_.isActive())
            later_.start();
    }
    return QObject::eventFilter(watched, event);
}
