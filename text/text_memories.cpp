// Text memories: copies between the memories, the boxes and the clipboard, and their files.
#include "text/text_memories.h"
#include "core/errors.h"
#include "core/file_names.h"
#include "core/menu_guard.h"
#include "core/number_text.h"
#include "core/text_file.h"
#include "core/workbench.h"
#include "core/cursor_display.h"
#include "search/search_state.h"
#include "text/data_text_box.h"
#include "text/paged_text.h"
#include "ui/text_box.h"

namespace {
// Moves text between numbered memory slots, the program box, the data text box, the clipboard and
// files. A slot is spread over three parallel arrays, TxtM for the text, TxtMF for its name and
// TxtMFmt for its file format, so code that replaces a text sets all three under the same index,
// while appending changes the text alone. The copying, showing and file procedures do their work
// inside guarded, which turns an exception into a report. The two file procedures also return a
// FileOutcome, so the caller knows whether a message is still owed.
QString N(int n) { return QString::number(n); }

QString clipboardText(Workbench& wb) {
    // Text from other programs has LF line ends; memories hold CR LF.
    return wb.svc.clipboard ? toCrLf(wb.svc.clipboard->text()) : QString();
}

// Runs a memory procedure with its failure handler: anything thrown becomes an "OnEr" (or
// "Out of memory") report under the procedure's name.
template <class F>
void guarded(Workbench& wb, const QString& procedure, F&& body) {
    // Nothing thrown by the body gets past this point, so statements placed after a guarded call
    // still run. A return inside the body leaves only the lambda, not the procedure around it.
    try {
        body();
    } catch (...) {
        reportCurrentException(wb, procedure);
    }
}

// The size is tested before the text is touched, so a refused append leaves the memory as it was.
// A total of exactly kMaxText is still accepted. The failure is thrown, so callers must run inside
// guarded.
void append(QString& to, const QString& text) {
    if (to.size() + text.size() > kMaxText)
        throwFailure(rt::OutOfMemory);
    to += text;
}
}  // namespace

QString fallbackNote(bool utf8Fallback) { return utf8Fallback ? QStringLiteral("  (UTF-8)") : QString(); }

void MRcTxt(Workbench& wb, int n) {
    guarded(wb, QStringLiteral("MRcTxt"), [&] {
        Module& m = wb.m;
        FMain& f = wb.f;
        Txt32KRcCrsr(wb);
        // A StopSw set after Txt32KRcCrsr abandons the recording before the slot changes.
        if (m.StopSw)
            return;
        m.TxtM[n] = f.T32All;
        // A program text without a file name gets a made-up one: slot 2 becomes "Tmp2.TXT" with
        // the default format. The name has no folder, which the save dialog later uses to tell it
        // from a real path.
        if (f.TFXFNm.isEmpty()) {
            m.TxtMF[n] = QStringLiteral("Tmp") + N(n) + QStringLiteral(".TXT");
            m.TxtMFmt[n] = TextFormat{};
        } else {
            m.TxtMF[n] = f.TFXFNm;
            m.TxtMFmt[n] = f.TFXFmt;
        }
        f.Lbl[2].setText(QStringLiteral("TxtM") + N(n) + QStringLiteral(" = ") + m.TxtMF[n]);
    });
}

void MCpyDtTxt(Workbench& wb, int n) {
    guarded(wb, QStringLiteral("MCpyDtTxt"), [&] {
        wb.m.TxtM[n] = dataText(wb);
        wb.m.TxtMF[n] = QStringLiteral("DtTxtBxCpy.TXT");
        wb.m.TxtMFmt[n] = TextFormat{};
        wb.f.Lbl[2].setText(QStringLiteral("[DtTxtBx]  TxtM") + N(n) + QStringLiteral("  Copy"));
    });
}

void MAddDtTxt(Workbench& wb, int n) {
    guarded(wb, QStringLiteral("MAddDtTxt"), [&] {
        // The slot keeps its name and format, even if it was empty before. When append throws, the
        // status line below is not reached.
        append(wb.m.TxtM[n], dataText(wb));
        wb.f.Lbl[2].setText(QStringLiteral("[DtTxtBx]  TxtM") + N(n) + QStringLiteral("  Add"));
    });
}

void MCpyClpb(Workbench& wb, int n) {
    guarded(wb, QStringLiteral("MCpyClpb"), [&] {
        // Without a clipboard service the text is empty, so the slot is emptied rather than left
        // alone.
        wb.m.TxtM[n] = clipboardText(wb);
        wb.m.TxtMF[n] = QStringLiteral("ClpbrdCpy.TXT");
        wb.m.TxtMFmt[n] = TextFormat{};
        wb.f.Lbl[2].setText(QStringLiteral("[Clipboard]  TxtM") + N(n) + QStringLiteral(" Copy"));
    });
}

void MAddClpb(Workbench& wb, int n) {
    guarded(wb, QStringLiteral("MAddClpb"), [&] {
        append(wb.m.TxtM[n], clipboardText(wb));
        wb.f.Lbl[2].setText(QStringLiteral("[Clipboard]  TxtM") + N(n) + QStringLiteral(" Add"));
    });
}

void ClpbCpyM(Workbench& wb, int n) {
    guarded(wb, QStringLiteral("ClpbCpyM"), [&] {
        if (wb.svc.clipboard)
            wb.svc.clipboard->setText(wb.m.TxtM[n]);
        wb.f.Lbl[2].setText(QStringLiteral("[TxtM") + N(n) + QStringLiteral("]    Clipboard Copy"));
    });
}

void TxtM0Cpy(Workbench& wb, int n) {
    guarded(wb, QStringLiteral("TxtM0Cpy"), [&] {
        Module& m = wb.m;
        // An empty TxtM0 is refused, so it cannot wipe the target slot. Use clearTextMemory to
        // empty a slot.
        if (m.TxtM[0].isEmpty()) {
            wb.f.Lbl[2].setText(QStringLiteral("TxtM0  None Data"));
            return;
        }
        m.TxtM[n] = m.TxtM[0];
        m.TxtMF[n] = m.TxtMF[0];
        m.TxtMFmt[n] = m.TxtMFmt[0];
        wb.f.Lbl[2].setText(QStringLiteral("TxtM") + N(n) + QStringLiteral(" = TxtM0"));
    });
}

void MShwTxt(Workbench& wb, int n) {
    if (!menuGuardPasses(wb, MenuGuard::Run))
        return;
    StrtINI(wb);
    guarded(wb, QStringLiteral("MShwTxt"), [&] {
        Module& m = wb.m;
        FMain& f = wb.f;
        // If the box does not take the text, the program's name, format and type stay those of the
        // text before.
        if (!setWholeProgramText(wb, m.TxtM[n]))
            return;
        f.TFXFNm = m.TxtMF[n];
        f.TFXFmt = m.TxtMFmt[n];
        // The type is worked out from TFXFNm, so the name has to be assigned first.
        f.FlTyp = FlExtTyp(f.TFXFNm);
        resetSearchCounts(wb);
        f.Lbl[2].setText(f.TFXFNm + QStringLiteral("  ( TxtM") + N(n) + QStringLiteral(" )"));
        f.TFX->setSelStart(0);
        f.TFX->setModified(false);
        f.TFX->setEdited(false);   // the text is kept in its memory: nothing unsaved
        updateCursorDisplay(wb);
        f.TFX->setFocus();
    });
    // Placed after guarded so that BsySw is cleared on success, on the early return and after a
    // reported exception alike.
    wb.m.BsySw = 0;
}

void MShwDTxt(Workbench& wb, int n) {
    guarded(wb, QStringLiteral("MShwDTxt"), [&] {
        Module& m = wb.m;
        FMain& f = wb.f;
        f.DtFNm = m.TxtMF[n];
        f.DtFmt = m.TxtMFmt[n];
        f.Lbl[4].setText(f.DtFNm + QStringLiteral(" (DtTxtBx)"));
        DTxt32Rc(wb, m.TxtM[n]);
        f.BxTxD->setVisible(true);
        f.Lbl[2].setText(QStringLiteral("[TxtM") + N(n) + QStringLiteral("]  DtTxtBx  Copy"));
    });
}

// Clears text, name and format together, so a later save cannot propose the old name or write in
// the old format. It sets no status line; clearTextMemories does that once for the four slots.
void clearTextMemory(Workbench& wb, int n) {
    wb.m.TxtM[n].clear();
    wb.m.TxtMF[n].clear();
    wb.m.TxtMFmt[n] = TextFormat{};
}

void clearTextMemories(Workbench& wb) {
    for (int n = 0; n < 4; ++n)
        clearTextMemory(wb, n);
    wb.f.Lbl[2].setText(QStringLiteral("TextMemory (TxtM0 ~ 3)  Clear"));
}

FileOutcome reportUnreadText(Workbench& wb, const TextFileContent& read, const QString& procedure) {
    switch (read.status) {
    case TextRead::Read:
        return FileOutcome::Done;
    // A missing file is handed back without a report, because the caller shows its own status for
    // it.
    case TextRead::NoFile:
        return FileOutcome::NoFile;
    case TextRead::NotText:
        reportFailure(wb, procedure, rt::PastEndOfFile);
        return FileOutcome::Reported;
    case TextRead::TooLarge:
        reportFailure(wb, procedure, rt::OutOfMemory);
        return FileOutcome::Reported;
    }
    return FileOutcome::Reported;
}

FileOutcome TxtFMOpnTr(Workbench& wb, int n, const QString& path) {
    // Starts as Reported because guarded reports an exception itself; if the body throws, the
    // caller sees Reported and does not show a second message.
    FileOutcome out = FileOutcome::Reported;
    guarded(wb, QStringLiteral("TxtFMOpn"), [&] {
        // Read into a local first: a failed read leaves the memory, its name and folder as they were.
        TextFileContent read = readTextFile(path);
        out = reportUnreadText(wb, read, QStringLiteral("TxtFMOpn"));
        if (out != FileOutcome::Done)
            return;
        Module& m = wb.m;
        FMain& f = wb.f;
        // Only the text and format are moved out of read. Its size is a separate member and is
        // still valid for the status line below.
        m.TxtM[n] = std::move(read.text);
        m.TxtMF[n] = path;
        m.TxtMFmt[n] = std::move(read.format);
        const QString dir = FlPthSprt(path).dir;
        // A path without a folder part must not blank the remembered folder, where the next open
        // dialog starts.
        if (!dir.isEmpty())
            f.dirs.TxtMFDr = dir;
        f.Lbl[2].setText(intText(read.size) + QStringLiteral("[B]"));
        f.Lbl[4].setText(path + QStringLiteral(" (TxtM") + N(n) + QStringLiteral(")"));
    });
    return out;
}

FileOutcome TxtFMSvTr(Workbench& wb, int n, const QString& path) {
    FileOutcome out = FileOutcome::Reported;
    guarded(wb, QStringLiteral("TxtFMSv"), [&] {
        Module& m = wb.m;
        FMain& f = wb.f;
        // Written in the format the memory's text came in (new texts: UTF-8, CR LF).
        TextFileWritten w = writeTextFile(path, m.TxtM[n], m.TxtMFmt[n]);
        // On a failed write the slot keeps its former name and format, and no message is shown
        // here; NotWritten leaves that to the caller.
        if (!w.ok) {
            out = FileOutcome::NotWritten;
            return;
        }
        m.TxtMF[n] = path;
        // The writer's format replaces the slot's before the status is built, because fallbackNote
        // below reads utf8Fallback from the slot. A later save then starts from the format
        // actually written.
        m.TxtMFmt[n] = std::move(w.format);
        const QString dir = FlPthSprt(path).dir;
        if (!dir.isEmpty())
            f.dirs.TxtMFDr = dir;
        f.Lbl[2].setText(QStringLiteral("[TxtM") + N(n) + QStringLiteral("] ") + path + QStringLiteral(" Save") +
                         fallbackNote(m.TxtMFmt[n].utf8Fallback));
        out = FileOutcome::Done;
    });
    return out;
}
