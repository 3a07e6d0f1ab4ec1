// The close question of the main window, asked through the dialog service.
#include "app/close_question.h"
#include "core/workbench.h"
#include "text/program_file.h"

bool CloseQuestion::mayClose(Workbench& wb) const {
    std::vector<const UnsavedWork*> open;
    for (const UnsavedWork& item : items_)
        if (item.unsaved(wb))
            open.push_back(&item);
    if (open.empty())
        return true;
    if (!wb.svc.dialogs)
        return false;
    QString list;
    for (const UnsavedWork* item : open)
        list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + item->what;
    const IDialogs::Answer answer = wb.svc.dialogs->message(
        QStringLiteral("TovexE"), QStringLiteral("Unsaved changes in ") + list + QStringLiteral(".\nSave them before closing?"),
        IDialogs::Buttons::SaveDiscardCancel);
    if (answer == IDialogs::Answer::No)
        return true;
    if (answer != IDialogs::Answer::Yes)
        return false;
    for (const UnsavedWork* item : open)
        if (!item->save(wb))
            return false;
    return true;
}

CloseQuestion mainWindowCloseQuestion() {
    CloseQuestion question;
    question.add({QStringLiteral("the program box"), programBoxUnsaved,
                  [](Workbench& wb) { return saveProgramFile(wb) == SaveOutcome::Saved; }});
    return question;
}
