// The print window's state FPrnt: the setup and its boxes, the geometry, the job, the texts
// of its labels and which of its controls are enabled. The Qt window (print/print_window.*)
// only mirrors it; every click and key is a procedure of print/print_commands.h.
#pragma once
#include "print/page_setup.h"
#include "print/print_job.h"
#include <QImage>
#include <QObject>
#include <QString>
#include <memory>

class PrinterQueues;
class Workbench;

class FPrnt : public QObject {
    Q_OBJECT
public:
    PageSetup setup;
    SetupBoxes boxes;
    QString TPctrX, TPctrY;        // picture position boxes (empty: by rule / print order)
    PageGeometry geo;
    PrintJob job;
    QString PrTxt;                 // the text to print (line ends CR)
    QString PrFName, PrFNameTxBx, PrFNamePcBx, PrFNameAdPcBx, PrNmPcBx;

    // PrntPrvwSw: 0 idle, 1..3 printer job, 10..13 preview.
    int PrntPrvwSw = 0;
    bool loaded = false;           // the window was loaded (FPrnt_Load ran)
    bool Visible = false;
    bool backWithMain = false;     // hidden with the minimised main window, shown with it again
    int INIPrLdSw = 0;             // the settings were loaded into the window
    bool busy = false;             // Text is composing (the window runs between pages)
    bool stopRequested = false;    // Cancel or Ctrl+Alt+End asked for while busy
    bool cancelPending = false;    // ... and it was Cancel
    bool pageBoxShown = false;     // the preview page is shown over the main window
    // Runs a main-window menu item by its id (set by the main window; null in tests).
    void (*runMenuItem)(Workbench&, const char* id) = nullptr;

    // Labels.
    QString LMssgPr, LblPgA, LMvMssgKy, LMvMssgInf, LDrvrSzNm, LPcNm;
    QString LPctrDt = QStringLiteral("AddPctrBx");
    int PrvwBkClr = 0xFFFFFF;      // 0xBBGGRR
    int PrvWndwSt = 0;

    // Controls enabled.
    bool startOn = true, previewOn = true, textOn = false, pictureOn = false, lineOn = false,
         sendEndOn = false, previewEndOn = false, setupOn = true;

    // The printer queues of the desktop (ui/qt/qt_printer.h); null: none, jobs go to PDF.
    PrinterQueues* queues = nullptr;
    // The preview's saved pictures: memory 5 (the main box), 7 (the added picture).
    QImage previewPage;            // the preview page as shown (3.78 px/mm)
    bool addedSaved = false;
    QString savedAddedName;
    QImage savedAdded;
    bool mainFromDialog = false;

signals:
    // A label text, an enable state or a box changed.
    void changed();
    // Asks for the focus on a control by its name ("TUSp", "BPrntTxt", ...).
    void focusRequested(const QString& name);
    // The window is shown, placed and put in front (true) or hidden (false).
    void visibilityRequested(bool shown);
    // Alt+click on LMssgPr, the help key: shown by the window.
    void helpRequested();
};

// The workbench's print window state, made on first use; null when never used.
FPrnt& prntOf(Workbench& wb);
FPrnt* prntIfAny(Workbench& wb);
