// ComboModel: the state of one combo box of the database window (its list and its text).
// Logic writes it; the window's QComboBox mirrors it through changed().
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class ComboModel : public QObject {
    Q_OBJECT
public:
    const QStringList& items() const { return items_; }
    const QString& text() const { return text_; }
    void setItems(const QStringList& items) { items_ = items; emit changed(); }
    void addItem(const QString& item) { items_ << item; emit changed(); }
    void setText(const QString& t) { if (t != text_) { text_ = t; emit changed(); } }
    // Empties the list and the text.
    void clear() { items_.clear(); text_.clear(); emit changed(); }
    int indexOf(const QString& t) const { return int(items_.indexOf(t)); }
    // A choice from the drop-down list: the Enter that comes right after it (the key that
    // closed the list) is not taken as a command. The window clears the mark when its events
    // have run, so a later Enter runs the choice.
    void markListChoice() { listChoice_ = true; }
    void clearListChoice() { listChoice_ = false; }
    bool takeListChoice() {
        const bool c = listChoice_;
        listChoice_ = false;
        return c;
    }

signals:
    void changed();

private:
    QStringList items_;
    QString text_;
    bool listChoice_ = false;
};
