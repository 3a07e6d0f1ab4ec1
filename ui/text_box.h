// ITextBox: a multi-line text box as the language and the editor commands see it.
// Positions and lengths are UTF-16 code units of the text with CR LF line ends (a line end counts 2).
#pragma once
#include <QFont>
#include <QRect>
#include <QString>

// How a text box looks: font, text and background colour (0xBBGGRR) and the distance of
// its tab stops in dialog units (a quarter of the font's average character width).
struct TextBoxLook {
    QFont font;
    int foreColour = 0xFF0000;
    int backColour = 0xFFFFFF;
    int tabStop = 32;
    bool operator==(const TextBoxLook&) const = default;
};

class ITextBox {
public:
    virtual ~ITextBox() = default;

    // The look; a window's box also puts it on its widget.
    virtual void setLook(const TextBoxLook& look) { look_ = look; }
    const TextBoxLook& look() const { return look_; }
    // The unsaved-edits mark: set with every change of the text like isModified(), but
    // cleared only when the text is saved or replaced by a file (a run start keeps it).
    bool isEdited() const { return edited_; }
    void setEdited(bool edited) { edited_ = edited; }

    // The whole text, line ends as CR LF.
    virtual QString text() const = 0;
    // Replaces the whole text (line ends CR LF, LF or CR alone are taken as line ends);
    // the caret goes to 0, nothing is selected.
    virtual void setText(const QString& text) = 0;
    virtual int length() const = 0;

    // Caret and selection; positions are clamped into 0..length(), and a position
    // inside a CR LF pair moves before it.
    virtual int selStart() const = 0;
    virtual void setSelStart(int pos) = 0;        // also collapses the selection
    virtual int selLength() const = 0;
    virtual void setSelLength(int len) = 0;       // from selStart() on, clamped to the end
    virtual QString selText() const = 0;
    virtual void setSelText(const QString& text) = 0;  // replaces the selection, caret after it

    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    // The text-changed mark: set by every change of the text, cleared by the program.
    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;
    virtual void setFocus() = 0;
    // Lines shown at once (for paging and scrolling); 0 when unknown.
    virtual int visibleLines() const = 0;
    // Scrolls the view sideways by line steps: positive to the right, negative to the left.
    virtual void scrollColumns(int steps) = 0;
    // Overwrite mode: a typed character replaces the one after the caret; at a line end it
    // is inserted, and Backspace and Delete still delete.
    // (A one-line box has none of these: it keeps the defaults.)
    virtual bool overwrite() const { return false; }
    virtual void setOverwrite(bool) {}
    // The first row shown (0-based, never below 0; a window's box also stops where its last
    // rows fill the view).
    virtual int firstVisibleRow() const { return 0; }
    virtual void setFirstVisibleRow(int) {}
    // Scrolls the view by rows: positive down, negative up (a box without rows ignores it).
    void scrollLines(int steps) { setFirstVisibleRow(firstVisibleRow() + steps); }
    // Where the caret is drawn, in pixels of the box's viewport.
    virtual QRect caretRect() const { return {}; }

protected:
    TextBoxLook look_;
    bool edited_ = false;
};

// The in-memory text box for logic and tests.
class MemoryTextBox : public ITextBox {
public:
    QString text() const override { return text_; }
    void setText(const QString& text) override;
    int length() const override { return int(text_.size()); }
    int selStart() const override { return start_; }
    void setSelStart(int pos) override;
    int selLength() const override { return len_; }
    void setSelLength(int len) override;
    QString selText() const override { return text_.mid(start_, len_); }
    void setSelText(const QString& text) override;
    bool isVisible() const override { return visible_; }
    void setVisible(bool visible) override { visible_ = visible; }
    bool isModified() const override { return modified_; }
    void setModified(bool modified) override { modified_ = modified; }
    void setFocus() override { ++focusCount_; }
    int visibleLines() const override { return 20; }
    void scrollColumns(int steps) override { firstColumn_ = firstColumn_ + steps < 0 ? 0 : firstColumn_ + steps; }
    bool overwrite() const override { return overwrite_; }
    void setOverwrite(bool on) override { overwrite_ = on; }
    int firstVisibleRow() const override { return firstRow_; }
    void setFirstVisibleRow(int row) override;
    // A character cell of 8 x 16 pixels.
    QRect caretRect() const override;
    // Typing one character as a person would (overwrite mode included) and Backspace.
    void type(QChar c);
    void backspace();
    int focusCount() const { return focusCount_; }
    int firstColumn() const { return firstColumn_; }   // column steps scrolled off to the left
    int firstLine() const { return firstRow_; }        // rows scrolled off at the top

private:
    int clampPos(int pos) const;
    QString text_;
    int start_ = 0;
    int len_ = 0;
    bool visible_ = true;
    bool modified_ = false;
    int focusCount_ = 0;
    int firstColumn_ = 0;
    int firstRow_ = 0;
    bool overwrite_ = false;
};

// Line ends of any style (CR LF, LF, CR) to CR LF.
QString toCrLf(const QString& text);
