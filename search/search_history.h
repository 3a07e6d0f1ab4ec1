// The drop-down lists of the search box and the replacement box: up to 150 texts, newest
// first. A text equal to one of the first ten is not added again; a long text is kept cut.
#pragma once
#include <QString>
#include <QStringList>

class SearchHistory {
public:
    static constexpr int kMaxEntries = 150;
    static constexpr int kFirstCompared = 10;   // a new text is compared with this many entries
    static constexpr int kLongText = 126;       // a text longer than this ...
    static constexpr int kKeptLength = 125;     // ... is kept as its first 125 characters

    // The form a text is stored in.
    static QString storedForm(const QString& text);
    // Adds the text at the top unless it is empty or equal to one of the first ten entries;
    // the 151st entry is dropped. True when it was added.
    bool add(const QString& text);
    // Puts rows at the top in their order (the first row on top), without the comparison,
    // while the list holds fewer than 150; returns how many went in.
    int addRows(const QStringList& rows);
    // Removes every entry equal to the text; returns how many.
    int remove(const QString& text);
    void clear() { entries_.clear(); }
    const QStringList& entries() const { return entries_; }
    int size() const { return int(entries_.size()); }

private:
    QStringList entries_;
};
