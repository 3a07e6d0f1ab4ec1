// The search and replacement lists.
#include "search/search_history.h"
#include <algorithm>

// Keeps a newest-first list of texts in which add, addRows and remove pass each text through the
// same cut, so a long text is matched by its kept part: 126 characters stay whole, 127 become 125.
QString SearchHistory::storedForm(const QString& text) {
    return text.size() > kLongText ? text.left(kKeptLength) : text;
}

bool SearchHistory::add(const QString& text) {
    const QString stored = storedForm(text);
    if (stored.isEmpty())
        return false;
    const auto firstTen = entries_.begin() + std::min<qsizetype>(entries_.size(), kFirstCompared);
    if (std::find(entries_.begin(), firstTen, stored) != firstTen)
        return false;
    entries_.prepend(stored);
    while (entries_.size() > kMaxEntries)
        entries_.removeLast();
    return true;
}

int SearchHistory::addRows(const QStringList& rows) {
    QStringList taken;
    for (const QString& row : rows) {
        // With 148 entries held, two non-empty rows go in; no old entry is dropped to make room.
        if (entries_.size() + taken.size() >= kMaxEntries)
            break;
        if (!row.isEmpty())
            taken.append(storedForm(row));
    }
    entries_ = taken + entries_;
    return int(taken.size());
}

int SearchHistory::remove(const QString& text) {
    const QString stored = storedForm(text);
    return int(entries_.removeAll(stored));
}
