// PlainTextBox: the ITextBox of the window, over a QPlainTextEdit. The document keeps one
// paragraph separator per line end; positions are translated to CR LF units block by block.
#pragma once
#include "ui/text_box.h"

#include <QObject>
#include <QPointer>

#include <QPlainTextEdit>

class PlainTextBox : public QObject, public ITextBox {
    Q_OBJECT
public:
    // Wraps an existing editor (not owned), or creates and owns one when edit is null.
    // The editor's document must stay the one it has now.
    explicit PlainTextBox(QPlainTextEdit* edit = nullptr, QObject* parent = nullptr);
    ~PlainTextBox() override;

    QPlainTextEdit* widget() const { return edit_; }

    QString text() const override;
    void setText(const QString& text) override;
    int length() const override;
    int selStart() const override;
    void setSelStart(int pos) override;
    int selLength() const override;
    void setSelLength(int len) override;
    QString selText() const override;
    void setSelText(const QString& text) override;
    bool isVisible() const override;
    void setVisible(bool visible) override;
    bool isModified() const override { return modified_; }
    void setModified(bool modified) override { modified_ = modified; }
    void setFocus() override;
    int visibleLines() const override;
    void scrollColumns(int steps) override;
    void setLook(const TextBoxLook& look) override;
    bool overwrite() const override;
    void setOverwrite(bool on) override;
    int firstVisibleRow() const override;
    void setFirstVisibleRow(int row) override;
    QRect caretRect() const override;

    // Position translation: CR LF units of the contract to document positions and back;
    // toDocument clamps, and a position between CR and LF goes before the line end.
    int toDocument(int pos) const;
    int fromDocument(int docPos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onContentsChange(int from, int removed, int added);

    QPointer<QPlainTextEdit> edit_;
    bool owned_ = false;
    bool modified_ = false;
};
