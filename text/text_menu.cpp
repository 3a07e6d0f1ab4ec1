// Menu commands of the text workspace: file dialogs and number prompts around the procedures.
#include "text/text_menu.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/prompt_box.h"
#include "core/workbench.h"
#include "text/binary_memories.h"
#include "text/text_files.h"
#include "text/text_memories.h"
#include <QDir>
#include <algorithm>
#include <cmath>

namespace {
// Connects menu commands to the text and binary memory procedures. The file commands ask for a
// path, stop if the dialog was cancelled, run the procedure and show a message only for the
// outcome that the procedure left to them. The display commands work in two stages: they register
// the prompt handlers and open a prompt, and the handler later turns the typed text into a slot
// number and shows that memory. Dialogs come from wb.svc.dialogs, and without that service the
// file commands end quietly.
QString N(int n) { return QString::number(n); }

// The dialog's start: the file's own folder when its name has one; a bare name ("Tmp1.TXT",
// "ClpbrdCpy.TXT") is no file yet and starts in the remembered folder.
QString startPath(const QString& name, const QString& rememberedDir, const QString& fallbackName,
                  const QString& fallbackDir) {
    // A slot with no name starts in fallbackDir, not in the remembered folder. The remembered
    // folder is used only for a bare name: "Tmp1.TXT" with "/work" remembered starts at
    // "/work/Tmp1.TXT".
    if (name.isEmpty())
        return QDir(fallbackDir).filePath(fallbackName);
    const PathParts p = FlPthSprt(name);
    if (!p.dir.isEmpty())
        return name;
    return QDir(rememberedDir.isEmpty() ? fallbackDir : rememberedDir).filePath(p.name);
}

// A cancelled dialog: the status emptied, StopSw = 32755, nothing else changes.
bool cancelled(Workbench& wb, const QString& chosen, int label) {
    if (!chosen.isEmpty())
        return false;
    wb.f.Lbl[size_t(label)].clear();
    wb.m.StopSw = rt::Cancelled;
    return true;
}

// The folder a new memory file is proposed in: DtBDr while the database window is in use,
// else the given one.
QString defaultFolder(const Workbench& wb, const QString& otherwise) {
    return wb.f.FDtBsEnbl == 1 ? wb.settings.cur.DtBDr : otherwise;
}

// The memory number typed into a prompt: its magnitude, rounded.
int promptNumber(const QString& text) {
    // Text that is not a number counts as 0, and the sign is dropped, so "-2.6" gives 3. The
    // magnitude is limited before the cast because a typed 5e12 would not fit an int. Callers
    // still have to limit the result to the slots that exist.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    const double a = ok ? std::fabs(v) : 0;
    return a > 1e6 ? 1000000 : int(std::nearbyint(a));
}
}  // namespace

void TxtFMOpn_Click(Workbench& wb, int n) {
    if (!wb.svc.dialogs)
        return;
    const QString path = wb.svc.dialogs->openFile(QStringLiteral("TextFile MemoryRecord"), wb.f.dirs.TxtMFDr,
                                                  dialogFilter(DialogFilter::TxtIC));
    if (cancelled(wb, path, 2))
        return;
    // NoFile is the one outcome without a message so far: a successful read has set the status,
    // and other failures were already reported.
    if (TxtFMOpnTr(wb, n, path) == FileOutcome::NoFile)
        wb.f.Lbl[2].setText(QStringLiteral("None File"));
}

void TxtFMSv_Click(Workbench& wb, int n) {
    Module& m = wb.m;
    // An empty memory is turned away before the dialog opens, so an existing file cannot be
    // overwritten with nothing from here.
    if (m.TxtM[n].isEmpty()) {
        wb.f.Lbl[2].setText(QStringLiteral("TxtM") + N(n) + QStringLiteral(" None Character"));
        return;
    }
    if (!wb.svc.dialogs)
        return;
    // A slot 2 without a name is proposed as "TxtM2.TXT" in the program folder, or in DtBDr when
    // FDtBsEnbl is 1.
    const QString start = startPath(m.TxtMF[n], wb.f.dirs.TxtMFDr, QStringLiteral("TxtM") + N(n) + QStringLiteral(".TXT"),
                                    defaultFolder(wb, wb.settings.cur.PrgDr));
    const QString path =
        wb.svc.dialogs->saveFile(QStringLiteral("TextMemory  Save"), start, dialogFilter(DialogFilter::All));
    if (cancelled(wb, path, 2))
        return;
    // The procedure reports exceptions itself but not a refused write, so only NotWritten is
    // reported here.
    if (TxtFMSvTr(wb, n, path) == FileOutcome::NotWritten)
        reportFailure(wb, QStringLiteral("TxtFMSv"), rt::PathFileAccess);
}

void BnryFOpn_Click(Workbench& wb, int n) {
    if (!wb.svc.dialogs)
        return;
    const QString path = wb.svc.dialogs->openFile(QStringLiteral("BinaryFile MemoryRecord"), wb.f.dirs.BnryMFDr,
                                                  dialogFilter(DialogFilter::All));
    // Cancelling empties Lbl[4] here, whereas the text commands empty Lbl[2].
    if (cancelled(wb, path, 4))
        return;
    if (BnryFOpnTr(wb, n, path) == FileOutcome::NoFile)
        wb.f.Lbl[2].setText(QStringLiteral("None File"));
}

void BnryFSv_Click(Workbench& wb, int n) {
    const auto& b = wb.m.BnryM[size_t(n)];
    // The stored length decides whether there is data to save.
    if (b.BnryMLn == 0) {
        wb.f.Lbl[2].setText(QStringLiteral("BnryM") + N(n) + QStringLiteral(" None Data"));
        return;
    }
    if (!wb.svc.dialogs)
        return;
    const QString start = startPath(b.BnryMF, wb.f.dirs.BnryMFDr, QStringLiteral("BnryM") + N(n) + QStringLiteral(".Bnr"),
                                    defaultFolder(wb, wb.settings.cur.DtFDr));
    const QString path =
        wb.svc.dialogs->saveFile(QStringLiteral("BinaryMemory  Save"), start, dialogFilter(DialogFilter::All));
    if (cancelled(wb, path, 4))
        return;
    if (BnryFSvTr(wb, n, path) == FileOutcome::NotWritten)
        reportFailure(wb, QStringLiteral("BnryFSv"), rt::PathFileAccess);
}

void MTxtShw_Click(Workbench& wb) {
    // The modes are registered before the prompt opens, so the name "MTxtShw" has a handler when
    // the number is entered.
    registerTextPrompts(wb);
    openPrompt(wb, QStringLiteral("MTxtShw"), QStringLiteral("0"),
               QStringLiteral("TxtM Data   TxtBox Display  ( OFF  -->  EscKey )"), 585, PromptPlace::PictureTop);
}

void MDTxtShw_Click(Workbench& wb) {
    registerTextPrompts(wb);
    openPrompt(wb, QStringLiteral("MDTxtShw"), QStringLiteral("0"),
               QStringLiteral("TxtM Data    DtTxtBox Display  ( OFF -->  EscKey )"), 585, PromptPlace::PictureTop);
}

void BnryMShw_Click(Workbench& wb, int outside) {
    // The handler receives only the workbench and the typed text, so the inside or outside choice
    // has to be stored in BnryOtSw before the prompt opens.
    wb.f.BnryOtSw = int16_t(outside);
    registerTextPrompts(wb);
    openPrompt(wb, QStringLiteral("BnryMShw"), QStringLiteral("0"),
               outside ? QStringLiteral("BnryM Data  OuterDisplay  ( OFF -->  EscKey )")
                       : QStringLiteral("BnryM Dataを内部Display  ( OFF -->  EscKey )"),
               585, PromptPlace::AboveLbl1);
}

void registerTextPrompts(Workbench& wb) {
    PromptBox& p = wb.f.TInput;
    // The program text is about to be replaced, so mayReplaceProgramText is asked first, and a
    // refusal shows nothing. Numbers above 3 are taken as 3: typing 7 shows TxtM3.
    p.registerMode(QStringLiteral("MTxtShw"), PromptMode{QString(), [](Workbench& w, const QString& text) {
                                                             if (mayReplaceProgramText(w))
                                                                 MShwTxt(w, std::min(promptNumber(text), 3));
                                                         }, nullptr});
    // The data box is filled without the question asked for the program box.
    p.registerMode(QStringLiteral("MDTxtShw"), PromptMode{QString(), [](Workbench& w, const QString& text) {
                                                              MShwDTxt(w, std::min(promptNumber(text), 3));
                                                          }, nullptr});
    p.registerMode(QStringLiteral("BnryMShw"), PromptMode{QString(), [](Workbench& w, const QString& text) {
                                                              // The raw number is tested before it is limited;
                                                              // after std::min a typed 4 would have become 3 and
                                                              // shown that memory. A 5 or more does show BnryM3.
                                                              const int k = promptNumber(text);
                                                              if (k == 4)
                                                                  return;   // the staging copy is not shown
                                                              BnryMmryShw(w, std::min(k, 3));
                                                          }, nullptr});
}
