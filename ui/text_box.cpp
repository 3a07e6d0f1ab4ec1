// MemoryTextBox, the text box of logic and tests, and the line-end conversion
// every text box applies to the texts it is given.
#include "ui/text_box.h"

#include <algorithm>

QString toCrLf(const QString& text) {
    // One pass: every CR LF, lone LF and lone CR becomes CR LF.
    QString out;
    out.reserve(text.size() + text.size() / 16 + 2);
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = p[i];
        if (c == u'\r') {
            out += u"\r\n";
            if (i + 1 < n && p[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            out += u"\r\n";
        } else {
            out += c;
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
