// MemoryTextBox, the text box of logic and tests, and the line-end conversion
// every text box applies to the texts it is given.
#include "ui/text_box.h"

#include <algorithm>

namespace {
// The first line end of t that is not a CR LF (a lone CR or LF), from `from` on; -1: none.
qsizetype firstLoneLineEnd(const char16_t* p, qsizetype n, qsizetype from) {
    for (qsizetype i = from; i < n; ++i) {
        const char16_t c = p[i];
        if (c > u'\r')
            continue;
        if (c == u'\r') {
            if (i + 1 < n && p[i + 1] == u'\n') {
                ++i;
                continue;
            }
            return i;
        }
        if (c == u'\n')
            return i;
    }
    return -1;
}
}  // namespace

QString toCrLf(const QString& text) {
    // A text that has CR LF line ends already is given back as it is (shared, not copied).
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    const qsizetype first = firstLoneLineEnd(p, n, 0);
    if (first < 0)
        return text;
    // Every lone CR and lone LF becomes CR LF: one character more each.
    qsizetype extra = 0;
    for (qsizetype i = first; i >= 0; i = firstLoneLineEnd(p, n, i + 1))
        ++extra;
    QString out(n + extra, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    std::copy(p, p + first, o);
    o += first;
    for (qsizetype i = first; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'\r') {
            *o++ = u'\r';
            *o++ = u'\n';
            if (i + 1 < n && p[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            *o++ = u'\r';
            *o++ = u'\n';
        } else {
            *o++ = c;
        }
    }
    return out;
}

int MemoryTextBox::clampPos(int pos) const {
    pos = std::clamp(pos, 0, length());
    // Never between the CR and the LF of one line end.
    if (pos > 0 && pos < length() && text_[pos - 1] == u'\r' && text_[pos] == u'\n') --pos;
    return pos;
}

void MemoryTextBox::setText(const QString& text) {
    QString converted = toCrLf(text);
    if (converted != text_) modified_ = edited_ = true;
    text_ = std::move(converted);
    start_ = 0;
    len_ = 0;
}

void MemoryTextBox::setSelStart(int pos) {
    start_ = clampPos(pos);
    len_ = 0;
}

void MemoryTextBox::setSelLength(int len) {
    // Computed in 64 bits so that a huge length cannot overflow past the end.
    const long long end = std::clamp<long long>(static_cast<long long>(start_) + std::max(len, 0), 0, length());
    len_ = clampPos(static_cast<int>(end)) - start_;
}

void MemoryTextBox::setSelText(const QString& text) {
    const QString inserted = toCrLf(text);
    if (len_ == 0 && inserted.isEmpty()) return;
    text_.replace(start_, len_, inserted);
    start_ += int(inserted.size());
    len_ = 0;
    modified_ = edited_ = true;
}

void MemoryTextBox::setFirstVisibleRow(int row) { firstRow_ = std::max(row, 0); }

QRect MemoryTextBox::caretRect() const {
    const int rowStart = int(text_.lastIndexOf(u'\n', start_ - 1)) + 1;
    const int row = int(QStringView(text_).left(start_).count(u'\n'));
    return QRect((start_ - rowStart) * 8, (row - firstRow_) * 16, 1, 16);
}

void MemoryTextBox::type(QChar c) {
    // Overwrite replaces the character after the caret unless a line end (or the end) is there.
    if (len_ == 0 && overwrite_ && start_ < length() && text_[start_] != u'\r')
        len_ = start_ + 1 < length() && text_[start_].isHighSurrogate() && text_[start_ + 1].isLowSurrogate() ? 2 : 1;
    setSelText(QString(c));
}

void MemoryTextBox::backspace() {
    if (len_ == 0) {
        if (start_ == 0)
            return;
        const int back = start_ >= 2 && text_[start_ - 1] == u'\n' && text_[start_ - 2] == u'\r' ? 2 : 1;
        start_ -= back;
        len_ = back;
    }
    setSelText(QString());
}
