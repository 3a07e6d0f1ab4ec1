// The print window's procedures: opening and showing it, its buttons (Start, Text, 1 Line,
// Picture, Preview, Send End, Cancel, Exit, the driver buttons), its label clicks and cycles,
// its key table, the focus table of the setup boxes and the hover hints.
#pragma once
#include "print/print_job.h"
#include <Qt>
#include <QString>

class PrintTarget;
class Workbench;

// "Print (&P)": shows the print window (loading it the first time); nothing while shown.
void PrntTrSt(Workbench& wb);
// "PrintWindow ReDisplay (&V)": shows it again when in use, LstFrm unchanged.
void PrntReShw(Workbench& wb);
// Alt+F2: LstFrm := "FPrnt", then as ReDisplay.
void FPrntReShowKey(Workbench& wb);
// F2 in the print window: hides it, the focus to the program box.
void FPrntHide(Workbench& wb);

// The values a job takes at Start or Preview: the setup, the text font and colour, the
// file name of the slots and the date.
PrintContext printContext(Workbench& wb);

// The window's first load: captions, boxes, names, the window placed over the main one.
void FPrntLoad(Workbench& wb);
// The names of the pictures (picture source, LPcNm); also run before every job.
void refreshPictureNames(Workbench& wb);
// Reads the boxes and recomputes the geometry (the text fetched first when `fetchText`).
void PprSzTr(Workbench& wb, bool fetchText);
// The main window was minimised (true) or shown again (false): a shown print window is
// hidden with it and comes back with it; one hidden by F2 or Exit stays hidden.
void FPrntFollowMain(Workbench& wb, bool minimised);
// The print window got the focus back: hidden again while the main window is minimised;
// with the settings loaded into it, the boxes are read.
void FPrntActivate(Workbench& wb);

// The font-change switch: 0 "No Set" (no "#PrFSE" table), 1 "Set ON", 2 "Set OFF".
int fontChange(const Workbench& wb);
// The font-change print of Select 1 Line: the rows of the program text from the first, each
// at the left margin in its designated-row font (other rows in the text font), until the
// page is full. "Font ChangeData Send", or "None Space   Print Area" when rows were left.
QString printDesignatedRows(Workbench& wb);

void BPrntSt_Click(Workbench& wb);      // Start (&S)
void BPrntTxt_Click(Workbench& wb);     // Text (&T)
void BLnPrnt_Click(Workbench& wb);      // Select 1 Line (&L)
void BPrntPctr_Click(Workbench& wb);    // Picture (&P)
void BPrntPrvw(Workbench& wb);          // Preview (&V)
void BPrvwEnd_Click(Workbench& wb);     // Preview End (&X)
void BPrntEnd(Workbench& wb);           // Send End (&Z)
void BPrntCncl(Workbench& wb);          // Cancel
void BPrntExit(Workbench& wb);          // Exit (&E)
void FPrDrvrSet(Workbench& wb);         // Driver Data
// Send to Driver: 0 everything, 1 the other settings only (F7), 2 the paper size only (F8).
void PrntrDrvrSend(Workbench& wb, int part);
// "All Pages Preview" of a printer job: the recorded pages, the current one with its footer,
// painted on the preview's target, at most kAllPagesPreviewMax of them (a preview holds
// every page in memory); the job itself is unchanged. Sets and returns LMssgPr, which says
// how many pages are shown of how many.
constexpr std::size_t kAllPagesPreviewMax = 1000;
QString previewAllPages(Workbench& wb, PrintTarget& target);
// "Back Collar": the colour dialog for the preview background.
void PrvwBkClr_Click(Workbench& wb);

// The click labels of the window.
enum class PrintLabel {
    SlotUL, SlotUC, SlotUR, SlotDL, SlotDC, SlotDR,
    StandardPaper, OtherPaper, Height, Width, Columns, Every2, Colour, Duplex, Quality,
    FontChange, Record, PageEstimate, PictureSource, PicturePosition, PictureX, PictureY,
    KeyHint,
};
// A click; `right` is the right mouse button (the paper lists step backward).
void printLabelClick(Workbench& wb, PrintLabel label, bool right = false);
// Captions of the labels that show a setup value.
QString printLabelCaption(const Workbench& wb, PrintLabel label);

// The manual's chapter that F1 in the window opens.
constexpr char kPrintHelpTopic[] = "Print";
// The window's keys; true when the key was one of them.
bool FPrntKeyDown(Workbench& wb, int key, Qt::KeyboardModifiers modifiers);
// Whether a key is one of the window's (it never reaches the main window's menu keys).
bool isFPrntKey(int key, Qt::KeyboardModifiers modifiers);
// The focus table of the setup boxes: the box Enter (Qt::Key_Return), Up or Down moves to;
// empty for none.
QString focusTarget(const QString& box, int key);

// The hover texts of a control by its name: the key hint and the explanation.
struct HoverHint {
    QString key, info;
};
HoverHint hoverHint(Workbench& wb, const QString& control);
void showHoverHint(Workbench& wb, const QString& control);

// The message shown by Alt+click on LMssgPr: its title and text.
struct MessageBoxText {
    QString title, text;
};
MessageBoxText messageBoxText(const Workbench& wb);
