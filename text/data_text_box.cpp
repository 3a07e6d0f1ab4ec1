// The data text store: one page in BxTxD, the rest kept in DtAft, so that appending never
// reorders or loses values however long the text grows; and the data text files.
#include "text/data_text_box.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/text_file.h"
#include "core/workbench.h"
#include "text/text_memories.h"
#include <algorithm>

// Keeps the data text in two pieces that always join in the same order, the page in BxTxD and then
// DtAft, and moves it to and from files. DTxt32Rc makes the split. While DtAft is empty, appended
// text goes into the box until it no longer fits, and that one append splits the whole again; from
// then on appends grow DtAft alone. Opening a file goes through DTxt32Rc, and saving joins both
// pieces first.
QString dataText(const Workbench& wb) {
    return wb.f.BxTxD->text() + wb.f.DtAft;
}

void DTxt32Rc(Workbench& wb, const QString& whole) {
    FMain& f = wb.f;
    const int txtEx = std::max(1, wb.settings.cur.TxtEx);
    if (whole.size() <= txtEx) {
        f.DtAft.clear();
        f.BxTxD->setText(whole);
        return;
    }
    // The last CR among the characters TxtEx down to TxtEx - 200 (1-based) cuts the page.
    qsizetype cut = -1;
    // With TxtEx 1000 the indexes 999 down to 799 are tried. The CR found is not part of the page:
    // it becomes the first character of DtAft, so joining the two pieces gives the text back
    // unchanged.
    for (qsizetype i = txtEx - 1; i >= std::max(0, txtEx - 201); --i) {
        if (whole.at(i) == u'\r') {
            cut = i;
            break;
        }
    }
    // Reading the character at cut is within range, because a text of at most TxtEx characters has
    // already returned above.
    if (cut < 0) {
        cut = txtEx;
        if (whole.at(cut - 1).isHighSurrogate() && whole.at(cut).isLowSurrogate())
            --cut;
    }
    f.BxTxD->setText(whole.left(cut));
    f.DtAft = whole.mid(cut);
}

void appendDataLine(Workbench& wb, const QString& value) {
    FMain& f = wb.f;
    // Both pieces must be empty for the line end to be left out. Appending "b" to "a" passes CR LF
    // "b" on, and an empty value behind existing text still adds its CR LF.
    const bool empty = f.DtAft.isEmpty() && f.BxTxD->length() == 0;
    const QString line = empty ? value : QStringLiteral("\r\n") + value;
    appendDataText(wb, line);
}

void appendDataText(Workbench& wb, const QString& text) {
    FMain& f = wb.f;
    if (text.isEmpty())
        return;
    if (!f.DtAft.isEmpty()) {
        // The box is full: the rest grows behind it.
        if (f.DtAft.size() + text.size() > kMaxText)
            throwFailure(rt::OutOfMemory);
        f.DtAft += text;
        return;
    }
    const int length = f.BxTxD->length();
    // With TxtEx 1000 and 990 characters in the box, 10 more are inserted here, while 11 more go
    // to the split below. The caret is set to the end first, since setSelText writes at the
    // selection.
    if (length + text.size() <= std::max(1, wb.settings.cur.TxtEx)) {
        f.BxTxD->setSelStart(length);
        f.BxTxD->setSelText(text);
        return;
    }
    DTxt32Rc(wb, dataText(wb) + text);
}

void clearDataText(Workbench& wb) {
    FMain& f = wb.f;
    f.BxTxD->setText(QString());
    f.DtAft.clear();
    f.DtFNm.clear();
    // The format goes with the file name, so a later save does not carry over the format of the
    // file opened before.
    f.DtFmt = TextFormat{};
    if (!f.BxTxD->isVisible())
        f.Lbl[2].setText(QStringLiteral("DtTxtBx Clear"));
}

FileOutcome TxtFOpnD(Workbench& wb, const QString& path) {
    FileOutcome out = FileOutcome::Reported;
    try {
        TextFileContent read = readTextFile(path);
        // An outcome other than Done returns before the assignments below, so the name, format and
        // text already held are not replaced.
        out = reportUnreadText(wb, read, QStringLiteral("TxtFOpnD"));
        if (out != FileOutcome::Done)
            return out;
        FMain& f = wb.f;
        f.DtFNm = path;
        f.DtFmt = std::move(read.format);
        f.Lbl[2].setText(intText(read.size) + QStringLiteral("[B]"));
        f.Lbl[4].setText(path + QStringLiteral(" (DtTxtBx)"));
        DTxt32Rc(wb, read.text);
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("TxtFOpnD"));
        out = FileOutcome::Reported;
    }
    return out;
}

FileOutcome TxtFSvD(Workbench& wb, const QString& path) {
    try {
        FMain& f = wb.f;
        TextFileWritten w = writeTextFile(path, dataText(wb), f.DtFmt);
        if (!w.ok)
            return FileOutcome::NotWritten;
        f.DtFNm = path;
        // The format is taken back from the write, and the fallback note in the label is built
        // from that result rather than from the format passed in.
        f.DtFmt = std::move(w.format);
        f.Lbl[2].setText(QStringLiteral("[DtTxtBx] ") + path + QStringLiteral(" Save") +
                         fallbackNote(f.DtFmt.utf8Fallback));
        return FileOutcome::Done;
    } catch (...) {
        reportCurrentException(wb, QStringLiteral("TxtFSvD"));
        return FileOutcome::Reported;
    }
}
