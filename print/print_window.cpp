// The print tool window: its controls, their mirror of FPrnt, keys, hover hints, the page
// box of the preview and the two dialogs of the printer queues.
#include "print/print_window.h"
#include "core/workbench.h"
#include "print/fprnt.h"
#include "print/page_record.h"
#include "print/pdf_target.h"
#include "print/print_commands.h"
#include "print/print_preview.h"
#include "ui/qt/picture_view.h"
#include "ui/qt/qt_printer.h"
#include <QCloseEvent>
#include <cmath>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>

namespace {

using L = PrintLabel;

// Builds the print tool window and keeps it equal to FPrnt, which holds the actual state. Input
// flows one way: boxes write their text into FPrnt, while buttons, labels and keys run commands on
// the Workbench. The commands answer with FPrnt's changed signal, on which sync rewrites the
// controls. Controls are found by object name in boxes_, labels_ and buttons_, and the same names
// serve the focus table and the hover hints, so renaming one affects them all. Child controls pass
// their events through eventFilter, and the window's own arrive in event.
struct BoxRow {
    const char* name;
    QString SetupBoxes::*field;
};
// Ties the object name of a box to its field in SetupBoxes; a new setup box needs a row here, or
// its text is neither stored nor shown.
const BoxRow kBoxes[] = {
    {"TUSp", &SetupBoxes::TUSp}, {"TDSp", &SetupBoxes::TDSp}, {"TLSp", &SetupBoxes::TLSp},
    {"TRSp", &SetupBoxes::TRSp}, {"TUDf", &SetupBoxes::TUDf}, {"TLDf", &SetupBoxes::TLDf},
    {"TSDf", &SetupBoxes::TSDf}, {"TEDf", &SetupBoxes::TEDf}, {"TPSz1", &SetupBoxes::TPSz1},
    {"TPSz2", &SetupBoxes::TPSz2}, {"TPagS", &SetupBoxes::TPagS}, {"TPagE", &SetupBoxes::TPagE},
    {"TStPgNmbr", &SetupBoxes::TStPgNmbr}, {"TLNo", &SetupBoxes::TLNo},
};

// Returns a pointer into the FPrnt, used both to store typed text and to show it. The two picture
// positions are kept outside SetupBoxes. An unknown name gives null, which callers test.
QString* boxText(FPrnt& p, const QString& name) {
    for (const BoxRow& r : kBoxes)
        if (name == QLatin1String(r.name))
            return &(p.boxes.*r.field);
    if (name == u"TPctrX")
        return &p.TPctrX;
    if (name == u"TPctrY")
        return &p.TPctrY;
    return nullptr;
}

// A printer that the recorded pages are painted on for the all-pages preview.
class PreviewTarget : public PrintTarget {
public:
    // The printer belongs to the preview dialog's side and is only borrowed, so it must outlive
    // this target.
    explicit PreviewTarget(QPrinter* printer) : printer_(printer) {}
    // The sheet size is ignored here and in newPage because previewAllPages sets the page layout
    // on the printer beforehand.
    bool begin(QSizeF) override { return painter_.begin(printer_); }
    bool newPage(QSizeF) override { return printer_->newPage(); }
    QPainter* painter() override { return &painter_; }
    // Dots per inch divided by 25.4: a 96 dpi printer gives about 3.78 pixels per mm.
    double pxPerMm() const override { return printer_->resolution() / 25.4; }
    bool end() override { return painter_.end(); }
    void abort() override {
        // Ending a painter that is not active makes Qt print a warning, so this is tested first.
        if (painter_.isActive())
            painter_.end();
    }
    QString errorText() const override { return {}; }

private:
    QPrinter* printer_;
    QPainter painter_;
};

}  // namespace

PrintWindow::PrintWindow(Workbench& wb, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      wb_(wb), main_(mainWindow), queues_(std::make_unique<QtPrinterQueues>()) {
    setObjectName(QStringLiteral("FPrnt"));
    setWindowTitle(QStringLiteral("Print"));
    FPrnt& p = prntOf(wb_);
    // Lends the queues to FPrnt while the window keeps owning them; the destructor takes the
    // pointer back.
    p.queues = queues_.get();
    build();
    connect(&p, &FPrnt::changed, this, &PrintWindow::sync);
    connect(&p, &FPrnt::focusRequested, this, &PrintWindow::focusOn);
    connect(&p, &FPrnt::visibilityRequested, this, &PrintWindow::setVisibleRequested);
    // The window goes and comes back with the main window's minimising.
    if (main_)
        main_->installEventFilter(this);
    // The picture names follow the main window's pictures.
    connect(&wb_.f.BxPctrF, &PictureCanvas::changed, this, [this] {
        // A hidden window skips the work when the main picture changes.
        if (isVisible()) {
            refreshPictureNames(wb_);
            sync();
        }
    });
    // Must follow build, because sync looks up labels and buttons by name and uses them without a
    // test.
    sync();
}

PrintWindow::~PrintWindow() {
    // The FPrnt may live on after the window. With the pointer cleared, hoverHint falls back to
    // its PDF text instead of using destroyed queues.
    if (FPrnt* p = prntIfAny(wb_))
        p->queues = nullptr;
}

// Makes a label that acts as a button. QLabel has no click signal, so the event filter supplies
// the clicks; kinds_ tells labelClicked what to do, and labels_ lets sync find the label by name.
QLabel* PrintWindow::clickLabel(const QString& name, const QString& caption, PrintLabel kind) {
    auto* l = new QLabel(caption);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
    labels_.insert(name, l);
    kinds_.insert(l, kind);
    return l;
}

void PrintWindow::build() {
    auto* grid = new QGridLayout(this);
    grid->setSpacing(3);
    // Labels made here are not entered in kinds_, so a click does nothing unless labelClicked
    // knows the name. They still pass through the event filter for hover hints.
    auto plain = [&](const QString& name, const QString& caption) {
        auto* l = new QLabel(caption);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        l->installEventFilter(this);
        labels_.insert(name, l);
        return l;
    };
    auto boxAt = [&](const QString& name, int row, int col) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        e->setMaximumWidth(70);
        e->installEventFilter(this);
        boxes_.insert(name, e);
        // textEdited fires only for typing, not for setText, so the texts that sync writes do not
        // come back here. The name is captured by value because the handler outlives this call.
        connect(e, &QLineEdit::textEdited, this, [this, name](const QString& t) {
            if (QString* field = boxText(prntOf(wb_), name))
                *field = t;
        });
        grid->addWidget(e, row, col);
        return e;
    };
    // Takes a plain function pointer, so commands that need further arguments are wrapped in
    // lambdas without captures.
    auto buttonAt = [&](const QString& name, const QString& caption, int row, int col,
                        void (*run)(Workbench&)) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        b->installEventFilter(this);
        buttons_.insert(name, b);
        connect(b, &QPushButton::clicked, this, [this, run] { run(wb_); });
        grid->addWidget(b, row, col);
        return b;
    };

    // Margins, offsets and gaps.
    grid->addWidget(plain(QStringLiteral("LSp"), QStringLiteral("[mm]")), 0, 0);
    boxAt(QStringLiteral("TUSp"), 0, 2);
    boxAt(QStringLiteral("TLSp"), 1, 1);
    boxAt(QStringLiteral("TRSp"), 1, 3);
    boxAt(QStringLiteral("TDSp"), 2, 2);
    grid->addWidget(plain(QStringLiteral("LUDf"), QStringLiteral("U Error")), 3, 0);
    boxAt(QStringLiteral("TUDf"), 3, 1);
    grid->addWidget(plain(QStringLiteral("LLDf"), QStringLiteral("L Error")), 3, 2);
    boxAt(QStringLiteral("TLDf"), 3, 3);
    grid->addWidget(plain(QStringLiteral("LSDf"), QStringLiteral("Front Interval")), 4, 0);
    boxAt(QStringLiteral("TSDf"), 4, 1);
    grid->addWidget(plain(QStringLiteral("LEDf"), QStringLiteral("Rear Interval")), 4, 2);
    boxAt(QStringLiteral("TEDf"), 4, 3);

    // Header and footer slots.
    const char* slotNames[] = {"LPUL", "LPUC", "LPUR", "LPDL", "LPDC", "LPDR"};
    const char* slotTitles[] = {"U   L", "File Name", "U   R", "D   L", "D   M", "D   R"};
    for (int i = 0; i < 6; ++i) {
        // Each group of three slots takes a row of titles and a row of captions. For i = 4, 4 / 3
        // * 2 is 2, so the title goes to row 7, column 1 and the caption below it to row 8.
        const int row = 5 + i / 3 * 2, col = i % 3;
        // A title is named after its slot plus "T", such as LPULT; sync and the hover code
        // recognise titles by that form. PrintLabel(i) requires the slot labels to have the values
        // 0 to 5 in the order of these names.
        auto* title = clickLabel(QString::fromLatin1(slotNames[i]) + QStringLiteral("T"),
                                 QString::fromUtf8(slotTitles[i]), PrintLabel(i));
        title->setFrameStyle(QFrame::NoFrame);
        grid->addWidget(title, row, col);
        grid->addWidget(clickLabel(QString::fromLatin1(slotNames[i]), {}, PrintLabel(i)), row + 1, col);
    }

    // Paper.
    grid->addWidget(clickLabel(QStringLiteral("LPprSzStd"), {}, L::StandardPaper), 9, 0);
    grid->addWidget(clickLabel(QStringLiteral("LPprSzOthr"), {}, L::OtherPaper), 9, 1, 1, 2);
    grid->addWidget(clickLabel(QStringLiteral("LHght"), {}, L::Height), 10, 0);
    boxAt(QStringLiteral("TPSz1"), 10, 1);
    grid->addWidget(clickLabel(QStringLiteral("LWdth"), {}, L::Width), 10, 2);
    boxAt(QStringLiteral("TPSz2"), 10, 3);
    grid->addWidget(plain(QStringLiteral("LDrvrSz"), QStringLiteral("Driver Size")), 11, 0);
    grid->addWidget(plain(QStringLiteral("LDrvrSzNm"), {}), 11, 1, 1, 3);

    // Pages, numbers, columns.
    boxAt(QStringLiteral("TPagS"), 12, 0);
    boxAt(QStringLiteral("TPagE"), 12, 1);
    grid->addWidget(plain(QStringLiteral("LPagE"), QStringLiteral("E=End")), 12, 2);
    boxAt(QStringLiteral("TStPgNmbr"), 12, 3);
    grid->addWidget(plain(QStringLiteral("LLNo"), QStringLiteral("LineNo. Differ")), 13, 0);
    boxAt(QStringLiteral("TLNo"), 13, 1);
    grid->addWidget(clickLabel(QStringLiteral("LPrnDv"), {}, L::Columns), 13, 2);
    grid->addWidget(clickLabel(QStringLiteral("LPDf"), {}, L::Every2), 13, 3);
    grid->addWidget(clickLabel(QStringLiteral("LClrM"), {}, L::Colour), 14, 0);
    grid->addWidget(clickLabel(QStringLiteral("LBth"), {}, L::Duplex), 14, 1);
    grid->addWidget(clickLabel(QStringLiteral("LQlty"), {}, L::Quality), 14, 2);
    grid->addWidget(clickLabel(QStringLiteral("LFntChng"), {}, L::FontChange), 14, 3);

    // Pictures.
    grid->addWidget(clickLabel(QStringLiteral("LPctrDt"), {}, L::PictureSource), 15, 0);
    grid->addWidget(clickLabel(QStringLiteral("LPctrPt"), {}, L::PicturePosition), 15, 1);
    grid->addWidget(clickLabel(QStringLiteral("LPctrX"), QStringLiteral("[mm]              X"), L::PictureX), 16, 0);
    boxAt(QStringLiteral("TPctrX"), 16, 1);
    grid->addWidget(clickLabel(QStringLiteral("LPctrY"), QStringLiteral(" [mm]              Y"), L::PictureY), 16, 2);
    boxAt(QStringLiteral("TPctrY"), 16, 3);
    auto* back = plain(QStringLiteral("LPrvwBkClr"), QStringLiteral("Back Collar"));
    back->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Without this the label would not paint its own background, and the colour set by sync would
    // not show.
    back->setAutoFillBackground(true);
    grid->addWidget(back, 15, 2);
    grid->addWidget(plain(QStringLiteral("LPcNm"), {}), 15, 3);

    // Buttons.
    buttonAt(QStringLiteral("BPrntSt"), QStringLiteral("Start (&S)"), 17, 0, BPrntSt_Click);
    buttonAt(QStringLiteral("BPrntTxt"), QStringLiteral("Text (&T)"), 17, 1, BPrntTxt_Click);
    buttonAt(QStringLiteral("BLnPrnt"), QStringLiteral("Select 1 Line (&L)"), 17, 2, BLnPrnt_Click);
    buttonAt(QStringLiteral("BPrntPctr"), QStringLiteral("Picture (&P)"), 17, 3, BPrntPctr_Click);
    buttonAt(QStringLiteral("BPrntPrvw"), QStringLiteral("Preview (&V)"), 18, 0, BPrntPrvw);
    buttonAt(QStringLiteral("BPrvwEnd"), QStringLiteral("Preview End (&X)"), 18, 1, BPrvwEnd_Click);
    buttonAt(QStringLiteral("BPrntEnd"), QStringLiteral("Send End (&Z)"), 18, 2, BPrntEnd);
    buttonAt(QStringLiteral("BPrntCncl"), QStringLiteral("Cancel"), 18, 3, BPrntCncl);
    buttonAt(QStringLiteral("BDrvrSnd"), QStringLiteral("Send to Driver"), 19, 0, [](Workbench& w) { PrntrDrvrSend(w, 0); });
    buttonAt(QStringLiteral("BDrvrDt"), QStringLiteral("Driver Data"), 19, 1, FPrDrvrSet);
    buttonAt(QStringLiteral("BINIRc"), QStringLiteral("Record to INIFile"), 19, 2,
             [](Workbench& w) { printLabelClick(w, PrintLabel::Record); });
    buttonAt(QStringLiteral("BPrntExit"), QStringLiteral("Exit (&E)"), 19, 3, BPrntExit);
    // This button and the next run member functions of the window instead of Workbench commands,
    // so they are made by hand. They get no event filter and therefore no hover hints.
    auto* select = new QPushButton(QStringLiteral("Printer Select"));
    select->setObjectName(QStringLiteral("BPrntrSlct"));
    buttons_.insert(select->objectName(), select);
    connect(select, &QPushButton::clicked, this, &PrintWindow::selectPrinter);
    grid->addWidget(select, 20, 0, 1, 2);
    auto* all = new QPushButton(QStringLiteral("All Pages Preview"));
    all->setObjectName(QStringLiteral("BAllPrvw"));
    buttons_.insert(all->objectName(), all);
    connect(all, &QPushButton::clicked, this, &PrintWindow::previewAllPages);
    grid->addWidget(all, 20, 2, 1, 2);

    // Message lines.
    int row = 21;
    for (const char* name : {"LblPgA", "LMssgPr", "LMvMssgKy", "LMvMssgInf"}) {
        QLabel* l = QString::fromLatin1(name) == u"LblPgA"
                        ? clickLabel(QString::fromLatin1(name), {}, L::PageEstimate)
                        : QString::fromLatin1(name) == u"LMvMssgKy"
                              ? clickLabel(QString::fromLatin1(name), {}, L::KeyHint)
                              : plain(QString::fromLatin1(name), {});
        l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        // Keeps an empty line as high as a filled one, so the layout does not jump when a message
        // appears.
        l->setMinimumHeight(fontMetrics().height() + 4);
        grid->addWidget(l, row++, 0, 1, 4);
    }

    // The preview page: scrollable over the main window.
    pageBox_ = new QScrollArea(main_);
    pageBox_->setObjectName(QStringLiteral("BxPctrCpy1"));
    auto* view = new PictureView(&wb_.f.BxPctrCpy1);
    // The scroll area takes ownership of the view. It must not resize it either, because sync
    // gives the view the exact size of the page.
    pageBox_->setWidget(view);
    pageBox_->setWidgetResizable(false);
    pageBox_->hide();
}

// Copies FPrnt into the controls. It runs after each changed signal and after direct edits of the
// state, so it may be called at any time once build is done.
void PrintWindow::sync() {
    // Stops a nested call, in case updating a control leads to another changed signal.
    if (syncing_)
        return;
    syncing_ = true;
    FPrnt& p = prntOf(wb_);
    for (auto it = boxes_.begin(); it != boxes_.end(); ++it) {
        // Written only when different: setText puts the cursor at the end, which would disturb
        // someone typing in the middle of a box.
        if (const QString* t = boxText(p, it.key()); t && it.value()->text() != *t)
            it.value()->setText(*t);
        // Page range, numbering and picture position may still be changed during a job or a
        // preview in progress, though not once it is finished. At PrntPrvwSw 11 TPagS is enabled
        // while TUSp is not.
        const bool range = it.key() == u"TPagS" || it.key() == u"TPagE" || it.key() == u"TStPgNmbr" ||
                           it.key() == u"TLNo" || it.key() == u"TPctrX" || it.key() == u"TPctrY";
        it.value()->setEnabled(p.setupOn || (range && p.PrntPrvwSw != 13));
    }
    for (auto it = kinds_.begin(); it != kinds_.end(); ++it) {
        QLabel* l = it.key();
        // A title shares its kind with the caption below it, so without this test both would show
        // the slot's caption.
        if (l->objectName().endsWith(u'T') && l->objectName().startsWith(u"LP") && l->objectName().size() == 5)
            continue;   // a slot's title
        if (l->objectName() == u"LPctrX" || l->objectName() == u"LPctrY")
            continue;
        const QString caption = printLabelCaption(wb_, it.value());
        if (l->text() != caption)
            l->setText(caption);
    }
    labels_.value(QStringLiteral("LClrM"))->setStyleSheet(p.setup.PrClM == 1 ? QStringLiteral("color: black")
                                                                              : QStringLiteral("color: darkcyan"));
    // Has to come after the loop, which has just written the portrait names into both labels.
    const bool landscape = p.setup.PrDrc == 2;
    labels_.value(QStringLiteral("LHght"))->setText(landscape ? QStringLiteral("Width") : QStringLiteral("Height"));
    labels_.value(QStringLiteral("LWdth"))->setText(landscape ? QStringLiteral("Height") : QStringLiteral("Width"));
    labels_.value(QStringLiteral("LMssgPr"))->setText(p.LMssgPr);
    labels_.value(QStringLiteral("LMvMssgInf"))->setText(p.LMvMssgInf);
    labels_.value(QStringLiteral("LDrvrSzNm"))->setText(p.LDrvrSzNm);
    labels_.value(QStringLiteral("LPcNm"))->setText(p.LPcNm);
    QPalette pal = labels_.value(QStringLiteral("LPrvwBkClr"))->palette();
    // The colour number keeps red in the lowest byte, then green, then blue: 255 is pure red.
    pal.setColor(QPalette::Window, QColor(p.PrvwBkClr & 0xFF, (p.PrvwBkClr >> 8) & 0xFF, (p.PrvwBkClr >> 16) & 0xFF));
    labels_.value(QStringLiteral("LPrvwBkClr"))->setPalette(pal);

    buttons_.value(QStringLiteral("BPrntSt"))->setEnabled(p.startOn);
    buttons_.value(QStringLiteral("BPrntPrvw"))->setEnabled(p.previewOn);
    buttons_.value(QStringLiteral("BPrntTxt"))->setEnabled(p.textOn);
    buttons_.value(QStringLiteral("BPrntPctr"))->setEnabled(p.pictureOn);
    buttons_.value(QStringLiteral("BLnPrnt"))->setEnabled(p.lineOn);
    buttons_.value(QStringLiteral("BPrntEnd"))->setEnabled(p.sendEndOn);
    buttons_.value(QStringLiteral("BPrvwEnd"))->setEnabled(p.previewEndOn);
    // Enabled only while a print job holds a recording, with the same limits that previewAllPages
    // checks again.
    buttons_.value(QStringLiteral("BAllPrvw"))->setEnabled(p.PrntPrvwSw >= 1 && p.PrntPrvwSw <= 3);
    buttons_.value(QStringLiteral("BPrntrSlct"))->setEnabled(p.PrntPrvwSw == 0);
    for (const char* n : {"BDrvrSnd", "BDrvrDt", "BINIRc"})
        buttons_.value(QString::fromLatin1(n))->setEnabled(p.setupOn);

    // The preview page over the main window.
    if (p.pageBoxShown && p.Visible) {
        auto* view = static_cast<PictureView*>(pageBox_->widget());
        view->setFixedSize(wb_.f.BxPctrCpy1.widthPx(), wb_.f.BxPctrCpy1.heightPx());
        // Centred on the main window, its top half a label height above the program box's;
        // a page larger than the window scrolls.
        QWidget* client = main_;
        const int top = previewPageTop();
        // With a main window of 1000 x 700, a page of 794 x 1123 and top 50, the box becomes 814 x
        // 650 and starts at x 93; the rest of the page is reached by scrolling.
        const int w = std::min(view->width() + 20, client->width());
        const int h = std::min(view->height() + 20, client->height() - top);
        // Stays at least 100 pixels high even when the top leaves less room.
        pageBox_->setGeometry((client->width() - w) / 2, top, w, std::max(100, h));
        pageBox_->show();
        pageBox_->raise();
        view->update();
    } else {
        pageBox_->hide();
    }
    syncing_ = false;
}

// LblH is in twips and is converted to pixels; until it is set, the font height plus 6 takes its
// place. With the program box at 400 and a label height of 20, the result is 390. Without a
// program box the sum is negative and the page starts at 0.
int PrintWindow::previewPageTop() const {
    const double label = wb_.f.LblH > 0 ? wb_.f.LblH / kTwipsPerPixel : fontMetrics().height() + 6;
    const QWidget* tfx = main_ ? main_->findChild<QWidget*>(QStringLiteral("TFX")) : nullptr;
    const int tfxTop = tfx ? tfx->mapTo(main_, QPoint(0, 0)).y() : 0;
    return std::max(0, int(std::lround(tfxTop - label / 2)));
}

void PrintWindow::place() {
    if (!main_)
        return;
    // The size must be settled first, because the position below is worked out from it.
    adjustSize();
    const QRect m = main_->frameGeometry();
    const int labelHeight = fontMetrics().height() + 6;
    const QRect own = frameGeometry();
    // Centred on the main window, with the lower edge one and a half label heights above its
    // bottom, but not above its top. With a bottom of 900, labels of 20 and a height of 500, the
    // top edge is at 370.
    move(m.center().x() - own.width() / 2, std::max(m.top(), m.bottom() - labelHeight * 3 / 2 - own.height()));
}

void PrintWindow::setVisibleRequested(bool shown) {
    if (!shown) {
        hide();
        sync();
        return;
    }
    // Only a window that was hidden gets placed, so one the user has moved stays where it is. The
    // placing follows show because the frame's size is known only then.
    const bool first = !isVisible();
    show();
    if (first)
        place();
    raise();
    activateWindow();
    sync();
}

// Ignores a name it does not know and a control that is disabled or hidden. A sender must
// therefore emit changed first, as finishPreview does, so that sync has enabled the control by the
// time the focus is asked for.
void PrintWindow::focusOn(const QString& name) {
    QWidget* w = boxes_.value(name);
    if (!w)
        w = buttons_.value(name);
    if (w && w->isEnabled() && w->isVisible())
        w->setFocus();
}

void PrintWindow::labelClicked(QLabel* label, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // A plain click on the message line does nothing; with Alt the message opens in a dialog,
    // where a long text can be read in full.
    if (label->objectName() == u"LMssgPr") {
        if (modifiers & Qt::AltModifier) {
            const MessageBoxText m = messageBoxText(wb_);
            if (wb_.svc.dialogs)
                wb_.svc.dialogs->message(m.title, m.text, IDialogs::Buttons::Ok);
        }
        return;
    }
    if (label->objectName() == u"LPrvwBkClr") {
        PrvwBkClr_Click(wb_);
        return;
    }
    auto it = kinds_.find(label);
    if (it != kinds_.end())
        printLabelClick(wb_, it.value(), button == Qt::RightButton);
}

// Finds the button whose caption carries the pressed letter: "Start (&S)" answers to Alt+S.
// Disabled buttons are returned as well, since the caller decides whether to click.
QPushButton* PrintWindow::mnemonicButton(const QKeyEvent* key) const {
    const Qt::KeyboardModifiers m = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (m != Qt::AltModifier || key->key() < Qt::Key_A || key->key() > Qt::Key_Z)
        return nullptr;
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key->key())));
    // A caption without a marked letter gives an empty key sequence, which cannot equal the wanted
    // one.
    for (QPushButton* b : buttons_)
        if (QKeySequence::mnemonic(b->text()) == wanted)
            return b;
    return nullptr;
}

bool PrintWindow::keyPress(QObject* watched, QKeyEvent* key) {
    // Alt and a button's letter press that button. The main window's menus have some of the
    // same letters (Text, Program, Edit); a tool window shares its parent's shortcuts, so
    // left to Qt those would only move the focus.
    if (QPushButton* b = mnemonicButton(key)) {
        if (b->isEnabled() && b->isVisible())
            b->click();
        // The key is used up even when the button is disabled, so it does not open a main menu
        // with the same letter.
        return true;
    }
    const int k = key->key();
    const Qt::KeyboardModifiers m = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Shift+Ctrl cancels when pressed and released alone, never as part of another chord.
    // (The press of a modifier key may or may not carry its own modifier.)
    const Qt::KeyboardModifiers both = m | (k == Qt::Key_Shift ? Qt::ShiftModifier : Qt::NoModifier) |
                                       (k == Qt::Key_Control ? Qt::ControlModifier : Qt::NoModifier);
    // Only notes the pair, since a third key may still follow; the cancel happens on release in
    // eventFilter. The exact comparison excludes chords that also hold Alt.
    if ((k == Qt::Key_Shift || k == Qt::Key_Control) && both == (Qt::ShiftModifier | Qt::ControlModifier)) {
        shiftCtrlAlone_ = true;
        return false;
    }
    // Another key makes the pair part of a longer chord, so releasing it no longer cancels.
    if (k != Qt::Key_Shift && k != Qt::Key_Control)
        shiftCtrlAlone_ = false;
    if (m == Qt::NoModifier && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Up || k == Qt::Key_Down)) {
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            const QString to = focusTarget(w->objectName(), k == Qt::Key_Enter ? Qt::Key_Return : k);
            if (!to.isEmpty()) {
                // When the next box is disabled the focus stays put, yet the key still counts as
                // handled.
                if (QLineEdit* target = boxes_.value(to); target && target->isEnabled())
                    target->setFocus();
                return true;
            }
        }
    }
    return FPrntKeyDown(wb_, k, key->modifiers());
}

bool PrintWindow::eventFilter(QObject* watched, QEvent* event) {
    // Events of the main window are only observed and passed on, so this filter does not change
    // how it behaves.
    if (watched == main_) {
        if (event->type() == QEvent::WindowStateChange)
            FPrntFollowMain(wb_, main_->isMinimized());
        return false;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The window's keys come as key presses, before any menu key of the main window.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead
        // of triggering a shortcut; keyPress then does the work.
        if (isFPrntKey(key->key(), key->modifiers()) || mnemonicButton(key)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        if (keyPress(watched, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // The first release of either key cancels. Clearing the flag beforehand keeps the release
        // of the second key from cancelling again.
        if (shiftCtrlAlone_ && (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control)) {
            shiftCtrlAlone_ = false;
            BPrntCncl(wb_);
            return true;
        }
        break;
    }
    case QEvent::Enter:
        if (auto* o = qobject_cast<QWidget*>(watched)) {
            QString name = o->objectName();
            // Turns a title's name into that of its slot, LPULT into LPUL, because the hint table
            // lists only the slots.
            if (name.size() == 5 && name.startsWith(u"LP") && name.endsWith(u'T'))
                name.chop(1);
            showHoverHint(wb_, name);
        }
        break;
    case QEvent::MouseButtonPress:
        // Presses with other mouse buttons are passed on too, since the paper labels treat the
        // right one differently.
        if (auto* l = qobject_cast<QLabel*>(watched)) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            labelClicked(l, mouse->button(), mouse->modifiers());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Covers keys that reach the window itself, either because no filtered child has the focus or
// because a child let them through.
bool PrintWindow::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isFPrntKey(key->key(), key->modifiers()) || mnemonicButton(key)) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && keyPress(this, static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::WindowActivate)
        FPrntActivate(wb_);
    return QWidget::event(event);
}

void PrintWindow::closeEvent(QCloseEvent* event) {
    // The title bar's close button hides the window as F2 does; Exit ends its use.
    event->ignore();
    FPrntHide(wb_);
}

void PrintWindow::selectPrinter() {
    FPrnt& p = prntOf(wb_);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        p.LMssgPr = QStringLiteral("Printer None Registration    ( Send End --> PDF File )");
        sync();
        return;
    }
    QPrinter printer;
    // Preselects the current destination in the dialog. "PDF" is a destination of this program and
    // not a printer name, so it is left out.
    if (!p.setup.PrDst.isEmpty() && p.setup.PrDst.compare(u"PDF", Qt::CaseInsensitive) != 0)
        printer.setPrinterName(p.setup.PrDst);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only the printer's name is taken over; the QPrinter is local, and other choices made in the
    // dialog end with it.
    p.setup.PrDst = printer.printerName();
    p.LMssgPr = QStringLiteral("Printer  ") + p.setup.PrDst;
    sync();
}

void PrintWindow::previewAllPages() {
    FPrnt& p = prntOf(wb_);
    // Outside a running job there is no print recording to show; the test repeats that of the
    // button because the state may have changed since the last sync.
    if (!(p.PrntPrvwSw >= 1 && p.PrntPrvwSw <= 3))
        return;
    QPrinter printer(QPrinter::ScreenResolution);
    // Puts the origin at the paper's corner instead of the printable area, because recorded
    // positions are measured from the paper.
    printer.setFullPage(true);
    // Set before the dialog opens, since PreviewTarget ignores the sheet sizes it is given.
    printer.setPageLayout(sheetLayout(PrintJob::sheetSize(p.setup)));
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("AllPagesPreview"));
    // The dialog can ask for the pages repeatedly, so each request gets a fresh target on the
    // printer it passes in. The leading colons inside select the free function instead of this
    // member.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        PreviewTarget t(target);
        ::previewAllPages(wb_, t);
    });
    dialog.exec();
    sync();
}
