// The print window's procedures: window life, the job buttons and Send End's targets.
#include "print/print_commands.h"
#include "core/errors.h"
#include "core/frame_size.h"
#include "core/leading_number.h"
#include "core/menu_guard.h"
#include "core/row_fonts.h"
#include "core/settings_apply.h"
#include "core/workbench.h"
#include "graph/pictures_added.h"
#include "graph/pictures_memory.h"
#include "print/fprnt.h"
#include "print/pdf_target.h"
#include "print/print_preview.h"
#include "print/print_target.h"
#include "print/printer_queues.h"
#include "print/text_pages.h"
#include "text/paged_text.h"
#include <QFileInfo>
#include <QFontInfo>
#include <QRawFont>
#include <exception>
#include <optional>

namespace {

// Carries out the print window's clicks and keys on the shared FPrnt state. Opening the window
// loads the settings, starting a job reads the boxes through PprSzTr and begins a recording in
// p.job, and the item buttons add text, rows or a picture to it. BPrntEnd then picks a queue or a
// PDF file and replays the recording there. PrntPrvwSw decides which of these steps is accepted,
// so it has to change together with the enabled controls. Start, the item buttons and End run
// inside guarded, which turns a thrown error into a cancelled job.
void changed(FPrnt& p) { emit p.changed(); }

QString namePart(const QString& path) { return path.isEmpty() ? QString() : QFileInfo(path).fileName(); }

// A position box: empty means "not given"; anything else is read as a number.
std::optional<double> boxValue(const QString& text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return leadingNumber(text);
}

// The low byte is red: 0x0000FF gives pure red.
QColor fromBgr(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

bool isPreview(const FPrnt& p) { return p.PrntPrvwSw >= 10; }
bool inJob(const FPrnt& p) { return p.PrntPrvwSw != 0; }
// Text, 1 Line and Picture: in a started printer job or a preview being drawn.
bool acceptsItems(const FPrnt& p) {
    // State 13 takes no items, and BPrntEnd ignores it as well.
    return (p.PrntPrvwSw >= 1 && p.PrntPrvwSw <= 3) || (p.PrntPrvwSw >= 10 && p.PrntPrvwSw <= 12);
}

// The controls of an idle window.
void idleControls(FPrnt& p) {
    p.startOn = p.previewOn = p.setupOn = true;
    p.textOn = p.pictureOn = p.lineOn = p.sendEndOn = false;
}

void jobControls(FPrnt& p) {
    p.startOn = p.previewOn = p.setupOn = false;
    p.textOn = p.pictureOn = p.lineOn = true;
    p.sendEndOn = true;
}

QFont textFont(const Workbench& wb) {
    const SettingValues& s = wb.settings.cur;
    return boxFont(s.TFnNm, s.TFnSz, s.TFnOt);
}

void fetchText(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    const ITextBox& box = *wb.f.TFX;
    p.PrTxt = FNameTxtPctr(box.selText(), wholeProgramText(wb), p.setup.PrnDv);
}

// Characters of the text that no installed font can show ("Character None Font").
QString missingCharacters(const QFont& font, const QString& text) {
    QRawFont raw = QRawFont::fromFont(font);
    int count = 0;
    char32_t first = 0;
    // The scan stops after 200000 units, so a very long text is checked only in its first part.
    const int limit = std::min<qsizetype>(text.size(), 200000);
    for (int i = 0; i < limit; ++i) {
        char32_t c = text[i].unicode();
        // Both halves of a surrogate pair are joined into one code point; a lone half is looked up
        // as it is.
        if (QChar::isHighSurrogate(c) && i + 1 < limit && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        // Control characters, line ends among them, are passed over. When the raw font is not
        // valid, the category test below decides alone.
        if (c < 0x20 || c == 0x7F || (raw.isValid() && raw.supportsCharacter(c)))
            continue;
        // Another installed font may still have it (Qt falls back per character); a private
        // or unassigned code point has none.
        if (QChar::category(c) == QChar::Other_PrivateUse || QChar::category(c) == QChar::Other_NotAssigned) {
            if (!count)
                first = c;
            ++count;
        }
    }
    if (!count)
        return {};
    return QStringLiteral("    Character None Font  %1  ( U+%2 )")
        .arg(count)
        .arg(QString::number(uint(first), 16).toUpper().rightJustified(4, u'0'));
}

// Cancels the recording and returns the window to idle before reporting. The preview is ended
// while PrntPrvwSw still holds its value, since isPreview reads it.
void failure(Workbench& wb, const QString& procedure, const char* what) {
    FPrnt& p = prntOf(wb);
    p.job.cancel();
    if (isPreview(p))
        PrntEndTr(wb);
    p.PrntPrvwSw = 0;
    idleControls(p);
    changed(p);
    reportFailure(wb, procedure, 0, QString::fromLocal8Bit(what));
}

// Runs a button's procedure; a thrown failure cancels the job and is reported as "OnEr".
template <typename F>
void guarded(Workbench& wb, const char* procedure, F&& body) {
    // The exception ends here and does not reach the caller. Something thrown that is not a
    // std::exception has no text to show, so a fixed one is reported.
    try {
        body();
    } catch (const std::exception& e) {
        failure(wb, QString::fromLatin1(procedure), e.what());
    } catch (...) {
        failure(wb, QString::fromLatin1(procedure), "Unknown failure");
    }
}

// Keeps a long command answering: the window runs between pages, and Cancel or
// Ctrl+Alt+End asked for meanwhile stops it at the next page.
struct BusyJob {
    // The destructor clears busy even when composing throws; otherwise the item buttons would go
    // on refusing clicks. cancelPending is left for BPrntTxt_Click to read afterwards.
    FPrnt& p;
    explicit BusyJob(FPrnt& prnt) : p(prnt) { p.busy = true; p.stopRequested = false; }
    ~BusyJob() { p.busy = false; }
};

// The yield comes first because it is what lets a click on Cancel arrive and set stopRequested.
bool keepGoing(Workbench& wb) {
    wb.yield();
    return !prntOf(wb).stopRequested;
}

// Where a finished job goes: a queue's name, or empty for a PDF file.
struct Destination {
    QString queue;
    bool pdf = true;
    QString error;
};

// An error leaves pdf at its initial true, so callers must test error before pdf.
Destination destination(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    Destination d;
    const QString want = p.setup.PrDst;
    if (want.compare(u"PDF", Qt::CaseInsensitive) == 0 || !p.queues)
        return d;
    const QStringList names = p.queues->names();
    if (want.isEmpty()) {
        d.queue = p.queues->defaultName();
        // With no name set the default queue is used, and a PDF when there is no default.
        d.pdf = d.queue.isEmpty();
        return d;
    }
    if (!names.contains(want)) {
        d.error = QStringLiteral("484Printer None Registration  ");
        return d;
    }
    d.queue = want;
    d.pdf = false;
    return d;
}

// Proposes a path for the save dialog: for a text notes.v2.txt with DtDrTr at /data it is
// /data/notes.v2.pdf. DtFDr serves when DtDrTr is empty, and "Print" when the text has no name.
QString pdfName(Workbench& wb) {
    QString base = QFileInfo(wb.f.TFXFNm).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("Print");
    QString dir = wb.f.dirs.DtDrTr;
    if (dir.isEmpty())
        dir = wb.settings.cur.DtFDr;
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    return dir + base + QStringLiteral(".pdf");
}

// Sends the recorded pages; false when nothing was sent (the recording is kept).
bool sendRecorded(Workbench& wb, QString& message) {
    // The early returns all come before sendEnd, so the recorded pages are untouched and Send End
    // can be tried again.
    FPrnt& p = prntOf(wb);
    const Destination d = destination(wb);
    if (!d.error.isEmpty()) {
        message = d.error;
        return false;
    }
    std::unique_ptr<PrintTarget> target;
    const QString title = namePart(wb.f.TFXFNm);
    if (d.pdf) {
        const QString path = wb.svc.dialogs
            ? wb.svc.dialogs->saveFile(QStringLiteral("Print  ( PDF File )"), pdfName(wb),
                                       QStringLiteral("PDF (*.pdf)"))
            : QString();
        if (path.isEmpty()) {
            message = QStringLiteral("PDF File  None Select    ( PrintData Keep )");
            return false;
        }
        target = std::make_unique<PdfTarget>(path, title);
    } else {
        QString error;
        target = p.queues->open(d.queue, p.setup, title, error);
        if (!target) {
            message = error.startsWith(u"380") ? QStringLiteral("380SetError  ")
                                               : QStringLiteral("Printer Error  ") + error;
            return false;
        }
    }
    message = p.job.sendEnd(*target);
    // Success is recognised by the message text alone, so this literal must stay equal to the one
    // PrintJob::sendEnd gives.
    return message == u"Send End";
}

// The flags and names are set before the signals, because a directly connected slot reads them
// while emit runs.
void showWindow(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    wb.f.FPrntVsbl = 1;
    p.Visible = true;
    refreshPictureNames(wb);
    emit p.visibilityRequested(true);
    changed(p);
}

}  // namespace

// Copies the setup as it stands, so the boxes must have been read into it and PrFName refreshed
// before; BPrntSt_Click does both first.
PrintContext printContext(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    PrintContext c;
    c.setup = p.setup;
    c.font = textFont(wb);
    c.textColour = fromBgr(wb.settings.cur.TFClr);
    c.fileName = slotFileName(wb.f.TFXFNm, p.PrFName);
    c.date = wb.svc.clock ? wb.svc.clock->now().date() : QDate::currentDate();
    return c;
}

// ---- the window's life ----

void FPrntLoad(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    p.setup = INIMainLoadPr(wb.settings.ini);
    // The boxes must be filled from the fresh setup before the closing PprSzTr, which reads them
    // back; left unfilled, they would overwrite the loaded values.
    p.boxes = setupBoxes(p.setup);
    p.TPctrX.clear();
    p.TPctrY.clear();
    p.LMssgPr.clear();
    p.LMvMssgKy.clear();
    p.LMvMssgInf.clear();
    p.LPctrDt = QStringLiteral("AddPctrBx");
    p.LDrvrSzNm = paperLabel(p.setup.PrntrPprSz);
    p.PrvwBkClr = 0xFFFFFF;
    p.PrntPrvwSw = 0;
    idleControls(p);
    p.loaded = true;
    p.INIPrLdSw = 1;
    refreshPictureNames(wb);
    PprSzTr(wb, true);
}

void PrntTrSt(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    if (p.Visible)
        return;
    runMenuCommand(wb, MenuGuard::Program, [](Workbench& w) {
        FPrnt& q = prntOf(w);
        try {
            q.LMssgPr.clear();
            FrmSz(w, w.settings.cur.WndSt, true);
            w.f.FPrntEnbl = 1;
            // loaded stays set until BPrntExit, so a window that was only hidden keeps its entries
            // and its job.
            if (!q.loaded)
                FPrntLoad(w);
            showWindow(w);
            w.f.LstFrm = QStringLiteral("FPrnt");
        } catch (...) {
            // The state is set back to idle before the exception is passed on to runMenuCommand,
            // so a failed opening leaves no half-started job.
            q.job.cancel();
            q.PrntPrvwSw = 0;
            idleControls(q);
            throw;
        }
    }, QStringLiteral("PrntTrSt"));
}

void PrntReShw(Workbench& wb) {
    // FPrntEnbl is set by PrntTrSt and cleared by BPrntExit, so a window that was left is not
    // brought back.
    if (wb.f.FPrntEnbl != 1 || !menuGuardPasses(wb, MenuGuard::Program))
        return;
    showWindow(wb);
}

void FPrntReShowKey(Workbench& wb) {
    wb.f.LstFrm = QStringLiteral("FPrnt");
    PrntReShw(wb);
}

void FPrntHide(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    p.Visible = false;
    // A hide made here must hold, so restoring the main window does not bring this one back.
    p.backWithMain = false;
    wb.f.FPrntVsbl = 0;
    // The page display is taken away, but PrntPrvwSw and the recording stay.
    if (p.PrntPrvwSw >= 10 && p.PrntPrvwSw <= 12)
        hidePreviewPage(wb);
    emit p.visibilityRequested(false);
    wb.f.TFX->setFocus();
}

// Remembers in backWithMain that minimising hid the window, so that only such a window returns
// with the main one. FPrntHide cannot serve here, as it clears that mark and moves the focus.
void FPrntFollowMain(Workbench& wb, bool minimised) {
    FPrnt& p = prntOf(wb);
    if (minimised) {
        if (!p.Visible)
            return;
        p.Visible = false;
        p.backWithMain = true;
        wb.f.FPrntVsbl = 0;
        emit p.visibilityRequested(false);
        changed(p);
        return;
    }
    if (!p.backWithMain)
        return;
    p.backWithMain = false;
    if (wb.f.FPrntEnbl == 1)
        showWindow(wb);
}

void FPrntActivate(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    if (wb.svc.window && wb.svc.window->isMinimised()) {
        FPrntFollowMain(wb, true);
        return;
    }
    // The boxes are read only once they were loaded, and not during a job, so that p.setup stays
    // as it was when the job started.
    if (p.INIPrLdSw == 1 && !inJob(p))
        PaperSet(p.setup, p.boxes);
    refreshPictureNames(wb);
    changed(p);
}

// Chooses the name that goes with the picture source in LPctrDt. For a main picture /pics/cat.bmp,
// "PctrBxFile" gives cat.bmp and "PctrBx" gives [ cat.bmp ]; any other source takes the added
// picture's name.
void refreshPictureNames(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    const FMain& f = wb.f;
    p.PrFNameTxBx = namePart(f.TFXFNm);
    p.PrFNamePcBx = namePart(f.PctrFName);
    p.PrFNameAdPcBx = namePart(f.AddPctrFName);
    if (p.LPctrDt == u"PctrBxFile")
        p.PrFName = p.PrFNamePcBx;
    else if (p.LPctrDt == u"PctrBx")
        p.PrFName = f.PctrFName.isEmpty() ? QStringLiteral("[ PctrBx.BMP ]")
                                          : QStringLiteral("[ ") + p.PrFNamePcBx + QStringLiteral(" ]");
    else
        p.PrFName = p.PrFNameAdPcBx;
    p.LPcNm = p.PrFName;
}

// Joins the boxes, the text and the font size into p.geo. With `fetch` the text is taken again
// from the editor; without it the call works on PrTxt as last taken, as FPrDrvrSet does.
void PprSzTr(Workbench& wb, bool fetch) {
    FPrnt& p = prntOf(wb);
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(true);
    if (fetch)
        fetchText(wb);
    PaperSet(p.setup, p.boxes);
    if (p.setup.PrPgNm2 < 0)
        p.boxes.TPagE = QStringLiteral("E");   // to the end, however it was typed
    p.geo = ::PprSzTr(p.setup, wb.settings.cur.TFnSz, p.PrTxt, slotFileName(wb.f.TFXFNm, p.PrFName));
    p.LMssgPr = p.geo.message;
    // An early failure has no label, and the page count of the last run that had one then stays on
    // show.
    if (!p.geo.pageLabel.isEmpty())
        p.LblPgA = p.geo.pageLabel;
    if (wb.svc.window)
        wb.svc.window->setBusyCursor(false);
    changed(p);
}

// ---- the job ----

void BPrntSt_Click(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    guarded(wb, "BPrntSt_Click", [&] {
        if (inJob(p))
            return;
        refreshPictureNames(wb);
        PprSzTr(wb, true);
        // One message covers every failed check; no recording is begun and PrntPrvwSw stays 0.
        if (p.geo.PprSzErSw) {
            p.LMssgPr = QStringLiteral("SizeSet Incorrect");
            changed(p);
            return;
        }
        // The context is taken after PprSzTr, which has just read the boxes into the setup it
        // copies.
        const PrintContext ctx = printContext(wb);
        p.LMssgPr = p.job.start(ctx, p.geo);
        p.PrntPrvwSw = 1;
        jobControls(p);
        const QString used = printedFamily(ctx.font);
        if (used.compare(ctx.font.family(), Qt::CaseInsensitive) != 0)
            p.LMssgPr += QStringLiteral("    Font  ") + ctx.font.family() + QStringLiteral(" -> ") + used;
        p.LMssgPr += missingCharacters(ctx.font, p.PrTxt);
        changed(p);
        emit p.focusRequested(QStringLiteral("BPrntTxt"));
    });
}

void BPrntTxt_Click(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    // keepGoing lets clicks through while pages are composed; the busy test keeps a second one
    // from adding to the same job in the middle.
    if (p.busy || !acceptsItems(p))
        return;
    guarded(wb, "BPrntTxt_Click", [&] {
        const bool preview = isPreview(p);
        // More than 1000 estimated pages need a Yes. A preview is not asked about, and without a
        // dialog service the text is sent straight away.
        if (!preview && p.geo.PrPgNmAl > 1000 && wb.svc.dialogs) {
            const auto answer = wb.svc.dialogs->message(
                QStringLiteral("Print"),
                QStringLiteral("AllPageNumber ≒ %1 [P]\r\n\r\n  Print(Yes),   No Print(No)").arg(p.geo.PrPgNmAl),
                IDialogs::Buttons::YesNo);
            if (answer != IDialogs::Answer::Yes) {
                p.LMssgPr = QStringLiteral("TextData  No Send");
                changed(p);
                return;
            }
        }
        QString message;
        {
            // The inner block ends busy before cancelPending is looked at; BPrntCncl called while
            // busy would only note the request again and cancel nothing.
            BusyJob busy(p);
            // In a preview the callback answers false without yielding, so only a printer job lets
            // the window run between pages.
            auto more = [&wb, preview] { return !preview && keepGoing(wb); };
            message = p.job.text(p.PrTxt, boxValue(p.TPctrY), more);
        }
        if (p.cancelPending) {
            BPrntCncl(wb);
            return;
        }
        p.LMssgPr = message;
        // A printer job counts as at least 2 after Text, even if the job's own state is lower.
        p.PrntPrvwSw = preview ? 11 : std::max(2, p.job.state());
        p.sendEndOn = true;
        if (preview)
            drawPreviewPage(wb);
        changed(p);
        emit p.focusRequested(QStringLiteral("BPrntEnd"));
    });
}

void BLnPrnt_Click(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    if (p.busy || !acceptsItems(p))
        return;
    guarded(wb, "BLnPrnt_Click", [&] {
        const bool preview = isPreview(p);
        // Only 1 sends all rows with their own fonts; 0 and 2 hand over the text from the cursor
        // on for a single line.
        if (fontChange(wb) == 1) {
            p.LMssgPr = printDesignatedRows(wb);
        } else {
            const ITextBox& box = *wb.f.TFX;
            p.LMssgPr = p.job.selectLine(box.text().mid(box.selStart()), boxValue(p.TPctrY));
        }
        p.PrntPrvwSw = preview ? 11 : 2;
        p.sendEndOn = true;
        if (preview)
            drawPreviewPage(wb);
        changed(p);
    });
}

int fontChange(const Workbench& wb) {
    // 0: no row has a font of its own; 1: some have and PrFntSw is on; 2: some have but it is off.
    return wb.f.PrRowFnt.empty() ? 0 : wb.f.PrFntSw ? 1 : 2;
}

// Sends the whole text row by row, each with its designated font and colour, or with a null font
// where none is designated. Row numbers start at 1.
QString printDesignatedRows(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    QString text = wholeProgramText(wb);
    // Without the line feeds a carriage return is the only row end, and no row starts with a stray
    // character.
    text.remove(u'\n');
    const double jobSize = wb.settings.cur.TFnSz;
    QString last = QStringLiteral("RowData Send");
    qsizetype from = 0;
    // The <= lets the part after the last carriage return count as a row: A, CR, B, CR gives A, B
    // and an empty row, and an empty text gives one empty row.
    for (int64_t row = 1; from <= text.size(); ++row) {
        qsizetype end = text.indexOf(u'\r', from);
        if (end < 0)
            end = text.size();
        PrintJob::LineFont own;
        const FMain::RowFont* font = designatedRowFont(wb.f, row);
        if (font) {
            // A size outside 1 to 1000 falls back to the job's size.
            const double size = font->size >= 1 && font->size <= 1000 ? font->size : jobSize;
            own.font = boxFont(font->name, size, font->style);
            own.colour = fromBgr(font->colour);
        }
        last = p.job.selectLine(text.mid(from, end - from), std::nullopt, font ? &own : nullptr);
        // Any other ending stops the run, and its text goes back to the caller in place of the
        // closing message.
        if (!last.endsWith(u"RowData Send"))
            return last;
        from = end + 1;
    }
    return QStringLiteral("Font ChangeData Send");
}

void BPrntPctr_Click(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    if (p.busy || !acceptsItems(p))
        return;
    guarded(wb, isPreview(p) ? "GrfPrntTr" : "BPrntPctr_Click", [&] {
        const bool preview = isPreview(p);
        refreshPictureNames(wb);
        FMain& f = wb.f;
        QImage image;
        if (p.LPctrDt == u"PctrBxFile") {
            // Both the opened mark and a real picture are needed; otherwise the state is left as
            // it was.
            if (f.PctrFOpnDlg != 1 || f.BxPctrF.picture().isNull()) {
                p.LMssgPr = QStringLiteral("None  PctrBxFile Data");
                changed(p);
                return;
            }
            image = f.BxPctrF.picture();
        } else if (p.LPctrDt == u"PctrBx") {
            p.PrNmPcBx = QStringLiteral("PctrBx.BMP");
            // In a preview BxPctrCpy2 goes first if it holds an image; a printer job takes
            // BxPctrF.
            image = preview && !f.BxPctrCpy2.image().isNull() ? f.BxPctrCpy2.image() : f.BxPctrF.image();
        } else {
            if (f.AddPctrFOpnDlg != 1 || f.BxPctrV.image().isNull()) {
                p.LMssgPr = QStringLiteral("None  AddPctrBx Data");
                changed(p);
                return;
            }
            image = f.BxPctrV.image();
        }
        const QString area = p.job.picture(image, boxValue(p.TPctrX), boxValue(p.TPctrY), p.setup.PrPcP);
        // An empty answer means the picture was taken, so the state moves on only then; any text
        // is shown as the reason.
        if (!area.isEmpty()) {
            p.LMssgPr = area;
            changed(p);
            return;
        }
        p.PrntPrvwSw = preview ? 12 : 2;
        p.sendEndOn = true;
        p.LMssgPr = QStringLiteral("Picture Data Send");
        if (preview)
            drawPreviewPage(wb);
        changed(p);
        emit p.focusRequested(QStringLiteral("TPctrX"));
    });
}

void BPrntEnd(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    if (p.busy || p.PrntPrvwSw == 0 || p.PrntPrvwSw == 13)
        return;
    // A preview is ended by finishPreview and does not go through sendRecorded.
    if (isPreview(p)) {
        guarded(wb, "EndPrntPrvw", [&] { finishPreview(wb); });
        return;
    }
    guarded(wb, "BPrntEnd", [&] {
        QString message;
        const bool sent = sendRecorded(wb, message);
        p.LMssgPr = message;
        // When nothing was sent, for example because the file dialog was closed, the job stays
        // open with its controls and Send End can be pressed again.
        if (sent) {
            p.PrntPrvwSw = 0;
            idleControls(p);
        }
        changed(p);
    });
}

void BPrntCncl(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    if (p.busy) {
        // Text is between pages: it stops there and cancels then.
        p.stopRequested = true;
        p.cancelPending = true;
        return;
    }
    p.cancelPending = false;
    p.LMssgPr = p.job.cancel();
    // Runs while PrntPrvwSw still shows a preview; setting it to 0 first would skip this step.
    if (isPreview(p))
        PrntEndTr(wb);
    p.PrntPrvwSw = 0;
    idleControls(p);
    changed(p);
}

void BPrntExit(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    if (p.busy) {
        p.stopRequested = true;
        p.cancelPending = true;
        return;
    }
    p.job.cancel();
    if (isPreview(p))
        PrntEndTr(wb);
    PctrBxSclMd1(wb);
    p.PrntPrvwSw = 0;
    idleControls(p);
    p.PrTxt.clear();
    // The next PrntTrSt loads the settings afresh, so entries made in the boxes end here.
    p.loaded = false;
    p.Visible = false;
    wb.f.FPrntEnbl = 0;
    wb.f.FPrntVsbl = 0;
    // Hands LstFrm on to FDtBs if that is enabled, else to FSrch, else clears it; a LstFrm that
    // names another window is kept.
    if (wb.f.LstFrm == u"FPrnt" || wb.f.LstFrm.isEmpty())
        wb.f.LstFrm = wb.f.FDtBsEnbl == 1 ? QStringLiteral("FDtBs")
                      : wb.f.FSrchEnbl == 1 ? QStringLiteral("FSrch") : QString();
    emit p.visibilityRequested(false);
    changed(p);
}

// ---- the driver ----

void FPrDrvrSet(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    if (inJob(p))
        return;
    const Destination d = destination(wb);
    if (!d.error.isEmpty() || d.pdf) {
        p.LMssgPr = d.error.isEmpty() ? QStringLiteral("PDF  ( No Driver Data )") : d.error;
        changed(p);
        return;
    }
    DriverData data;
    QString error;
    if (!p.queues->driverData(d.queue, data, error)) {
        p.LMssgPr = QStringLiteral("Printer Error  ") + error;
        changed(p);
        return;
    }
    // The boxes are read first so that typed margins survive; the driver's values then go over the
    // setup, and PaperSz follows because it needs the new code and orientation.
    PaperSet(p.setup, p.boxes);
    p.setup.PrClM = data.PrClM;
    p.setup.PrDrc = data.PrDrc;
    p.setup.PrntrQlty = data.PrntrQlty;
    // A negative value from the driver counts as 0.
    p.setup.PrBth = std::max(0, data.PrBth);
    p.setup.PrntrPprSz = data.PrntrPprSz;
    PaperSz(p.setup);
    const SetupBoxes fresh = setupBoxes(p.setup);
    // The two size boxes must be rewritten before PprSzTr, which reads the boxes back in: old
    // sizes would replace the driver's paper, or land on the wrong sides after a change of
    // orientation.
    p.boxes.TPSz1 = fresh.TPSz1;
    p.boxes.TPSz2 = fresh.TPSz2;
    p.LDrvrSzNm = paperLabel(p.setup.PrntrPprSz);
    PprSzTr(wb, false);
}

void PrntrDrvrSend(Workbench& wb, int part) {
    FPrnt& p = prntOf(wb);
    PaperSet(p.setup, p.boxes);
    const Destination d = destination(wb);
    if (!d.error.isEmpty()) {
        p.LMssgPr = d.error;
    } else if (d.pdf) {
        // A PDF file takes every setting: the paper size and orientation go into the file.
        p.LMssgPr = QStringLiteral("PDF  Driver Data Set");
    } else {
        // The check works on a copy, so trying A4 for part 1 does not change the setup.
        PageSetup probe = p.setup;
        if (part == 1)
            probe.PrntrPprSz = 9, PaperSz(probe);
        const QString why = p.queues->check(d.queue, probe);
        if (why.isEmpty())
            p.LMssgPr = part == 2 ? QStringLiteral("FormSize  Driver Send") : QStringLiteral("Driver Data Send");
        else if (why.startsWith(u"380") || why.startsWith(u"482"))
            p.LMssgPr = why.left(3) + QStringLiteral("SetError  ");
        else
            p.LMssgPr = QStringLiteral("Printer Error  ") + why;
    }
    changed(p);
}

QString previewAllPages(Workbench& wb, PrintTarget& target) {
    FPrnt& p = prntOf(wb);
    if (p.PrntPrvwSw < 1 || p.PrntPrvwSw > 3)
        return {};
    // endPage is called on a copy, so the page being composed stays open in p.job and can take
    // more items.
    PrintJob shown = p.job;
    shown.endPage();
    // Counted over the whole recording, not just the pages within the replay's limit, so that the
    // label can name how many are left out.
    const std::size_t all = shown.pages().size();
    const QString failed = shown.replay(target, kAllPagesPreviewMax);
    if (!failed.isEmpty())
        p.LMssgPr = failed;
    else if (all > kAllPagesPreviewMax)
        p.LMssgPr = QStringLiteral("All Pages Preview   1 ~ %1 [P]   ( AllPage %2 [P] :  %3 [P]  None Display )")
                        .arg(kAllPagesPreviewMax).arg(all).arg(all - kAllPagesPreviewMax);
    else
        p.LMssgPr = QStringLiteral("All Pages Preview   %1 [P]").arg(all);
    changed(p);
    return p.LMssgPr;
}

void PrvwBkClr_Click(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    guarded(wb, "PrvwBkClr_Click", [&] {
        int bgr = p.PrvwBkClr;
        if (!wb.svc.dialogs || !wb.svc.dialogs->chooseColour(bgr, QStringLiteral("Back Collar")))
            return;
        // Only the three colour bytes are kept; the label shows them in hex without leading zeros,
        // so pure red (0x0000FF) reads FF.
        p.PrvwBkClr = bgr & 0xFFFFFF;
        p.LMssgPr = QString::number(p.PrvwBkClr, 16).toUpper();
        changed(p);
    });
}
