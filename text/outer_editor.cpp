// The outer editor of the program box: which file it gets, and how it is started.
#include "text/outer_editor.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/scratch_folder.h"
#include "core/text_file.h"
#include "core/workbench.h"
#include "interp/control_words_desktop.h"
#include "text/paged_text.h"
#include "text/program_file.h"
#include <QFileInfo>
#include <QProcess>

namespace {
// Starts the outer editor on a file that holds the program text. EDIT_Click checks the editor
// command first, then asks editorFile for the file, and only then starts the program, so no save
// prompt appears when no editor is set. An empty name from editorFile ends the command. The digit
// that styleOf turns into a window style comes from the cleaned editor name.
WindowStyle styleOf(int digit) {
    if (digit == 1)
        return WindowStyle::Minimised;
    if (digit >= 2 && digit <= 4)
        return WindowStyle::Maximised;
    return WindowStyle::Normal;
}

// The file the editor opens; empty when the command ends (cancelled or failed, reported).
QString editorFile(Workbench& wb) {
    FMain& f = wb.f;
    // Only an absolute path counts as a file of its own; a bare name is treated like a text
    // without a file and goes to the scratch folder.
    const bool hasFile = !f.TFXFNm.isEmpty() && !QFileInfo(f.TFXFNm).isRelative();
    if (hasFile) {
        // The editor reads the file from disk: edits that it lacks are saved or given up first.
        if (programBoxUnsaved(wb) && wb.svc.dialogs) {
            const IDialogs::Answer a = wb.svc.dialogs->message(
                QStringLiteral("TovexE"),
                QStringLiteral("The text box holds unsaved changes.\nSave them before the editor opens ") + f.TFXFNm +
                    QStringLiteral("?"),
                IDialogs::Buttons::SaveDiscardCancel);
            if (a == IDialogs::Answer::Yes) {
                // A save that does not succeed ends the command, because the editor would
                // otherwise open the file without the edits. Answering No opens the file as it is
                // on disk and leaves the edits in the box.
                if (saveProgramFile(wb) != SaveOutcome::Saved)
                    return QString();
            } else if (a != IDialogs::Answer::No) {
                return QString();
            }
        }
        return f.TFXFNm;
    }
    const QString temp = scratchFile(wb, QStringLiteral("EdtrTemp.TXT"));
    if (temp.isEmpty()) {
        f.Lbl[2].setText(QStringLiteral("None File"));
        return QString();
    }
    TextFormat format;
    format.lineEnds = LineEnds::Lf;
    // wholeProgramText first merges the edited page into the whole text, so the file gets every
    // page with the latest edits.
    const TextFileWritten w = writeTextFile(temp, wholeProgramText(wb), format);
    if (!w.ok) {
        f.Lbl[2].setText(QStringLiteral("None File"));
        return QString();
    }
    return temp;
}
}  // namespace

void EDIT_Click(Workbench& wb) {
    FMain& f = wb.f;
    try {
        if (wb.settings.cur.EdtrP.trimmed().isEmpty()) {
            f.Lbl[2].setText(QStringLiteral("None EditorPath"));
            f.Lbl[2].setColour(f.Lbl2Clr);
            return;
        }
        const CleanedName editor = FlNmTr(wb.settings.cur.EdtrP, false);
        // A command such as ed -n is split into ed and -n. The program is taken off the front
        // later and the file added at the end, which starts ed with -n and the file.
        QStringList command = QProcess::splitCommand(editor.text);
        if (command.isEmpty() || command.first().isEmpty()) {
            f.Lbl[2].setText(QStringLiteral("None EditorPath"));
            f.Lbl[2].setColour(f.Lbl2Clr);
            return;
        }
        // Whatever stopped editorFile has been shown or chosen by the user there, so an empty name
        // returns without another message.
        const QString file = editorFile(wb);
        if (file.isEmpty())
            return;
        const QString program = command.takeFirst();
        // The file is a list element of its own, so blanks in its path do not break it into
        // several arguments.
        command << file;
        QString error;
        if (!controlDesktop(wb).startProgram(program, command, styleOf(editor.FlFrmSz), &error))
            reportFailure(wb, QStringLiteral("EDIT_Click"), rt::FileNotFound, error);
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("EDIT_Click"));
    }
}
