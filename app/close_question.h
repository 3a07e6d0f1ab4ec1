// What the main window asks before it closes: every piece of unsaved work (the program box
// now; more as the editor and memory commands arrive) registers an item with its question,
// and a close asks each one that holds unsaved edits: Yes saves it, No lets it go, Cancel
// keeps the window.
#pragma once
#include <QString>
#include <functional>
#include <vector>

class Workbench;

struct UnsavedWork {
    QString question;                               // "TextBox  Changed  --> Save "
    std::function<bool(Workbench&)> unsaved;        // whether it holds unsaved edits now
    std::function<bool(Workbench&)> save;           // false: not saved (cancelled or failed)
};

class CloseQuestion {
public:
    void add(UnsavedWork item) { items_.push_back(std::move(item)); }
    // True: the window may close (nothing unsaved, No, or saved). False: Cancel, or a save
    // that did not succeed; the window stays with its work.
    bool mayClose(Workbench& wb) const;

private:
    std::vector<UnsavedWork> items_;
};

// The question with the items of the main window itself (the program box and its file).
CloseQuestion mainWindowCloseQuestion();
