// The search tool window FSrch as the logic sees it: the texts of the two boxes, the form
// (search or replace), the caption, the two message labels and the lists. The Qt window
// (search/search_window.h) mirrors it and carries out the requests it raises.
#pragma once
#include "search/search_history.h"
#include "ui/label_model.h"
#include <QObject>
#include <QString>

class SearchForm : public QObject {
    Q_OBJECT
public:
    enum Box { FindBox = 0, ReplaceBox = 1 };
    enum class Focus { FindBox, ReplaceBox, NextButton, ProgramBox };

    const QString& findText() const { return findText_; }
    const QString& replaceText() const { return replaceText_; }
    const QString& boxText(Box b) const { return b == FindBox ? findText_ : replaceText_; }
    // Set by the logic or typed by the user; the window shows it.
    void setFindText(const QString& t) { if (t != findText_) { findText_ = t; emit changed(); } }
    void setReplaceText(const QString& t) { if (t != replaceText_) { replaceText_ = t; emit changed(); } }
    void setBoxText(Box b, const QString& t) { b == FindBox ? setFindText(t) : setReplaceText(t); }

    bool replaceForm() const { return replaceForm_; }
    void setReplaceForm(bool r) { if (r != replaceForm_) { replaceForm_ = r; emit changed(); } }
    // "Search", "Replace" or "CodeSearch".
    const QString& caption() const { return caption_; }
    void setCaption(const QString& c) { if (c != caption_) { caption_ = c; emit changed(); } }

    SearchHistory& list(Box b) { return b == FindBox ? findList_ : replaceList_; }
    const SearchHistory& list(Box b) const { return b == FindBox ? findList_ : replaceList_; }
    // After a change of a list: the window fills its drop-down again.
    void listsChanged() { emit changed(); }

    // Requests to the window.
    void requestFocus(Focus f) { emit focusRequested(int(f)); }
    void toggleList(Box b) { emit listToggleRequested(int(b)); }
    // The window shows itself when FSrchEnbl and FSrchVsbl say so.
    void visibilityMayHaveChanged() { emit visibilityChanged(); }

    LabelModel LMssg;   // the message label
    LabelModel LMsg2;   // the hint label

signals:
    void changed();
    void focusRequested(int focus);
    void listToggleRequested(int box);
    void visibilityChanged();

private:
    QString findText_, replaceText_;
    bool replaceForm_ = false;
    QString caption_ = QStringLiteral("Search");
    SearchHistory findList_, replaceList_;
};
