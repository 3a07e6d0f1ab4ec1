// Tells whether a text is still the very text a table of results was built from: it keeps a
// shallow copy, so any later change of the text (assignment, or a write in place, which then
// has to detach) gives the text other character data.
#pragma once
#include <QString>

class TextIdentity {
public:
    // True when `text` is the text held.
    bool holds(const QString& text) const {
        return text.constData() == held_.constData() && text.size() == held_.size();
    }
    void hold(const QString& text) { held_ = text; }

private:
    QString held_;
};
