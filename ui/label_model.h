// LabelModel: the state of one status label (text, colour, tool tip, visibility).
// Logic writes it; a QLabel view in ui/qt/ observes it through changed().
#pragma once
#include <QObject>
#include <QString>

class LabelModel : public QObject {
    Q_OBJECT
public:
    explicit LabelModel(QObject* parent = nullptr) : QObject(parent) {}

    const QString& text() const { return text_; }
    void setText(const QString& t) { if (t != text_) { text_ = t; emit changed(); } }
    void clear() { setText(QString()); }
    // Colour as 0xBBGGRR, the form every colour setting uses; -1 means the view's default.
    int colour() const { return colour_; }
    void setColour(int bgr) { if (bgr != colour_) { colour_ = bgr; emit changed(); } }
    const QString& toolTip() const { return toolTip_; }
    void setToolTip(const QString& t) { if (t != toolTip_) { toolTip_ = t; emit changed(); } }
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { if (v != visible_) { visible_ = v; emit changed(); } }

signals:
    void changed();
    void clicked();   // raised by the view; logic connects the click cycles to it
    // Raised by the view right after clicked(), with the Qt::KeyboardModifiers held.
    void clickedWith(int modifiers);
    // Raised by the view for a right click, with the Qt::KeyboardModifiers held.
    void rightClicked(int modifiers);
    // Raised by the view while the mouse moves over it.
    void hovered();
    // Asks the view of a box to take the focus (the coordinate boxes after a run start).
    void focusRequested();

private:
    QString text_;
    QString toolTip_;
    int colour_ = -1;
    bool visible_ = true;
};
