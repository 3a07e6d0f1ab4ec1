// Opening and saving the program box's files through the common text-file reader and writer,
// with the dialogs of F5, F6 and F7 and the question before a text with edits is replaced.
#include "text/text_files.h"
#include "core/cursor_display.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/text_file.h"
#include "core/workbench.h"
#include "search/search_state.h"
#include "text/paged_text.h"
#include "text/program_file.h"
#include "text/recent_files.h"
#include "text/text_box_commands.h"
#include "text/text_memories.h"
#include <QDir>
#include <QFileInfo>

namespace {
// The limit is inclusive. A longer text still opens, but TxtM0 keeps what it held before.
constexpr qsizetype kTxtM0Limit = 1000000;

// A name of another command's work text ("Clpbrd.TXT", "FilePathList.TXT") is no file.
bool isFile(const QString& name) { return !name.isEmpty() && !QFileInfo(name).isRelative(); }

// The folder is replaced only when the path has one; the name is stored either way.
void rememberFolder(Workbench& wb, const QString& path) {
    const PathParts parts = FlPthSprt(path);
    if (!parts.dir.isEmpty())
        wb.f.dirs.TxtBoxFDr = parts.dir;
    wb.f.editor.TxBxFNm = parts.name;
}

// A cancelled dialog: Lbl2 emptied, StopSw = 32755, nothing else changes.
void dialogCancelled(Workbench& wb) {
    wb.f.Lbl[2].clear();
    wb.m.StopSw = rt::Cancelled;
}

// The open dialog of F5 and F7: from `dir`, remembering the folder and name of the file opened.
void openByDialog(Workbench& wb, const QString& title, QString& dir, QString& name) {
    // `dir` and `name` refer to the caller's own remembered fields, so assigning them below is
    // what remembers the choice. This happens only after TxtFOpnTr succeeds: a cancelled dialog,
    // an unreadable file or a refused replacement leaves both as they were.
    if (!wb.svc.dialogs)
        return;
    const QString path = wb.svc.dialogs->openFile(title, dir, dialogFilter(DialogFilter::TxtIC));
    if (path.isEmpty()) {
        dialogCancelled(wb);
        return;
    }
    if (TxtFOpnTr(wb, path)) {
        const PathParts parts = FlPthSprt(QFileInfo(path).absoluteFilePath());
        dir = parts.dir;
        name = parts.name;
    }
}
}  // namespace

bool mayReplaceProgramText(Workbench& wb) {
    if (!programBoxUnsaved(wb))
        return true;
    // With no way to ask, the answer is no, so that edits are not dropped silently.
    if (!wb.svc.dialogs)
        return false;
    const IDialogs::Answer a = wb.svc.dialogs->message(
        QStringLiteral("TovexE"), QStringLiteral("The text box holds unsaved changes.\nSave them first?"),
        IDialogs::Buttons::SaveDiscardCancel);
    // No means discard, so the command may go on without saving. Yes means save, and any other
    // answer counts as Cancel.
    if (a == IDialogs::Answer::No)
        return true;
    if (a != IDialogs::Answer::Yes)
        return false;
    // A save that was itself cancelled or failed also stops the command, because the edits are
    // still only in the box.
    return saveProgramFile(wb) == SaveOutcome::Saved;
}

void showOpenedText(Workbench& wb, const QString& path, TextFileContent&& read) {
    FMain& f = wb.f;
    Module& m = wb.m;
    const QString full = QFileInfo(path).absoluteFilePath();
    const qsizetype length = read.text.size();
    // TxtM0 takes copies of the text and format here, before read.format is moved into TFXFmt
    // further down. Moving these lines below that point would store an emptied format.
    if (length <= kTxtM0Limit) {
        m.TxtM[0] = read.text;
        m.TxtMF[0] = full;
        m.TxtMFmt[0] = read.format;
    }
    SrchLblShwOFF(wb);
    setWholeProgramText(wb, read.text);
    // When the text could not be shown, the file name, folders and recent list still belong to the
    // old text and must stay so.
    if (m.StopSw)
        return;
    f.TFXFNm = full;
    f.TFXFmt = std::move(read.format);
    f.editor.LstFlPth = full;
    f.FlTyp = FlExtTyp(full);
    rememberFolder(wb, full);
    // The absolute path lets AddMenu recognise a file that was opened once by a relative and once
    // by a full path.
    AddMenu(wb, full, QStringLiteral("T"));
    resetSearchCounts(wb);
    f.Lbl[1].clear();
    f.Lbl[2].setText(full);
    f.Lbl[2].setColour(f.LblClr);
    if (f.editor.InsrtKy)
        f.Lbl[5].setText(QStringLiteral("Ovrwrt"));
    // The marks are cleared once the new text is in place. programBoxUnsaved reads the edited mark
    // first, so a freshly opened file raises no question. The cursor display comes after the caret
    // has moved, to show its new position.
    f.TFX->setSelStart(0);
    f.TFX->setModified(false);
    f.TFX->setEdited(false);
    updateCursorDisplay(wb);
    f.TFX->setFocus();
}

bool TxtFOpnTr(Workbench& wb, const QString& path, bool ask) {
    FMain& f = wb.f;
    if (f.PgON != 0) {
        f.Lbl[2].setText(QStringLiteral("Program End Need"));
        return false;
    }
    try {
        if (wb.svc.window)
            wb.svc.window->setBusyCursor(true);
        // The file is read before the unsaved edits are asked about, so a missing or unreadable
        // file is reported without the user having to decide on the edits. The busy cursor is
        // switched off before a message or question can appear, and again in the catch, because
        // the read may throw.
        TextFileContent read = readTextFile(path);
        if (wb.svc.window)
            wb.svc.window->setBusyCursor(false);
        const FileOutcome o = reportUnreadText(wb, read, QStringLiteral("TxtFOpn"));
        if (o == FileOutcome::NoFile)
            f.Lbl[2].setText(QStringLiteral("None File"));
        if (o != FileOutcome::Done)
            return false;
        if (ask && !mayReplaceProgramText(wb))
            return false;
        showOpenedText(wb, path, std::move(read));
        // showOpenedText returns nothing, so StopSw tells whether the text was really shown.
        return wb.m.StopSw == 0;
    } catch (...) {
        if (wb.svc.window)
            wb.svc.window->setBusyCursor(false);
        reportCurrentException(wb, QStringLiteral("TxtFOpnTr"));
        return false;
    }
}

TextSave TxtFSvTr(Workbench& wb, const QString& path) {
    FMain& f = wb.f;
    try {
        // This rebuilds the text from the edited page first, so the file gets the hidden pages as
        // well as the latest edits.
        const QString whole = wholeProgramText(wb);
        // The confirmation needs a dialog service; without one an empty text is written at once.
        if (whole.isEmpty() && wb.svc.dialogs &&
            wb.svc.dialogs->message(QStringLiteral(" "), QStringLiteral("TextBox   None Data  --> Save "),
                                    IDialogs::Buttons::OkCancel) != IDialogs::Answer::Ok)
            return TextSave::Cancelled;
        // The form comes from the file the box holds, not from the target path: a text read from
        // one file and saved under another name keeps its encoding and line ends.
        TextFormat format = f.TFXFmt;
        if (!isFile(f.TFXFNm)) {
            format = TextFormat{};   // a new file: UTF-8 with the line ends of this system
            format.lineEnds = LineEnds::Lf;
        }
        const TextFileWritten w = writeTextFile(path, whole, format);
        // Name, format and marks change only after a successful write, so after a failure the box
        // still counts as edited and keeps its old file.
        if (!w.ok) {
            reportFailure(wb, QStringLiteral("TxtFSv"), rt::PathFileAccess, w.error);
            return TextSave::Failed;
        }
        const QString full = QFileInfo(path).absoluteFilePath();
        f.TFXFNm = full;
        // The format actually written is kept, which can differ from the one asked for when the
        // text fell back to UTF-8. The next save then starts from the file's real form.
        f.TFXFmt = w.format;
        f.Lbl[2].setText(QStringLiteral("Save ") + full + fallbackNote(w.format.utf8Fallback));
        f.TFX->setModified(false);
        f.TFX->setEdited(false);
        updateCursorDisplay(wb);
        rememberFolder(wb, full);
        return TextSave::Saved;
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("TxtFSv"));
        return TextSave::Failed;
    }
}

// F5 and F7 share openByDialog and differ only in the title and in the folder and name they
// remember, so each returns to its own last folder.
void TxtFOpnTx_Click(Workbench& wb) {
    openByDialog(wb, QStringLiteral("TextFile Display [TxFDr]"), wb.f.dirs.TxFOpnDr, wb.f.dirs.TxFOpnNm);
}

void TxtFOpnPg_Click(Workbench& wb) {
    openByDialog(wb, QStringLiteral("TextFile Display [PrgDr]"), wb.f.dirs.PgFOpnDr, wb.f.dirs.PgFOpnNm);
}

void TxtFSv_Click(Workbench& wb) {
    if (!wb.svc.dialogs)
        return;
    FMain& f = wb.f;
    // From the box's file when it has one, else from its folder with no name.
    const QString start = isFile(f.TFXFNm) ? f.TFXFNm : f.dirs.TxtBoxFDr;
    const QString path = wb.svc.dialogs->saveFile(QStringLiteral("Text Save"), start, dialogFilter(DialogFilter::All));
    if (path.isEmpty()) {
        dialogCancelled(wb);
        return;
    }
    TxtFSvTr(wb, path);
}

void TxtFSvOvrwrt_Click(Workbench& wb) {
    FMain& f = wb.f;
    if (f.TFXFNm.isEmpty()) {
        reportError(wb, QStringLiteral("TxtFSvOvrwrt_Click"), QStringLiteral("None FileName"));
        return;
    }
    // A work name of another command is not written to; the save dialog asks for a real place
    // instead.
    if (!isFile(f.TFXFNm)) {
        TxtFSv_Click(wb);
        return;
    }
    f.Lbl[2].setText(f.TFXFNm);
    TxtFSvTr(wb, f.TFXFNm);
}

// The question belongs to this menu form. TxtBxClr itself clears without asking, so a caller that
// must protect edits has to come through here.
void TxtBxClr_Click(Workbench& wb) {
    if (mayReplaceProgramText(wb))
        TxtBxClr(wb);
}

void ClpbTxtBxCpy_Click(Workbench& wb) {
    if (mayReplaceProgramText(wb))
        ClpbTxtBxCpy(wb);
}
