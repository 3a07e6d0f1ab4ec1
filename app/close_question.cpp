// The close question of the main window, asked through the dialog service.
#include "app/close_question.h"
#include "core/workbench.h"
#include "text/program_file.h"

// Items are asked in the order they were added, and each Yes saves at once: a Cancel at the second
// question keeps the window, but the first save stands.
bool CloseQuestion::mayClose(Workbench& wb) const {
    for (const UnsavedWork& item : items_) {
        if (!item.unsaved(wb))
            continue;
        // Without a dialog service nobody can answer, so unsaved work blocks the close.
        if (!wb.svc.dialogs)
            return false;
        const IDialogs::Answer answer =
            wb.svc.dialogs->message(QStringLiteral("TovexE"), item.question, IDialogs::Buttons::YesNoCancel);
        if (answer == IDialogs::Answer::No)
            continue;
        if (answer != IDialogs::Answer::Yes || !item.save(wb))
            return false;
    }
    return true;
}

CloseQuestion mainWindowCloseQuestion() {
    CloseQuestion question;
    question.add({QStringLiteral("TextBox  Changed  --> Save "), programBoxUnsaved,
                  [](Workbench& wb) { return saveProgramFile(wb) == SaveOutcome::Saved; }});
    return question;
}
