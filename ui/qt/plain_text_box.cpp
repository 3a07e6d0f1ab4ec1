// PlainTextBox: the QPlainTextEdit adapter of ITextBox. A block of the document is one line;
// its contract position is its document position plus its block number (one extra unit per line end).
#include "ui/qt/plain_text_box.h"
#include "ui/picture_canvas.h"
#include <QFontMetricsF>
#include <QPalette>
#include <algorithm>

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMimeData>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Line ends of any style to the single '\n' the document turns into a block break.
QString toLf(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += u'\n';
            if (i + 1 < n && text[i + 1] == u'\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// The paragraph separators of a selection as CR LF.
QString separatorsToCrLf(const QString& text) {
    QString out = text;
    out.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return out;
}

int contractStart(const QTextBlock& b) { return b.position() + b.blockNumber(); }

} // namespace

PlainTextBox::PlainTextBox(QPlainTextEdit* edit, QObject* parent) : QObject(parent), edit_(edit) {
    if (!edit_) {
        edit_ = new QPlainTextEdit;
        owned_ = true;
    }
    edit_->installEventFilter(this);
    edit_->viewport()->installEventFilter(this);
    connect(edit_->document(), &QTextDocument::contentsChange, this, &PlainTextBox::onContentsChange);
}

PlainTextBox::~PlainTextBox() {
    if (owned_ && edit_) delete edit_.data();
}

void PlainTextBox::onContentsChange(int, int removed, int added) {
    if (removed > 0 || added > 0) modified_ = edited_ = true;
}

namespace {
// Editing defaults of the editor that would take keys the workbench gives other meanings:
// Ctrl+A (select all), Ctrl+K and Ctrl+D (deletes on X11), a digit typed with Alt or with
// Ctrl on the keypad.
bool isDroppedDefault(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = key->key();
    if (mods == Qt::ControlModifier && (k == Qt::Key_A || k == Qt::Key_K || k == Qt::Key_D))
        return true;
    const bool digit = k >= Qt::Key_0 && k <= Qt::Key_9;
    return digit && ((mods & Qt::AltModifier) || (mods & Qt::ControlModifier));
}
}  // namespace

// Shift+Enter would put a line separator inside a block, a line end the contract cannot see;
// it is typed as a plain line end instead. A middle click never pastes the X11 selection.
bool PlainTextBox::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the editor is only touched while it is whole (not while being destroyed).
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick) &&
        edit_ && watched == edit_->viewport() && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
        return true;
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && watched == edit_ &&
        isDroppedDefault(static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return type == QEvent::KeyPress;
    }
    if (event->type() == QEvent::KeyPress && watched == edit_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ShiftModifier)
            && !edit_->isReadOnly()) {
            edit_->textCursor().insertText(QStringLiteral("\n"));
            edit_->ensureCursorVisible();
            return true;
        }
        // A paste of a clipboard that holds no text does nothing: Qt's own paste falls over an
        // empty X clipboard (a fresh session, or the owner gone).
        if (key->matches(QKeySequence::Paste)) {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            if (!data || !data->hasText())
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QString PlainTextBox::text() const {
    if (!edit_) return {};
    // The raw text keeps every character as stored (no-break spaces included) and holds one
    // paragraph separator per line end.
    return separatorsToCrLf(edit_->document()->toRawText());
}

void PlainTextBox::setText(const QString& text) {
    if (!edit_) return;
    const QString converted = toLf(text);
    const bool changed = converted != edit_->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
    if (changed) edit_->setPlainText(converted);   // marks the text changed through contentsChange
    QTextCursor c(edit_->document());
    c.setPosition(0);
    edit_->setTextCursor(c);
}

int PlainTextBox::length() const {
    if (!edit_) return 0;
    const QTextDocument* doc = edit_->document();
    // characterCount() holds every block with its separator, the last one's included.
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

int PlainTextBox::toDocument(int pos) const {
    if (!edit_ || pos <= 0) return 0;
    const QTextDocument* doc = edit_->document();
    // The last block whose contract start is not after pos, by binary search on block numbers.
    int lo = 0, hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (contractStart(doc->findBlockByNumber(mid)) <= pos) lo = mid;
        else hi = mid - 1;
    }
    const QTextBlock b = doc->findBlockByNumber(lo);
    const int lineLength = b.length() - 1;
    // Past the line's text means between CR and LF (or past the end): the position before the line end.
    return b.position() + std::min(pos - contractStart(b), lineLength);
}

int PlainTextBox::fromDocument(int docPos) const {
    if (!edit_ || docPos <= 0) return 0;
    const QTextDocument* doc = edit_->document();
    docPos = std::min(docPos, doc->characterCount() - 1);
    const QTextBlock b = doc->findBlock(docPos);
    return docPos + (b.isValid() ? b.blockNumber() : doc->blockCount() - 1);
}

int PlainTextBox::selStart() const {
    return edit_ ? fromDocument(edit_->textCursor().selectionStart()) : 0;
}

void PlainTextBox::setSelStart(int pos) {
    if (!edit_) return;
    QTextCursor c = edit_->textCursor();
    c.setPosition(toDocument(pos));
    edit_->setTextCursor(c);
}

int PlainTextBox::selLength() const {
    if (!edit_) return 0;
    const QTextCursor c = edit_->textCursor();
    return fromDocument(c.selectionEnd()) - fromDocument(c.selectionStart());
}

void PlainTextBox::setSelLength(int len) {
    if (!edit_) return;
    const int start = selStart();
    const long long end = std::min<long long>(static_cast<long long>(start) + std::max(len, 0), length());
    QTextCursor c = edit_->textCursor();
    c.setPosition(toDocument(start));
    c.setPosition(toDocument(static_cast<int>(end)), QTextCursor::KeepAnchor);
    edit_->setTextCursor(c);
}

QString PlainTextBox::selText() const {
    return edit_ ? separatorsToCrLf(edit_->textCursor().selectedText()) : QString();
}

void PlainTextBox::setSelText(const QString& text) {
    if (!edit_) return;
    QTextCursor c = edit_->textCursor();
    const QString inserted = toLf(text);
    if (!c.hasSelection() && inserted.isEmpty()) return;
    c.insertText(inserted);
    edit_->setTextCursor(c);
}

bool PlainTextBox::isVisible() const { return edit_ && !edit_->isHidden(); }

void PlainTextBox::setVisible(bool visible) {
    if (edit_) edit_->setVisible(visible);
}

void PlainTextBox::setFocus() {
    if (edit_) edit_->setFocus();
}

void PlainTextBox::scrollColumns(int steps) {
    if (!edit_) return;
    QScrollBar* bar = edit_->horizontalScrollBar();
    const auto action = steps < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    for (int i = 0; i < std::abs(steps); ++i)
        bar->triggerAction(action);
}

int PlainTextBox::visibleLines() const {
    if (!edit_) return 0;
    const int lineHeight = edit_->fontMetrics().lineSpacing();
    const int height = edit_->viewport()->height();
    return lineHeight > 0 ? height / lineHeight : 0;
}

void PlainTextBox::setLook(const TextBoxLook& look) {
    ITextBox::setLook(look);
    if (!edit_)
        return;
    edit_->setFont(look.font);
    QPalette pal = edit_->palette();
    pal.setColor(QPalette::Text, colorFromBgr(look.foreColour));
    pal.setColor(QPalette::Base, colorFromBgr(look.backColour));
    edit_->setPalette(pal);
    // A dialog unit is a quarter of the average character width.
    const double unit = QFontMetricsF(look.font).averageCharWidth() / 4.0;
    edit_->setTabStopDistance(std::max(1.0, look.tabStop * unit));
}

bool PlainTextBox::overwrite() const { return edit_ && edit_->overwriteMode(); }

void PlainTextBox::setOverwrite(bool on) {
    // The editor's own overwrite inserts at a line end and keeps Backspace a delete.
    if (edit_)
        edit_->setOverwriteMode(on);
}

int PlainTextBox::firstVisibleRow() const {
    // Without line wrapping the vertical scroll bar counts blocks: its value is the first row shown.
    return edit_ ? edit_->verticalScrollBar()->value() : 0;
}

void PlainTextBox::setFirstVisibleRow(int row) {
    if (!edit_)
        return;
    QScrollBar* bar = edit_->verticalScrollBar();
    const int rows = edit_->document()->blockCount();
    bar->setValue(std::clamp(row, 0, std::max(rows - 1, 0)));
}

QRect PlainTextBox::caretRect() const { return edit_ ? edit_->cursorRect() : QRect(); }
