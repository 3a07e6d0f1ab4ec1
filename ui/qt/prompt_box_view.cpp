// The prompt box in the window: the model drives it through an ITextBox (show, text, selection,
// focus), and the edit hands Enter, Esc, Tab, clicks, the mouse and typed text to the model.
#include "ui/qt/prompt_box_view.h"
#include "core/prompt_box.h"
#include "core/workbench.h"
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {

// The first line of a text: the box holds one line.
QString firstLine(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == u'\r' || text.at(i) == u'\n')
            return text.left(i);
    return text;
}
}  // namespace

// The model's view of the edit.
class PromptBoxView::Box : public ITextBox {
public:
    explicit Box(PromptBoxView* edit) : edit_(edit) {}
    QString text() const override { return edit_->text(); }
    void setText(const QString& text) override { edit_->setText(firstLine(text)); }
    int length() const override { return int(edit_->text().size()); }
    int selStart() const override {
        return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
    }
    void setSelStart(int pos) override { edit_->setCursorPosition(std::clamp(pos, 0, length())); }
    int selLength() const override { return int(edit_->selectedText().size()); }
    void setSelLength(int len) override {
        const int start = selStart();
        len = std::clamp(len, 0, length() - start);
        if (len == 0)
            edit_->setCursorPosition(start);
        else
            edit_->setSelection(start, len);
    }
    QString selText() const override { return edit_->selectedText(); }
    void setSelText(const QString& text) override { edit_->insert(firstLine(text)); }
    bool isVisible() const override { return !edit_->isHidden(); }
    void setVisible(bool visible) override {
        if (visible) {
            edit_->place();
            edit_->show();
            edit_->raise();
        } else {
            edit_->hide();
        }
    }
    bool isModified() const override { return edit_->isModified(); }
    void setModified(bool modified) override { edit_->setModified(modified); }
    void setFocus() override { edit_->setFocus(Qt::OtherFocusReason); }
    int visibleLines() const override { return 1; }
    void scrollColumns(int) override {}   // one short line: nothing to scroll

private:
    PromptBoxView* edit_;
};

PromptBoxView::PromptBoxView(Workbench& wb, QWidget* overlay, QWidget* lbl1, QWidget* picture, QWidget* tfx)
    : QLineEdit(overlay), wb_(wb), box_(std::make_unique<Box>(this)), overlay_(overlay), lbl1_(lbl1),
      picture_(picture), tfx_(tfx) {
    setObjectName(QStringLiteral("TInput"));
    PromptBox& model = wb_.f.TInput;
    setToolTip(model.toolTip);
    hide();
    // The window's box takes over from the in-memory one, keeping its text and state.
    const bool open = model.box->isVisible();
    setText(firstLine(model.box->text()));
    model.box = box_.get();
    if (open)
        box_->setVisible(true);
    connect(this, &QLineEdit::textEdited, this, [this] { promptTextChanged(wb_); });
    connect(this, &QLineEdit::returnPressed, this, [this] { promptEnter(wb_); });
    if (overlay_)
        overlay_->installEventFilter(this);
}

PromptBoxView::~PromptBoxView() {
    // The workbench outlives the window: give it back the in-memory box with the same state.
    PromptBox& model = wb_.f.TInput;
    if (model.box == box_.get()) {
        model.memBox.setText(text());
        model.memBox.setVisible(!isHidden());
        model.box = &model.memBox;
    }
}

void PromptBoxView::place() {
    if (!overlay_)
        return;
    const PromptBox& model = wb_.f.TInput;
    const int h = sizeHint().height();
    const int lblH = lbl1_ ? std::max(lbl1_->height(), 1) : h;
    const int gap = lblH / 5;
    const int w = std::max(int(model.width / kTwipsPerPixel), 8);
    QPoint at(gap, gap);
    const TwipRect& laidOut = wb_.f.places[Ctl::TInput];
    if (model.place == PromptPlace::AboveLbl1 && wb_.f.layouts > 0 && laidOut.height > 0) {
        // Where the window's layout puts the prompt, one label high (or as high as its text
        // needs, growing upward).
        const int boxH = std::max(int(laidOut.height / kTwipsPerPixel), fontMetrics().height() + 4);
        const int bottom = int((laidOut.top + laidOut.height) / kTwipsPerPixel);
        setGeometry(int(laidOut.left / kTwipsPerPixel), std::max(0, bottom - boxH), w, boxH);
        return;
    }
    if (model.place == PromptPlace::PictureTop && picture_) {
        at = picture_->mapTo(overlay_, QPoint(0, 0)) + QPoint(gap, gap);
    } else if (lbl1_) {
        const int left = tfx_ ? tfx_->mapTo(overlay_, QPoint(0, 0)).x() : 0;
        at = QPoint(left + gap, lbl1_->mapTo(overlay_, QPoint(0, 0)).y() - h - gap);
    }
    // Kept inside the window whatever its size.
    at.setX(std::clamp(at.x(), 0, std::max(0, overlay_->width() - w)));
    at.setY(std::clamp(at.y(), 0, std::max(0, overlay_->height() - h)));
    setGeometry(at.x(), at.y(), w, h);
}

bool PromptBoxView::event(QEvent* event) {
    // Tab goes to the program box instead of the next control.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            promptTab(wb_);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void PromptBoxView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // The window's key handler may have closed the prompt already (no run active).
        if (wb_.f.TInput.isOpen())
            promptEscape(wb_);
        event->accept();
        return;
    }
    if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) &&
        promptKey(wb_, event->key())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PromptBoxView::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        promptClicked(wb_);
}

void PromptBoxView::enterEvent(QEnterEvent* event) {
    QLineEdit::enterEvent(event);
    promptMouseOver(wb_);
}

bool PromptBoxView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == overlay_ && !isHidden() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
        place();
    return QLineEdit::eventFilter(watched, event);
}
