// Opening and saving the file of the program box through the common text-file reader and
// writer (core/text_file.h), which keep a file's form and never replace what is no file.
#include "text/program_file.h"
#include "core/text_file.h"
#include "core/workbench.h"
#include "text/paged_text.h"
#include "text/text_files.h"
#include "text/text_memories.h"
#include <QDir>
#include <QFileInfo>

namespace {
const QString kTitle = QStringLiteral("Program  Save");
}  // namespace

bool openProgramFile(Workbench& wb, const QString& path) { return TxtFOpnTr(wb, path, false); }

bool programBoxUnsaved(Workbench& wb) {
    FMain& f = wb.f;
    if (!f.TFX->isEdited())
        return false;
    // Edits that came back to the text of the file (or to an empty box without one) lose nothing.
    return wholeProgramText(wb) != (f.TFXFNm.isEmpty() ? QString() : f.TFXFmt.text);
}

SaveOutcome saveProgramFile(Workbench& wb) {
    FMain& f = wb.f;
    QString path = f.TFXFNm;
    TextFormat format = f.TFXFmt;
    // Only a file the user opened or named is written back: a work name of another command
    // (a relative name) is never a place to write.
    if (path.isEmpty() || QFileInfo(path).isRelative()) {
        if (!wb.svc.dialogs)
            return SaveOutcome::Cancelled;
        path = wb.svc.dialogs->saveFile(kTitle, QDir::homePath(), QStringLiteral("Text (*.txt *.qmx);;All files (*)"));
        if (path.isEmpty())
            return SaveOutcome::Cancelled;
        format = TextFormat{};   // a new file: UTF-8
        format.lineEnds = LineEnds::Lf;
    }
    const QString whole = wholeProgramText(wb);
    const TextFileWritten written = writeTextFile(path, whole, format);
    if (!written.ok) {
        if (wb.svc.dialogs)
            wb.svc.dialogs->message(kTitle, QStringLiteral("The program was not saved to ") + path +
                                                QStringLiteral(":\n") + written.error, IDialogs::Buttons::Ok);
        return SaveOutcome::Failed;
    }
    f.TFXFNm = QFileInfo(path).absoluteFilePath();
    f.TFXFmt = written.format;
    f.TFX->setEdited(false);
    if (written.format.utf8Fallback)
        f.Lbl[2].setText(QStringLiteral("Saved as UTF-8 (the file's encoding lacks a character):  ") + path);
    return SaveOutcome::Saved;
}
