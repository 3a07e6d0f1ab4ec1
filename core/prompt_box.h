// The prompt box TInput: a one-line box through which menu commands ask for one or more
// numbers. A model (the window shows it); each owning subsystem registers its prompt modes.
#pragma once
#include "ui/text_box.h"
#include <QString>
#include <functional>
#include <map>
#include <vector>

class Workbench;

struct PromptMode {
    // Shown in Lbl2 while the mouse is over the box; empty: Lbl2 is left alone.
    QString hint;
    // Enter with a text that is not empty.
    std::function<void(Workbench&, const QString& text)> enter;
    // Applied at every change of a non-empty text (modes whose quantity acts at once).
    std::function<void(Workbench&)> change;
    // A key pressed in the box (a Qt::Key without modifiers); true: the mode used it.
    std::function<bool(Workbench&, int key)> key = {};
};

enum class PromptPlace { AboveLbl1, PictureTop };

class PromptBox {
public:
    PromptBox();
    // Registers (or replaces) a mode; a mode registered without a hint keeps the known one.
    void registerMode(const QString& name, PromptMode mode);
    const PromptMode* mode(const QString& name) const;
    bool isOpen() const { return !TInputSw.isEmpty() && box->isVisible(); }

    QString TInputSw;          // the open mode, empty while closed
    double InputDX = 0;        // magnitude of the number typed
    double InputDY = 0;
    int width = 0;
    PromptPlace place = PromptPlace::AboveLbl1;
    QString toolTip;
    MemoryTextBox memBox;
    ITextBox* box = &memBox;   // a window replaces it with its own line box

private:
    std::map<QString, PromptMode> modes_;
};

// Opens the box in a mode: width, place, the current value (or empty) selected, the focus,
// and the prompt in Lbl2.
void openPrompt(Workbench& wb, const QString& mode, const QString& value, const QString& prompt,
                int width = 585, PromptPlace place = PromptPlace::AboveLbl1);
// Hides the box, gives the focus back to TFX and clears the mode and Lbl2.
void closePrompt(Workbench& wb);
// Reactions of the box: text changed, mouse over, left click, and the keys Esc, Enter, Tab.
void promptTextChanged(Workbench& wb);
void promptMouseOver(Workbench& wb);
void promptClicked(Workbench& wb);
void promptEscape(Workbench& wb);
void promptEnter(Workbench& wb);
void promptTab(Workbench& wb);
// A key of the open mode (the steps of the move prompts); false: the box edits as usual.
bool promptKey(Workbench& wb, int key);
// The magnitudes of count numbers in text: each but the last read up to a comma, the last
// up to a blank or a line end (blanks skipped first); a field without a number counts 0.
std::vector<double> promptNumbers(Workbench& wb, const QString& text, int count);
