// The print window's label clicks and captions, its key table, the focus table of the setup
// boxes, the hover hints and the message box of LMssgPr.
#include "core/frame_size.h"
#include "core/workbench.h"
#include "media/help_commands.h"
#include "print/fprnt.h"
#include "print/print_commands.h"
#include "print/printer_queues.h"
#include <array>

namespace {

using L = PrintLabel;

// Handles clicks, keys and hovering in the print window by changing the FPrnt state that the
// window mirrors. Most of this passes through printLabelClick: FPrntKeyDown turns many of its keys
// into label clicks, and the changed signal then lets the window fetch new texts from
// printLabelCaption. isFPrntKey answers beforehand which chords FPrntKeyDown takes, so the two
// lists have to stay equal. hoverHint and focusTarget look controls up by their object names,
// which ties their tables to the names given when the window is built.
void changed(FPrnt& p) { emit p.changed(); }

// The menu runner is a hook on FPrnt that can be unset; the command is then dropped without a
// message.
void runItem(Workbench& wb, const char* id) {
    FPrnt& p = prntOf(wb);
    if (p.runMenuItem)
        p.runMenuItem(wb, id);
}

// Labels that change the page: refused while a job holds the setup.
bool changesSetup(L label) {
    // Labels that are not listed, such as FontChange, PageEstimate and the picture labels, stay
    // usable while a job runs. The default branch covers the six slots by comparing enum values,
    // so the slots must keep the lowest values of PrintLabel and a new label belongs behind
    // SlotDR.
    switch (label) {
    case L::StandardPaper: case L::OtherPaper: case L::Height: case L::Width: case L::Columns:
    case L::Every2: case L::Colour: case L::Duplex: case L::Quality: case L::Record:
        return true;
    default:
        return label <= L::SlotDR;
    }
}

// Steps to the next or previous paper of one of the two groups. Only the two size boxes are
// refilled from the new setup; the other boxes keep the text as typed.
void stepPaper(Workbench& wb, bool standard, bool forward) {
    FPrnt& p = prntOf(wb);
    PaperSet(p.setup, p.boxes);
    p.setup.PrntrPprSz = standard ? standardPaperStep(p.setup.PrntrPprSz, forward)
                                  : otherPaperStep(p.setup.PrntrPprSz, forward);
    PaperSz(p.setup);
    const SetupBoxes fresh = setupBoxes(p.setup);
    p.boxes.TPSz1 = fresh.TPSz1;
    p.boxes.TPSz2 = fresh.TPSz2;
    p.LDrvrSzNm = paperLabel(p.setup.PrntrPprSz);
    PprSzTr(wb, false);
}

void toggleOrientation(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    PaperSet(p.setup, p.boxes);
    // PrDrc 2 is landscape, for which PrintWindow::sync swaps the Height and Width captions. A
    // value other than 2 becomes 2, so an unexpected value turns into landscape on the first
    // click.
    p.setup.PrDrc = p.setup.PrDrc == 2 ? 1 : 2;
    PaperSz(p.setup);
    const SetupBoxes fresh = setupBoxes(p.setup);
    p.boxes.TPSz1 = fresh.TPSz1;
    p.boxes.TPSz2 = fresh.TPSz2;
    PprSzTr(wb, false);
}

// Copies the page setup into the current settings and only then runs INIFRc, so that the command
// finds the new values. The settings are changed even when no menu runner is set. PrntrQlty,
// PrntrPprSz and PrDst are not among the copied fields.
void recordSettings(Workbench& wb) {
    FPrnt& p = prntOf(wb);
    PaperSet(p.setup, p.boxes);
    SettingValues& v = wb.settings.cur;
    const PageSetup& s = p.setup;
    v.PrUSp = s.PrUSp; v.PrDSp = s.PrDSp; v.PrLSp = s.PrLSp; v.PrRSp = s.PrRSp;
    v.PrUDf = s.PrUDf; v.PrLDf = s.PrLDf; v.PrSDf = s.PrSDf; v.PrEDf = s.PrEDf;
    v.PrnDv = s.PrnDv; v.PrLNo = s.PrLNo; v.PrEPg = s.PrEPg; v.PrPDf = s.PrPDf;
    v.PrBth = s.PrBth; v.PrDrc = s.PrDrc; v.PrClM = s.PrClM; v.PrPcP = s.PrPcP;
    v.PrPUL = s.slotKinds[SlotUL]; v.PrPUC = s.slotKinds[SlotUC]; v.PrPUR = s.slotKinds[SlotUR];
    v.PrPDL = s.slotKinds[SlotDL]; v.PrPDC = s.slotKinds[SlotDC]; v.PrPDR = s.slotKinds[SlotDR];
    runItem(wb, "INIFRc");
}

}  // namespace

// Cases that end in break reach the changed signal at the bottom, while those with their own
// return leave early. The button matters only for the two paper labels; elsewhere a right click
// acts like a left one.
void printLabelClick(Workbench& wb, PrintLabel label, bool right) {
    FPrnt& p = prntOf(wb);
    // The window does not disable its labels, and shortcuts arrive here too, so this test is what
    // keeps the setup fixed during a job or preview.
    if (changesSetup(label) && !p.setupOn)
        return;
    PageSetup& s = p.setup;
    switch (label) {
    case L::SlotUL: case L::SlotUC: case L::SlotUR: case L::SlotDL: case L::SlotDC: case L::SlotDR: {
        // The enum value of a slot label is also its index in slotKinds, in the order UL, UC, UR,
        // DL, DC, DR.
        int& kind = s.slotKinds[std::size_t(label)];
        kind = slotStep(kind);
        break;
    }
    // A left click steps forwards through the papers, a right click backwards.
    case L::StandardPaper: stepPaper(wb, true, !right); return;
    case L::OtherPaper: stepPaper(wb, false, !right); return;
    case L::Height: case L::Width: toggleOrientation(wb); return;
    case L::Columns:
        s.PrnDv = s.PrnDv == 2 ? 1 : 2;
        PprSzTr(wb, true);
        return;
    case L::Every2: s.PrPDf = s.PrPDf == 2 ? 1 : 2; break;
    case L::Colour: s.PrClM = s.PrClM == 1 ? 2 : 1; break;
    case L::Duplex: s.PrBth = duplexStep(s.PrBth); break;
    case L::Quality: s.PrntrQlty = qualityStep(s.PrntrQlty); break;
    case L::FontChange:
        if (wb.f.PrRowFnt.empty()) {
            // No table yet: the fonts come from the language's "#PrFSE" and "#PrFnt".
            p.LMssgPr = QStringLiteral("Font No Set");
            // Emitted before the dialog opens, because the dialog blocks and the message line
            // would otherwise show the old text until it is closed.
            changed(p);
            if (wb.svc.dialogs)
                wb.svc.dialogs->message(QStringLiteral(" "), QStringLiteral(" #PrFSE，#PrFnt  Execute"),
                                        IDialogs::Buttons::Ok);
            return;
        }
        // Switches the designated-row fonts on or off; this point is reached only with a filled
        // font table.
        wb.f.PrFntSw = wb.f.PrFntSw ? 0 : 1;
        break;
    case L::Record: recordSettings(wb); break;
    case L::PageEstimate: PprSzTr(wb, true); return;
    case L::PictureSource:
        // The source goes round PctrBxFile, PctrBx, AddPctrBx and back to PctrBxFile. A text that
        // matches none of them is left as it is.
        if (p.LPctrDt == u"PctrBxFile")
            p.LPctrDt = QStringLiteral("PctrBx");
        else if (p.LPctrDt == u"PctrBx")
            p.LPctrDt = QStringLiteral("AddPctrBx");
        else if (p.LPctrDt == u"AddPctrBx")
            p.LPctrDt = QStringLiteral("PctrBxFile");
        refreshPictureNames(wb);
        break;
    // Goes round 0 left, 1 middle, 2 right: from 2, (2 + 1) % 3 gives 0 again.
    case L::PicturePosition: s.PrPcP = (s.PrPcP + 1) % 3; break;
    // The X and Y labels only explain themselves in the message line; the values come from the
    // boxes beside them.
    case L::PictureX: p.LMssgPr = QStringLiteral(" LeftMargin Position"); break;
    case L::PictureY: p.LMssgPr = QStringLiteral(" UpMargin Position"); break;
    // A key hint stays until another control with a key replaces it or, as here, a click on it
    // clears it.
    case L::KeyHint: p.LMvMssgKy.clear(); break;
    }
    changed(p);
}

// Dereferences wb.prnt without a test, so the FPrnt has to exist before a caption is asked for.
// PrintWindow has fetched it through prntOf before its first sync.
QString printLabelCaption(const Workbench& wb, PrintLabel label) {
    const FPrnt& p = *const_cast<Workbench&>(wb).prnt;
    const PageSetup& s = p.setup;
    switch (label) {
    case L::SlotUL: case L::SlotUC: case L::SlotUR: case L::SlotDL: case L::SlotDC: case L::SlotDR:
        return slotCaption(s.slotKinds[std::size_t(label)]);
    case L::StandardPaper: return QStringLiteral("A4, A5, A6, B4, B5");
    case L::OtherPaper: return QStringLiteral("Definition, Postcard, Envelope");
    // These are the portrait names; PrintWindow::sync overwrites both labels afterwards according
    // to PrDrc.
    case L::Height: return QStringLiteral("Height");
    case L::Width: return QStringLiteral("Width");
    case L::Columns: return s.PrnDv == 2 ? QStringLiteral("2 Column Print") : QStringLiteral("1 Column Print");
    case L::Every2: return s.PrPDf == 2 ? QStringLiteral("Every 2 pages") : QStringLiteral("Every 1 page");
    case L::Colour: return s.PrClM == 1 ? QStringLiteral("black and white") : QStringLiteral("Collar");
    case L::Duplex: return duplexCaption(s.PrBth);
    case L::Quality: return qualityCaption(s.PrntrQlty);
    case L::FontChange:
        return fontChange(wb) == 1 ? QStringLiteral("Set ON")
               : fontChange(wb) == 2 ? QStringLiteral("Set OFF") : QStringLiteral("No Set");
    case L::Record: return QStringLiteral("Record to INIFile");
    case L::PageEstimate: return p.LblPgA;
    // This caption is the state itself: printLabelClick finds the next source by comparing the
    // text, so rewording it in one place would stop the cycle.
    case L::PictureSource: return p.LPctrDt;
    case L::PicturePosition:
        return s.PrPcP == 1 ? QStringLiteral("Pctr Middle")
               : s.PrPcP == 2 ? QStringLiteral("Pctr Right") : QStringLiteral("Pctr Left");
    case L::PictureX: return QStringLiteral("[mm]              X");
    case L::PictureY: return QStringLiteral(" [mm]              Y");
    case L::KeyHint: return p.LMvMssgKy;
    }
    return {};
}

// Returns true when the key was used up, false when the caller should pass it on.
bool FPrntKeyDown(Workbench& wb, int key, Qt::KeyboardModifiers modifiers) {
    FPrnt& p = prntOf(wb);
    // Drops flags such as the keypad modifier, which would otherwise make the exact comparisons
    // below fail for keys on the number pad.
    const Qt::KeyboardModifiers m = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (m == (Qt::ControlModifier | Qt::AltModifier) && key == Qt::Key_End) {
        runItem(wb, "PgEmrgStop");
        // Set in addition to running the menu command, so the stop request is noted even when no
        // menu runner is set.
        p.stopRequested = true;
        return true;
    }
    // Runs Exit instead of leaving the chord to the window's close event, which would only hide
    // the window.
    if (m == Qt::AltModifier && key == Qt::Key_F4) {
        BPrntExit(wb);
        return true;
    }
    if (m == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_I: runItem(wb, "INIFEd"); return true;
        case Qt::Key_N: runItem(wb, "INIFNew"); return true;
        case Qt::Key_X: printLabelClick(wb, L::Height); return true;
        case Qt::Key_F3: printLabelClick(wb, L::OtherPaper); return true;
        case Qt::Key_F4: printLabelClick(wb, L::StandardPaper); return true;
        case Qt::Key_F5: printLabelClick(wb, L::Duplex); return true;
        case Qt::Key_F6: printLabelClick(wb, L::Quality); return true;
        case Qt::Key_F9:
            FPrntHide(wb);
            FrmSz(wb, normalPresetToRestore(wb));
            return true;
        default: return false;
        }
    }
    if (m == Qt::ShiftModifier) {
        if (key >= Qt::Key_F1 && key <= Qt::Key_F6) {
            // The six function keys map onto the six slots by distance: Shift+F3 gives SlotUL + 2,
            // which is SlotUR.
            printLabelClick(wb, PrintLabel(int(L::SlotUL) + key - Qt::Key_F1));
            return true;
        }
        if (key == Qt::Key_F7 || key == Qt::Key_F8) {
            printLabelClick(wb, key == Qt::Key_F7 ? L::Every2 : L::Columns);
            return true;
        }
        return false;
    }
    // Remaining mixtures such as Ctrl+Shift are not handled here; PrintWindow uses that pair for
    // Cancel.
    if (m != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_F1: helpAtTopic(wb, QLatin1String(kPrintHelpTopic)); return true;
    case Qt::Key_F2: FPrntHide(wb); return true;
    // The third argument makes this a right click, so F3 and F4 step backwards while Ctrl+F3 and
    // Ctrl+F4 step forwards.
    case Qt::Key_F3: printLabelClick(wb, L::OtherPaper, true); return true;
    case Qt::Key_F4: printLabelClick(wb, L::StandardPaper, true); return true;
    case Qt::Key_F5: FPrDrvrSet(wb); return true;
    case Qt::Key_F6: PrntrDrvrSend(wb, 0); return true;
    case Qt::Key_F7: PrntrDrvrSend(wb, 1); return true;
    case Qt::Key_F8: PrntrDrvrSend(wb, 2); return true;
    case Qt::Key_F9: printLabelClick(wb, L::Colour); return true;
    case Qt::Key_F11: printLabelClick(wb, L::PicturePosition); return true;
    case Qt::Key_F12: printLabelClick(wb, L::PictureSource); return true;
    default: return false;
    }
}

// Asked before the key press arrives, to claim the chord ahead of the main window's shortcuts. A
// chord handled in FPrntKeyDown but absent here could be taken by a menu; one listed only here
// would be kept from the menus without doing anything.
bool isFPrntKey(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers m = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (m == (Qt::ControlModifier | Qt::AltModifier))
        return key == Qt::Key_End;
    if (m == Qt::AltModifier)
        return key == Qt::Key_F4;
    if (m == Qt::ControlModifier)
        return key == Qt::Key_I || key == Qt::Key_N || key == Qt::Key_X || key == Qt::Key_F3 ||
               key == Qt::Key_F4 || key == Qt::Key_F5 || key == Qt::Key_F6 || key == Qt::Key_F9;
    if (m == Qt::ShiftModifier)
        return key >= Qt::Key_F1 && key <= Qt::Key_F8;
    return m == Qt::NoModifier && ((key >= Qt::Key_F1 && key <= Qt::Key_F9) || key == Qt::Key_F11 || key == Qt::Key_F12);
}

// Gives the name of the box that receives the focus, or an empty string for an unknown box or
// another key. Enter walks in rings, for example TUSp, TLSp, TRSp, TDSp and back to TUSp, while
// Down leaves TLSp for TPctrX.
QString focusTarget(const QString& box, int key) {
    struct Row {
        const char* box;
        const char* enter;
        const char* up;
        const char* down;
    };
    static constexpr Row kRows[] = {
        {"TUSp", "TLSp", "TLSp", "TDSp"},
        {"TLSp", "TRSp", "TRSp", "TPctrX"},
        {"TRSp", "TDSp", "TDSp", "TPctrX"},
        {"TDSp", "TUSp", "TUSp", "TPctrX"},
        {"TUDf", "TLDf", "TLDf", "TLDf"},
        {"TLDf", "TUDf", "TUDf", "TUDf"},
        {"TSDf", "TEDf", "TEDf", "TEDf"},
        {"TEDf", "TSDf", "TSDf", "TSDf"},
        {"TPSz1", "TPSz2", "TPSz2", "TPSz2"},
        {"TPSz2", "TPSz1", "TPSz1", "TPSz1"},
        {"TPctrX", "TPctrY", "TPctrY", "TPctrY"},
        {"TPctrY", "TPctrX", "TPctrX", "TPctrX"},
        {"TPagS", "TPagE", "TPagE", "TPagE"},
        {"TPagE", "TStPgNmbr", "TPagS", "TStPgNmbr"},
        {"TStPgNmbr", "TLNo", "TPagE", "TLNo"},
        {"TLNo", "TPagS", "TStPgNmbr", "TPagS"},
    };
    for (const Row& r : kRows) {
        if (box != QLatin1String(r.box))
            continue;
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return QString::fromLatin1(r.enter);
        if (key == Qt::Key_Up)
            return QString::fromLatin1(r.up);
        if (key == Qt::Key_Down)
            return QString::fromLatin1(r.down);
    }
    return {};
}

// Controls whose hint depends on the state are answered first, the rest from the table. This is
// not a pure lookup: for BDrvrSnd it queries the printer queue and can cancel the job.
HoverHint hoverHint(Workbench& wb, const QString& control) {
    FPrnt& p = prntOf(wb);
    struct Row {
        const char* control;
        const char* key;
        const char* info;
    };
    static const Row kRows[] = {
        {"BPrntCncl", "Ctrl＋Shift", ""},
        {"BPrntPctr", "", "Picture Data"},
        {"LClrM", "F9", ""},
        {"LPUL", "Shift + F1", ""}, {"LPUC", "Shift + F2", ""}, {"LPUR", "Shift + F3", ""},
        {"LPDL", "Shift + F4", ""}, {"LPDC", "Shift + F5", ""}, {"LPDR", "Shift + F6", ""},
        {"LPDf", "Shift + F7", ""},
        {"LPrnDv", "Shift + F8", "2 Column Print = 1/2 CRLF ,  2Column Print."},
        {"LWdth", "Ctrl + X", ""}, {"LHght", "Ctrl + X", ""},
        {"LQlty", "Ctrl + F6", ""},
        {"LBth", "Ctrl + F5", "0 one side (1)   1 width rotate  (2)   2 height rotate (3)"},
        {"LPprSzStd", "F4 , Ctrl+F4", "FormSet [A4 ~ B5]    LeftClick , RightClick"},
        {"LPprSzOthr", "F3 , Ctrl+F3", "FormSet [Definition ~ Eenvelope]    LeftClick , RightClick"},
        {"BDrvrDt", "F5", " Send Driver after , DriverSoft Set  Effect , PrintWindow ReBoot"},
        {"LPctrPt", "F11", ""},
        {"LPctrDt", "F12", ""},
        {"LPctrX", "", " Picture  XPosition"},
        {"LPctrY", "", " Picture ，TextRow  YPosition ( No Input   Print Order )"},
        {"LSDf", "", "RowHead Interval Ajust  [ 0 ~ Ｎ  mm ]  Ｎ < (FormSize - Margin)"},
        {"LEDf", "", "RowEnd Interval Ajust  [ -10 ~ Ｎ  mm ]  Ｎ < ( FormSize－Margin )"},
        {"LUDf", "", "Printer Proper   UpMargin Error [mm]"},
        {"LLDf", "", "Printer Proper   Left Margin Error [mm]"},
        {"LDrvrSz", "", "Set Number"},
        {"BINIRc", "", "Current Set Number"},
        {"LPrvwBkClr", "", "Form Back Collar  for  Preview Print"},
        {"LblPgA", "", "Input after and  Change Text(<1Page) after, AllPageNumber Confirmation , Click Need "},
        {"LLNo", "", " 0    None Print  RowNo.    All Page Number   None Reflect for RowNo. Increase"},
        {"LFntChng", "", "PrFSE, PrFnt  Execute , 1Page Designate Row  Change Font ProcessData Print. "
                         "No Set = [ Font No Set  Ordinary 1 RowPrint ]"},
        {"BPrntSt", "", "Start Click  , Text , Picture , EachRow , Send End "},
        {"BPrntPrvw", "", "Preview Click , EachButton   [ AddPctrBx   First Page Confirmation , Data   Record to BnryM0 ]"},
    };
    // Values from 10 up belong to the preview: 10 while it is set up, 11 while pages are drawn, 13
    // once it is finished.
    const bool preview = p.PrntPrvwSw >= 10;
    if (control == u"BPrntTxt")
        return {{}, preview ? QStringLiteral("TextData") : QStringLiteral("TextButton Click , Send End  PrintStart  ")};
    if (control == u"BLnPrnt")
        return {{}, fontChange(wb) == 1 ? QStringLiteral("Designate Row Font   Change PrintData")
                                      : QStringLiteral("Select 1 Line by Cursor")};
    if (control == u"BPrntEnd") {
        if (preview)
            return {{}, QStringLiteral("Preview Data Complete  Preview Print   Yes Select --> Print Start")};
        if (p.PrntPrvwSw != 0)
            return {{}, QStringLiteral("Data Send to Printer    End｡")};
        return {{}, QStringLiteral("Data Send to Printer  ( Preview   Yes Select )")};
    }
    if (control == u"BDrvrSnd") {
        HoverHint h{QStringLiteral("F6  [ F7, F8 ]"), {}};
        DriverData d;
        QString error;
        // An empty queue name stands for PDF output. It results from the destination "PDF" in any
        // letter case, from a missing queue object, or from an empty destination when there is no
        // default printer either.
        const QString queue = p.setup.PrDst.compare(u"PDF", Qt::CaseInsensitive) == 0 || !p.queues
                                  ? QString()
                                  : (p.setup.PrDst.isEmpty() ? p.queues->defaultName() : p.setup.PrDst);
        if (queue.isEmpty()) {
            d.device = QStringLiteral("PDF");
            d.driver = QStringLiteral("PDF File");
            d.port = QStringLiteral("File");
        } else if (!p.queues->driverData(queue, d, error)) {
            BPrntCncl(wb);
            // Set after BPrntCncl, so that this text is the one left in the message line.
            p.LMssgPr = QStringLiteral("484Printer None Registration or SetError  ");
            changed(p);
            return h;
        }
        h.info = d.device + QStringLiteral("  [ ") + d.driver + QStringLiteral(" ] [ ") + d.port +
                 QStringLiteral("]") + QStringLiteral("    FormSize F8 , Other F7 ");
        return h;
    }
    for (const Row& r : kRows) {
        // The table contains full-width characters and is therefore read as UTF-8; the control
        // names are plain ASCII, for which Latin-1 is enough.
        if (control == QLatin1String(r.control))
            return {QString::fromUtf8(r.key), QString::fromUtf8(r.info)};
    }
    return {};
}

// Each line changes only when the hint has text for it. Moving from LBth to LPctrX replaces the
// information but leaves "Ctrl + F5" in the key line.
void showHoverHint(Workbench& wb, const QString& control) {
    FPrnt& p = prntOf(wb);
    const HoverHint h = hoverHint(wb, control);
    if (h.key.isEmpty() && h.info.isEmpty())
        return;
    if (!h.key.isEmpty())
        p.LMvMssgKy = h.key;
    if (!h.info.isEmpty())
        p.LMvMssgInf = h.info;
    changed(p);
}

// Works without an FPrnt as well, which then counts as an empty message. An empty message gets the
// title "MessageColumn", so the box is not blank altogether.
MessageBoxText messageBoxText(const Workbench& wb) {
    const FPrnt* p = wb.prnt.get();
    const QString text = p ? p->LMssgPr : QString();
    return {text.isEmpty() ? QStringLiteral("MessageColumn") : QStringLiteral(" "), text};
}
