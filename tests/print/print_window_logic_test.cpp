// The print window's procedures on a workbench with fake services: the job to a PDF file
// or a queue, the label cycles and keys, the focus table, pictures and the preview.
#include "core/workbench.h"
#include "print/fprnt.h"
#include "print/pdf_target.h"
#include "print/print_commands.h"
#include "print/print_preview.h"
#include "print/printer_queues.h"
#include "support/pdf_probe.h"
#include "support/test_bench.h"
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Rows are numbered with three digits and joined by CR LF with none at the end. The default bench
// text of 130 rows makes three pages of 60, 60 and 10.
QString lines(int from, int to) {
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QStringLiteral("L%1").arg(i, 3, 10, QChar(u'0'));
    return l.join(QStringLiteral("\r\n"));
}

// A queue list with one queue whose target records what it gets and can fail at its end.
class FakeQueues : public PrinterQueues {
public:
    // Writes its results into the owning FakeQueues, because the tests read them after the target
    // has been handed to the job. The FakeQueues object must therefore outlive its targets.
    class Target : public PrintTarget {
    public:
        explicit Target(FakeQueues& q) : q_(q) {}
        // Each begin sets the count back to 1, so a repeated send does not add to the sheets of
        // the failed one.
        bool begin(QSizeF) override { q_.sheets = 1; return painter_.begin(&q_.image); }
        bool newPage(QSizeF) override { ++q_.sheets; return true; }
        QPainter* painter() override { return &painter_; }
        double pxPerMm() const override { return 1; }
        // The painter is closed before the wanted result is reported, so a failed end leaves no
        // painter open on the shared image.
        bool end() override { painter_.end(); q_.ended = !q_.failEnd; return q_.ended; }
        void abort() override { if (painter_.isActive()) painter_.end(); }
        QString errorText() const override { return QStringLiteral("disk full"); }
    private:
        FakeQueues& q_;
        QPainter painter_;
    };
    QStringList names() const override { return {QStringLiteral("office")}; }
    QString defaultName() const override { return QStringLiteral("office"); }
    // These values differ from the window's defaults, so a test can tell that they were taken
    // over. The three names at the end appear in the hover text of BDrvrSnd.
    bool driverData(const QString&, DriverData& d, QString&) const override {
        d.PrClM = 1; d.PrDrc = 2; d.PrntrQlty = 600; d.PrBth = 1; d.PrntrPprSz = 13;
        d.device = QStringLiteral("office"); d.driver = QStringLiteral("Generic"); d.port = QStringLiteral("ipp");
        return true;
    }
    // An empty answer accepts the setup. Above 400 the answer is an error number, which the window
    // puts at the front of its message.
    QString check(const QString&, const PageSetup& s) const override {
        return s.PprSzX > 400 ? QStringLiteral("380") : QString();
    }
    // Asks check first, so a setup refused there also cannot be opened; the reason goes to error
    // and the result is null. Otherwise the caller owns the target.
    std::unique_ptr<PrintTarget> open(const QString& queue, const PageSetup& s, const QString&, QString& error) override {
        const QString why = check(queue, s);
        if (!why.isEmpty()) {
            error = why;
            return nullptr;
        }
        return std::make_unique<Target>(*this);
    }
    QImage image{20, 20, QImage::Format_RGB32};
    int sheets = 0;
    bool ended = false, failEnd = false;
};

// A workbench with the print window already opened on the given text. The references wb and p
// point into bench, so bench must stay declared before them.
struct PrintBench {
    TestBench bench;
    QTemporaryDir dir;
    Workbench& wb = bench.wb();
    FPrnt& p = prntOf(bench.wb());

    explicit PrintBench(const QString& text = lines(1, 130)) {
        // The row and page counts in the tests, such as 60 rows a page, hold for this font and
        // size. Font and text are set before the window opens, because opening it works out the
        // geometry.
        wb.settings.cur.TFnNm = QStringLiteral("DejaVu Sans");
        wb.settings.cur.TFnSz = 10.5;
        wb.f.TFX->setText(text);
        PrntTrSt(wb);
    }
    FakeDialogs& dialogs() { return bench.fakes().dialogs; }
    QString pdf(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
};

// Counts the sheets it is given.
class CountingTarget : public PrintTarget {
public:
    // All sheets are painted over the same 4 x 4 image, so a job of a thousand pages needs no more
    // memory than one page.
    bool begin(QSizeF) override { sheets = 1; return painter_.begin(&image_); }
    bool newPage(QSizeF) override { ++sheets; return true; }
    QPainter* painter() override { return &painter_; }
    double pxPerMm() const override { return 0.1; }
    bool end() override { ended = true; return painter_.end(); }
    void abort() override { if (painter_.isActive()) painter_.end(); }
    QString errorText() const override { return {}; }
    int sheets = 0;
    bool ended = false;
private:
    QImage image_{4, 4, QImage::Format_RGB32};
    QPainter painter_;
};

// QImage stores its resolution in dots per metre, so 96 dpi becomes 96 / 0.0254, rounded to 3780.
// Sizes in millimetres worked out from it are slightly off, hence the tolerances in the picture
// test.
QImage filled(int w, int h, int dpi) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    return img;
}

}  // namespace

TEST(PrintWindowLogic, PrintOpensTheWindowOnceAndExitHandsTheActivationOn) {
    PrintBench b;
    EXPECT_TRUE(b.p.Visible);
    EXPECT_EQ(b.wb.f.FPrntEnbl, 1);
    EXPECT_EQ(b.wb.f.LstFrm, u"FPrnt");
    EXPECT_EQ(b.p.LDrvrSzNm, u"A4 (9)");
    // In portrait the first box holds the height and the second the width; landscape swaps them.
    EXPECT_EQ(b.p.boxes.TPSz1, u"297");
    EXPECT_EQ(b.p.boxes.TPSz2, u"210");
    EXPECT_EQ(b.p.LPctrDt, u"AddPctrBx");
    // Without a job just Start and Preview are offered; the buttons that add or send data wait
    // until one has begun.
    EXPECT_TRUE(b.p.startOn && b.p.previewOn);
    EXPECT_FALSE(b.p.textOn || b.p.pictureOn || b.p.lineOn || b.p.sendEndOn || b.p.previewEndOn);
    EXPECT_TRUE(b.p.LMssgPr.startsWith(u"1Page = 60 Row     1Row = 82 Character"));
    FPrntHide(b.wb);
    EXPECT_FALSE(b.p.Visible);
    // Hiding does not close the window: it stays in use, so the key can bring it back.
    FPrntReShowKey(b.wb);
    EXPECT_TRUE(b.p.Visible);
    // Marks another window as open, so that Exit has one to name as the last active form.
    b.wb.f.FDtBsEnbl = 1;
    BPrntExit(b.wb);
    EXPECT_EQ(b.wb.f.FPrntEnbl, 0);
    EXPECT_EQ(b.wb.f.LstFrm, u"FDtBs");
    PrntReShw(b.wb);   // not in use: nothing
    EXPECT_FALSE(b.p.Visible);
}

TEST(PrintWindowLogic, TheWindowGoesAndComesBackWithTheMinimisedMainWindow) {
    PrintBench b;
    // The flag is true when the main window is minimised and false when it returns. FPrntVsbl
    // follows the window both ways.
    FPrntFollowMain(b.wb, true);
    EXPECT_FALSE(b.p.Visible);
    EXPECT_EQ(b.wb.f.FPrntVsbl, 0);
    FPrntFollowMain(b.wb, false);
    EXPECT_TRUE(b.p.Visible);
    EXPECT_EQ(b.wb.f.FPrntVsbl, 1);
    // Hidden by F2 first: it stays hidden.
    FPrntHide(b.wb);
    FPrntFollowMain(b.wb, true);
    FPrntFollowMain(b.wb, false);
    EXPECT_FALSE(b.p.Visible);
    // Activated while the main window is minimised: hidden again, back with the main window.
    FPrntReShowKey(b.wb);
    b.bench.fakes().window.setState(WindowState::Minimised);
    FPrntActivate(b.wb);
    EXPECT_FALSE(b.p.Visible);
    b.bench.fakes().window.setState(WindowState::Normal);
    // The hide done by FPrntActivate is undone here, unlike the one made with F2, so the two kinds
    // of hiding must be remembered separately.
    FPrntFollowMain(b.wb, false);
    EXPECT_TRUE(b.p.Visible);
}

TEST(PrintWindowLogic, SendEndWritesThePdfTheUserNamesAndACancelledDialogKeepsTheJob) {
    if (!pdfToolsPresent())
        GTEST_SKIP() << "poppler-utils missing";
    PrintBench b;
    BPrntSt_Click(b.wb);
    EXPECT_TRUE(b.p.LMssgPr.startsWith(u"Start"));
    // A running job locks the setup and Start, and opens the buttons that add data or send it.
    EXPECT_TRUE(b.p.textOn && b.p.sendEndOn && !b.p.startOn && !b.p.setupOn);
    BPrntTxt_Click(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"TextData Send");
    // An empty path is the answer of a cancelled dialog. This bench sets no queues, so Send End
    // asks for a file name.
    b.dialogs().queueSaveFile(QString());
    BPrntEnd(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"PDF File  None Select    ( PrintData Keep )");
    EXPECT_EQ(b.p.job.pages().size(), 3u);
    // The switch stays nonzero while the job is held, which lets the second BPrntEnd send the same
    // three pages.
    EXPECT_NE(b.p.PrntPrvwSw, 0);
    const QString path = b.pdf("job.pdf");
    b.dialogs().queueSaveFile(path);
    BPrntEnd(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"Send End");
    EXPECT_EQ(b.p.PrntPrvwSw, 0);
    // After a successful send the buttons are back as they were before Start, and the setup can be
    // changed again.
    EXPECT_TRUE(b.p.startOn && b.p.setupOn && !b.p.sendEndOn);
    EXPECT_EQ(pdfPageCount(path), 3);
    EXPECT_EQ(b.dialogs().unexpectedCount(), 0);
}

TEST(PrintWindowLogic, CancelDiscardsWithoutAskingForAFile) {
    PrintBench b;
    BPrntSt_Click(b.wb);
    BPrntTxt_Click(b.wb);
    BPrntCncl(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"PrintData Clear");
    EXPECT_TRUE(b.p.job.pages().empty());
    EXPECT_EQ(b.p.PrntPrvwSw, 0);
    // The job is gone, so the end of it must come before any question about a file; the list of
    // dialogs stays empty.
    BPrntEnd(b.wb);   // nothing left to send
    EXPECT_TRUE(b.dialogs().asked().empty());
}

TEST(PrintWindowLogic, QueuesTakeTheJobAndAFailedEndKeepsIt) {
    PrintBench b;
    FakeQueues queues;
    b.p.queues = &queues;
    // A named queue that is gone: the job stays for another destination.
    b.p.setup.PrDst = QStringLiteral("gone");
    BPrntSt_Click(b.wb);
    BPrntTxt_Click(b.wb);
    BPrntEnd(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"484Printer None Registration  ");
    EXPECT_EQ(b.p.job.pages().size(), 3u);
    b.p.setup.PrDst.clear();   // the default queue
    // All pages are painted and the end then fails, which is the latest point at which a send can
    // still go wrong.
    queues.failEnd = true;
    BPrntEnd(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"Printer Error  disk full");
    EXPECT_EQ(b.p.job.pages().size(), 3u);
    queues.failEnd = false;
    BPrntEnd(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"Send End");
    // The failed attempt painted three sheets too, but begin restarts the count, so this is 3 and
    // not 6.
    EXPECT_EQ(queues.sheets, 3);
    EXPECT_TRUE(b.dialogs().asked().empty());
    // Driver Data takes the queue's values; the paper it reports becomes the setup's.
    FPrDrvrSet(b.wb);
    EXPECT_EQ(b.p.setup.PrClM, 1);
    EXPECT_EQ(b.p.setup.PrDrc, 2);
    EXPECT_EQ(b.p.setup.PrBth, 1);
    EXPECT_EQ(b.p.LDrvrSzNm, u"B5 (JIS) (13)");
    EXPECT_EQ(printLabelCaption(b.wb, PrintLabel::Quality), u"600[dpi]");
    EXPECT_EQ(hoverHint(b.wb, QStringLiteral("BDrvrSnd")).info,
              u"office  [ Generic ] [ ipp]    FormSize F8 , Other F7 ");
    // A paper the queue refuses.
    b.p.boxes.TPSz1 = QStringLiteral("500");   // landscape: the first box is the width
    PrntrDrvrSend(b.wb, 0);
    EXPECT_EQ(b.p.LMssgPr, u"380SetError  ");
}

TEST(PrintWindowLogic, LabelsCycleAndShowTheirCaptions) {
    PrintBench b;
    using L = PrintLabel;
    // The rows run in order on one bench, so each starts from the state the row before it left. A
    // new row for the same label must go after the existing ones or their captions change.
    struct Case { L label; bool right; int clicks; const char* caption; };
    const Case cases[] = {
        {L::SlotUL, false, 1, "Date"},            // 2 -> 3
        {L::SlotUL, false, 1, "None"},
        {L::SlotDL, false, 1, "FileName"},
        {L::Columns, false, 1, "2 Column Print"},
        {L::Columns, false, 1, "1 Column Print"},
        {L::Every2, false, 1, "Every 2 pages"},
        {L::Colour, false, 1, "black and white"},
        {L::Colour, false, 1, "Collar"},
        {L::Duplex, false, 1, "Bothfaces 1  "},
        {L::Duplex, false, 1, "Bothfaces 2  "},
        {L::Quality, false, 1, "Quality 4 "},
        {L::Quality, false, 1, "Quality 1 "},
        {L::PicturePosition, false, 1, "Pctr Right"},
        {L::PicturePosition, false, 1, "Pctr Left"},
        {L::PictureSource, false, 1, "PctrBxFile"},
        {L::PictureSource, false, 2, "AddPctrBx"},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.clicks; ++i)
            printLabelClick(b.wb, c.label, c.right);
        EXPECT_EQ(printLabelCaption(b.wb, c.label), QString::fromUtf8(c.caption)) << c.caption;
    }
    // Paper lists forward and backward, the sizes following.
    printLabelClick(b.wb, L::StandardPaper);
    EXPECT_EQ(b.p.LDrvrSzNm, u"B5 (ISO) (34)");
    printLabelClick(b.wb, L::StandardPaper, true);
    printLabelClick(b.wb, L::StandardPaper, true);
    EXPECT_EQ(b.p.LDrvrSzNm, u"A5 (11)");
    // A5 is 148 x 210 mm, and in portrait the first box shows the height.
    EXPECT_EQ(b.p.boxes.TPSz1, u"210");
    printLabelClick(b.wb, L::OtherPaper);       // A5 is not in the other list: 256
    EXPECT_EQ(b.p.setup.PrntrPprSz, 256);
    // One step on from 256 leads to the next entry of the other list, code 43.
    printLabelClick(b.wb, L::OtherPaper);
    EXPECT_EQ(b.p.setup.PrntrPprSz, 43);
    // Orientation: the first box becomes the width.
    printLabelClick(b.wb, L::Height);
    EXPECT_EQ(b.p.setup.PrDrc, 2);
    EXPECT_EQ(b.p.boxes.TPSz1, u"148");
    printLabelClick(b.wb, L::PictureX);
    EXPECT_EQ(b.p.LMssgPr, u" LeftMargin Position");
    // While a job holds the setup the labels stay as they are.
    BPrntSt_Click(b.wb);
    printLabelClick(b.wb, L::Colour);
    // The colour caption is still the one left by the two clicks in the table above, so the click
    // during the job had no effect.
    EXPECT_EQ(printLabelCaption(b.wb, L::Colour), u"Collar");
}

TEST(PrintWindowLogic, FontChangePrintsTheDesignatedRowsInTheirFonts) {
    using L = PrintLabel;
    PrintBench b(QStringLiteral("r1\r\nr2\r\nr3\r\nr4"));
    // No table yet: the switch says so and asks for the language's font commands.
    b.dialogs().queueMessage(IDialogs::Answer::Ok);
    printLabelClick(b.wb, L::FontChange);
    EXPECT_EQ(b.p.LMssgPr, u"Font No Set");
    EXPECT_EQ(printLabelCaption(b.wb, L::FontChange), u"No Set");
    ASSERT_EQ(b.dialogs().asked().size(), 1u);
    EXPECT_EQ(b.dialogs().asked()[0].text, u" #PrFSE，#PrFnt  Execute");
    // Without a font table the line button prints the row at the cursor; with one in force the
    // same button prints rows in their designated fonts, and the hint changes with it.
    EXPECT_EQ(hoverHint(b.wb, QStringLiteral("BLnPrnt")).info, u"Select 1 Line by Cursor");

    // "2m0 2#PrFSE" then a 20 pt red IPAGothic as entry 1; entry 2 never set.
    FMain& f = b.wb.f;
    // Each entry holds family, colour, size and weight. The colour keeps red in its low byte, so
    // 0x0000FF is red, and the weight of 1000 comes out as bold.
    f.PrRowFnt = {{QStringLiteral("DejaVu Sans"), 0, 12, 0}, {QStringLiteral("IPAGothic"), 0x0000FF, 20, 1000}, {}};
    // Entry 1 belongs to this row and entry 2 to the next. Row 2 thus takes entry 1, row 3 entry
    // 2, while rows 1 and 4 lie outside the table and keep the text font.
    f.PrFntRow = 2;
    f.PrFntSw = 1;
    EXPECT_EQ(printLabelCaption(b.wb, L::FontChange), u"Set ON");
    printLabelClick(b.wb, L::FontChange);
    EXPECT_EQ(printLabelCaption(b.wb, L::FontChange), u"Set OFF");
    // The caption click changes just the switch; the table stays, so a second click turns the same
    // fonts on again.
    EXPECT_EQ(f.PrFntSw, 0);
    printLabelClick(b.wb, L::FontChange);
    EXPECT_EQ(printLabelCaption(b.wb, L::FontChange), u"Set ON");
    EXPECT_EQ(hoverHint(b.wb, QStringLiteral("BLnPrnt")).info, u"Designate Row Font   Change PrintData");

    BPrntSt_Click(b.wb);
    // Start has already recorded the header, so its runs are counted first and the printed rows
    // begin at this index.
    const std::size_t header = b.p.job.pages().back().runs.size();
    BLnPrnt_Click(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"Font ChangeData Send");
    // This refers into the job's last page, and row below points into it too. Both become invalid
    // once the job is cancelled, so all checks on them stand before that call.
    const auto& runs = b.p.job.pages().back().runs;
    // Four rows and nothing else: the page is still open, so its footer has not been recorded yet.
    ASSERT_EQ(runs.size(), header + 4);
    const TextRun* row = &runs[header];
    struct Row { const char* text; const char* family; double points; bool bold; QColor colour; };
    const Row rows[] = {
        {"r1", "DejaVu Sans", 10.5, false, QColor(0, 0, 255)},  // before them: the text font
        {"r2", "IPAGothic", 20, true, QColor(255, 0, 0)},       // entry 1
        {"r3", "DejaVu Sans", 12, false, Qt::black},            // entry 2 unset: entry 0
        {"r4", "DejaVu Sans", 10.5, false, QColor(0, 0, 255)},  // after them
    };
    for (const Row& r : rows) {
        EXPECT_EQ(row->text, QString::fromLatin1(r.text));
        EXPECT_EQ(row->font.family(), QString::fromLatin1(r.family)) << r.text;
        EXPECT_DOUBLE_EQ(row->font.pointSizeF(), r.points) << r.text;
        EXPECT_EQ(row->font.bold(), r.bold) << r.text;
        EXPECT_EQ(row->colour, r.colour) << r.text;
        EXPECT_NEAR(row->left, b.p.geo.PrStDX, 1e-9);
        ++row;
    }
    // Each row goes down by its own font's line height.
    EXPECT_NEAR(runs[header + 1].top - runs[header].top, b.p.geo.FntHght, 1e-9);
    // The 20 pt row sets the step down to r3 and the 12 pt row the step to r4. Using the next
    // row's height instead would give different distances.
    EXPECT_NEAR(runs[header + 2].top - runs[header + 1].top, lineHeightOf(20), 1e-9);
    EXPECT_NEAR(runs[header + 3].top - runs[header + 2].top, lineHeightOf(12), 1e-9);
    BPrntCncl(b.wb);

    // Rows beyond the page: as many as fit, and the message says the rest did not.
    QStringList many;
    // More rows than one page can take. The line button stays on the current page and does not
    // open another, unlike the Text button.
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("row%1").arg(i);
    b.wb.f.TFX->setText(many.join(QStringLiteral("\r\n")));
    BPrntSt_Click(b.wb);
    // The header runs already on the page are left out of the count of printed rows.
    const std::size_t before = b.p.job.pages().back().runs.size();
    BLnPrnt_Click(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"None Space   Print Area");
    const std::size_t printed = b.p.job.pages().back().runs.size() - before;
    // The range is loose because the designated rows are taller than the others; plain rows alone
    // would come to about 60.
    EXPECT_GT(printed, 40u);
    EXPECT_LT(printed, 70u);
    for (const TextRun& r : b.p.job.pages().back().runs)
        EXPECT_LE(r.top, b.p.setup.PprSzY - b.p.setup.PrDSp);
    EXPECT_EQ(b.dialogs().unexpectedCount(), 0);
}

TEST(PrintWindowLogic, KeysOfTheWindow) {
    PrintBench b;
    using M = Qt::KeyboardModifier;
    struct Case { int key; Qt::KeyboardModifiers mods; PrintLabel label; const char* caption; };
    // One bench serves the whole table, and each key gives its label a single step from the
    // opening state. The captions therefore also fix the defaults of the labels.
    const Case cases[] = {
        {Qt::Key_F1, M::ShiftModifier, PrintLabel::SlotUL, "Date"},
        {Qt::Key_F2, M::ShiftModifier, PrintLabel::SlotUC, "PageNumber"},
        {Qt::Key_F3, M::ShiftModifier, PrintLabel::SlotUR, "None"},
        {Qt::Key_F4, M::ShiftModifier, PrintLabel::SlotDL, "FileName"},
        {Qt::Key_F5, M::ShiftModifier, PrintLabel::SlotDC, "Date"},
        {Qt::Key_F6, M::ShiftModifier, PrintLabel::SlotDR, "FileName"},
        {Qt::Key_F7, M::ShiftModifier, PrintLabel::Every2, "Every 2 pages"},
        {Qt::Key_F8, M::ShiftModifier, PrintLabel::Columns, "2 Column Print"},
        {Qt::Key_F5, M::ControlModifier, PrintLabel::Duplex, "Bothfaces 1  "},
        {Qt::Key_F6, M::ControlModifier, PrintLabel::Quality, "Quality 4 "},
        {Qt::Key_F9, M::NoModifier, PrintLabel::Colour, "black and white"},
        {Qt::Key_F11, M::NoModifier, PrintLabel::PicturePosition, "Pctr Right"},
        {Qt::Key_F12, M::NoModifier, PrintLabel::PictureSource, "PctrBxFile"},
    };
    for (const Case& c : cases) {
        // The return value says that the window used the key.
        EXPECT_TRUE(FPrntKeyDown(b.wb, c.key, c.mods));
        EXPECT_EQ(printLabelCaption(b.wb, c.label), QString::fromUtf8(c.caption)) << c.caption;
    }
    struct Paper { int key; Qt::KeyboardModifiers mods; int code; };
    // With Ctrl the key steps forward and without it back: 9 to 34, back to 9, then 11. Paper 11
    // is not in the other list, so Ctrl+F3 enters at 256, and a step back from there gives 291.
    const Paper papers[] = {
        {Qt::Key_F4, M::ControlModifier, 34}, {Qt::Key_F4, M::NoModifier, 9},
        {Qt::Key_F4, M::NoModifier, 11}, {Qt::Key_F3, M::ControlModifier, 256},
        {Qt::Key_F3, M::NoModifier, 291},
    };
    for (const Paper& c : papers) {
        FPrntKeyDown(b.wb, c.key, c.mods);
        EXPECT_EQ(b.p.setup.PrntrPprSz, c.code);
    }
    FPrntKeyDown(b.wb, Qt::Key_X, M::ControlModifier);
    EXPECT_EQ(b.p.setup.PrDrc, 2);
    EXPECT_FALSE(FPrntKeyDown(b.wb, Qt::Key_A, M::NoModifier));
    // F2 without a modifier hides the window, while Shift+F2 above changed a slot, so the
    // modifiers have to be looked at before the key is acted on.
    EXPECT_TRUE(FPrntKeyDown(b.wb, Qt::Key_F2, M::NoModifier));
    EXPECT_FALSE(b.p.Visible);
    PrntReShw(b.wb);
    // Alt+F4 leaves the window altogether, unlike F2, and must not be taken for the plain F4 that
    // changes the paper.
    EXPECT_TRUE(FPrntKeyDown(b.wb, Qt::Key_F4, M::AltModifier));
    EXPECT_EQ(b.wb.f.FPrntEnbl, 0);
}

TEST(PrintWindowLogic, FocusTableAndHoverHints) {
    struct Case { const char* box; int key; const char* to; };
    // Return goes round the boxes in entry order while the arrows follow their own links: from
    // TUSp, Return leads to TLSp but Down to TDSp. An empty name means that the key moves nothing.
    const Case focus[] = {
        {"TUSp", Qt::Key_Return, "TLSp"}, {"TUSp", Qt::Key_Down, "TDSp"}, {"TLSp", Qt::Key_Down, "TPctrX"},
        {"TRSp", Qt::Key_Up, "TDSp"}, {"TDSp", Qt::Key_Return, "TUSp"}, {"TUDf", Qt::Key_Up, "TLDf"},
        {"TEDf", Qt::Key_Down, "TSDf"}, {"TPSz2", Qt::Key_Return, "TPSz1"}, {"TPctrY", Qt::Key_Up, "TPctrX"},
        {"TPagS", Qt::Key_Down, "TPagE"}, {"TPagE", Qt::Key_Up, "TPagS"}, {"TPagE", Qt::Key_Return, "TStPgNmbr"},
        {"TStPgNmbr", Qt::Key_Up, "TPagE"}, {"TLNo", Qt::Key_Return, "TPagS"}, {"TLNo", Qt::Key_Up, "TStPgNmbr"},
        {"TLNo", Qt::Key_Left, ""}, {"BPrntSt", Qt::Key_Return, ""},
    };
    for (const Case& c : focus)
        EXPECT_EQ(focusTarget(QString::fromLatin1(c.box), c.key), QString::fromLatin1(c.to)) << c.box;

    PrintBench b;
    struct Hover { const char* control; const char* key; const char* info; };
    const Hover hovers[] = {
        {"BPrntCncl", "Ctrl＋Shift", ""},
        {"LPUC", "Shift + F2", ""},
        {"LBth", "Ctrl + F5", "0 one side (1)   1 width rotate  (2)   2 height rotate (3)"},
        {"LEDf", "", "RowEnd Interval Ajust  [ -10 ~ Ｎ  mm ]  Ｎ < ( FormSize－Margin )"},
        {"LPctrY", "", " Picture ，TextRow  YPosition ( No Input   Print Order )"},
        {"BPrntTxt", "", "TextButton Click , Send End  PrintStart  "},
        {"BPrntEnd", "", "Data Send to Printer  ( Preview   Yes Select )"},
        {"BDrvrSnd", "F6  [ F7, F8 ]", "PDF  [ PDF File ] [ File]    FormSize F8 , Other F7 "},
    };
    for (const Hover& h : hovers) {
        const HoverHint got = hoverHint(b.wb, QString::fromLatin1(h.control));
        EXPECT_EQ(got.key, QString::fromUtf8(h.key)) << h.control;
        EXPECT_EQ(got.info, QString::fromUtf8(h.info)) << h.control;
    }
    showHoverHint(b.wb, QStringLiteral("LBth"));
    EXPECT_EQ(b.p.LMvMssgKy, u"Ctrl + F5");
    // A click on the key hint empties it, until the pointer brings up the next one.
    printLabelClick(b.wb, PrintLabel::KeyHint);
    EXPECT_EQ(b.p.LMvMssgKy, u"");
    // The title is a single blank while a message is shown, and names the column once the message
    // is empty.
    EXPECT_EQ(messageBoxText(b.wb).title, u" ");
    b.p.LMssgPr.clear();
    EXPECT_EQ(messageBoxText(b.wb).title, u"MessageColumn");
}

TEST(PrintWindowLogic, BadSetupBoxesGiveTheirMessagesAndStartIsRefused) {
    struct Case { const char* box; const char* value; const char* message; };
    // The values cover what a number box can go wrong on: far outside the integer range
    // (99999999999 is above 2147483647), zero, and text that is no number.
    const Case cases[] = {
        {"TLSp", "1e300", "MarginSet"},
        {"TLSp", "99999999999", "MarginSet"},
        {"TPSz2", "0", "FormSize"},
        {"TPSz2", "abc", "FormSize"},
        {"TPagS", "0", "1 >1 "},
        {"TPagE", "0", "MostRear Page < MostFront Page"},
    };
    for (const Case& c : cases) {
        // A new bench for each case keeps one bad box from hiding the message of the next.
        PrintBench b;
        // Unlisted names fall through to TPagE, so a case for another box needs its own branch
        // here.
        QString& field = QString::fromLatin1(c.box) == u"TLSp" ? b.p.boxes.TLSp
                         : QString::fromLatin1(c.box) == u"TPSz2" ? b.p.boxes.TPSz2
                         : QString::fromLatin1(c.box) == u"TPagS" ? b.p.boxes.TPagS : b.p.boxes.TPagE;
        field = QString::fromLatin1(c.value);
        PprSzTr(b.wb, false);
        EXPECT_EQ(b.p.LMssgPr, QString::fromLatin1(c.message)) << c.box << " " << c.value;
        BPrntSt_Click(b.wb);
        // Start and Preview word the refusal alike except for the spacing: one blank here, two in
        // the preview's message. In both cases the switch stays 0, so no job has begun.
        EXPECT_EQ(b.p.LMssgPr, u"SizeSet Incorrect") << c.box;
        EXPECT_EQ(b.p.PrntPrvwSw, 0);
        BPrntPrvw(b.wb);
        EXPECT_EQ(b.p.LMssgPr, u"SizeSet  Incorrect") << c.box;
        EXPECT_EQ(b.p.PrntPrvwSw, 0);
    }
}

TEST(PrintWindowLogic, PicturesArePlacedByRuleOrOffsetAndRefusedOutsideTheArea) {
    PrintBench b;
    // A 50 x 30 mm picture as the added picture opened through the dialog.
    const QImage picture = filled(qRound(50 / 25.4 * 96), qRound(30 / 25.4 * 96), 96);
    b.wb.f.BxPctrV.loadPictureAutoSize(picture);
    // The window accepts the added picture just when this flag says it was opened through the
    // dialog; a loaded image by itself is not enough, as the check near the end shows.
    b.wb.f.AddPctrFOpnDlg = 1;
    BPrntPctr_Click(b.wb);   // no job: ignored
    EXPECT_EQ(b.p.job.pages().size(), 0u);
    BPrntSt_Click(b.wb);
    BPrntPctr_Click(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"Picture Data Send");
    BPrntPctr_Click(b.wb);
    const auto& images = b.p.job.pages().back().images;
    ASSERT_EQ(images.size(), 2u);
    // With no offset given the picture is centred: (210 - 50) / 2 = 80 mm from the left edge.
    EXPECT_NEAR(images[0].rectMm.left(), 80, 0.4);
    EXPECT_NEAR(images[0].rectMm.width(), 50, 0.4);
    // The second picture goes below the first with one text line between them, so pictures sent in
    // turn do not overlap.
    EXPECT_NEAR(images[1].rectMm.top(), images[0].rectMm.bottom() + b.p.geo.FntHght, 1e-9);
    // An offset of 200 mm plus the 50 mm width passes the right edge of a 210 mm page. The refusal
    // must leave the recording at two images.
    b.p.TPctrX = QStringLiteral("200");
    BPrntPctr_Click(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"Right Area  Over");
    EXPECT_EQ(b.p.job.pages().back().images.size(), 2u);
    // 30,000 pixels at 96 dpi and a picture with a 1 dpi resolution (taken as 96) are too wide.
    b.p.TPctrX.clear();
    // At 96 dpi 30000 pixels are about 7900 mm, far wider than the page.
    b.wb.f.BxPctrV.loadPictureAutoSize(filled(30000, 10, 96));
    BPrntPctr_Click(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"Right Area  Over");
    // Taken literally, 40 pixels at 1 dpi would be 1016 mm and be refused. Read as 96 dpi they are
    // about 10.6 mm, so the picture is accepted.
    b.wb.f.BxPctrV.loadPictureAutoSize(filled(40, 40, 1));
    BPrntPctr_Click(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"Picture Data Send");
    EXPECT_NEAR(b.p.job.pages().back().images.back().rectMm.width(), 40 * 25.4 / 96, 1e-6);
    // Sources without a picture opened through the dialog.
    b.wb.f.AddPctrFOpnDlg = 0;
    BPrntPctr_Click(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"None  AddPctrBx Data");
    printLabelClick(b.wb, PrintLabel::PictureSource);
    BPrntPctr_Click(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"None  PctrBxFile Data");
    printLabelClick(b.wb, PrintLabel::PictureSource);   // PctrBx: the main box's drawing
    EXPECT_EQ(b.p.LPcNm, u"[ PctrBx.BMP ]");
}

TEST(PrintWindowLogic, PreviewShowsTheFirstPageAndPreviewEndNoLeavesTheAreaInBnryM0) {
    PrintBench b;
    // Kept to prove later that the preview leaves the main picture box untouched.
    const QImage before = b.wb.f.BxPctrF.image();
    BPrntPrvw(b.wb);
    // The switch is 11 while the preview is being composed, 13 once the page is shown, and 0 when
    // no job is held.
    EXPECT_EQ(b.p.PrntPrvwSw, 11);
    EXPECT_TRUE(b.p.pageBoxShown);
    EXPECT_FALSE(b.p.startOn || b.p.previewOn);
    BPrntTxt_Click(b.wb);   // 130 lines: three pages, the preview composes the first only
    EXPECT_EQ(b.p.job.pages().size(), 1u);
    EXPECT_EQ(b.p.PrntPrvwSw, 11);
    BPrntEnd(b.wb);
    EXPECT_EQ(b.p.PrntPrvwSw, 13);
    // While the finished page is on show, Preview End is the way on; adding more data or starting
    // another job is closed off.
    EXPECT_TRUE(b.p.previewEndOn);
    EXPECT_FALSE(b.p.startOn || b.p.previewOn || b.p.textOn || b.p.sendEndOn);
    EXPECT_EQ(b.wb.f.AdPcPrvwDt, 1);
    EXPECT_GT(b.wb.f.BxPctrVVsbl, 0);
    // The page is drawn in its full paper width, 210 mm at 96 dpi, which is 794 pixels.
    EXPECT_EQ(b.wb.f.BxPctrV.image().width(), qRound(210 * 96 / 25.4));
    // Its place: centred on the main window, 0.8 label heights above the program box's top,
    // but not above the picture box it is shown in.
    struct Place { double tfxTop, picTop, top; };
    // Places are kept in twips, 15 to a pixel at 96 dpi, so the pixel width is converted before it
    // is centred.
    const double boxW = b.wb.f.BxPctrV.widthPx() * 15.0;
    // The centre is taken over the whole window; 450 is the left of the picture box in both places
    // below, so the result counts from that box's edge.
    const double left = (b.bench.fakes().window.geometry().width - boxW) / 2 - 450;
    // The expected top is tfxTop - 0.8 * 300 - picTop, but at least 0. The first place gives 360 -
    // 240 - 6000, which is negative and becomes 0; the second gives 3000 - 240 - 600 = 2160.
    const Place places[] = {
        {360, 6000, 0},       // as the layout has them
        {3000, 600, 2160},    // a picture box above the program box
    };
    // The label height goes into the vertical position, so it is fixed before the places are
    // worked out.
    b.wb.f.LblH = 300;
    for (const Place& pl : places) {
        b.wb.f.places[Ctl::TFX] = TwipRect{450, pl.tfxTop, 14100, 1500};
        b.wb.f.places[Ctl::BxPctrF] = TwipRect{450, pl.picTop, 14100, 5000};
        placeFinishedPreview(b.wb);
        EXPECT_DOUBLE_EQ(b.wb.f.PctrVLft, left);
        EXPECT_DOUBLE_EQ(b.wb.f.PctrVTp, pl.top);
        // The picture box is placed in pixels, so the twips are divided by 15 again.
        EXPECT_EQ(b.wb.f.BxPctrV.placement(), QPointF(left / 15, pl.top / 15));
    }
    // No means that the page is not printed; the job is cleared and the printable area is kept as
    // a picture.
    b.dialogs().queueMessage(IDialogs::Answer::No);
    BPrvwEnd_Click(b.wb);
    EXPECT_EQ(b.p.PrntPrvwSw, 0);
    EXPECT_TRUE(b.p.LMssgPr.startsWith(u"PrintData Clear"));
    EXPECT_TRUE(b.p.startOn && b.p.previewOn && b.p.setupOn && !b.p.previewEndOn);
    // BnryM0: a bitmap of the printable area (180 x 262 mm at 96 dpi).
    QByteArray bytes = b.wb.m.BnryM[0].BnryMDt;
    QBuffer buffer(&bytes);
    // The reader recognises the format from the bytes and takes the size from the header, so the
    // picture need not be decoded. The 2 pixels of tolerance allow for rounding.
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), "bmp");
    const QSize size = reader.size();
    EXPECT_NEAR(size.width(), 680, 2);
    EXPECT_NEAR(size.height(), 990, 2);
    EXPECT_EQ(b.wb.f.BxPctrF.image(), before);
    EXPECT_EQ(b.wb.f.AddPctrFName, u"");
    // The preview must vanish again and must not leave a file name behind, as if the user had
    // added a picture.
    EXPECT_LE(b.wb.f.BxPctrVVsbl, 0);
    EXPECT_EQ(b.dialogs().unexpectedCount(), 0);
}

TEST(PrintWindowLogic, PreviewEndYesPrintsTheRecordedPageAndCancelRestoresTheAddedPicture) {
    if (!pdfToolsPresent())
        GTEST_SKIP() << "poppler-utils missing";
    PrintBench b;
    BPrntPrvw(b.wb);
    BPrntTxt_Click(b.wb);
    BPrntEnd(b.wb);
    const QString path = b.pdf("preview.pdf");
    // Both answers are queued before the click, as the question and then the file dialog come up
    // within the one call.
    b.dialogs().queueMessage(IDialogs::Answer::Yes);
    b.dialogs().queueSaveFile(path);
    BPrvwEnd_Click(b.wb);
    EXPECT_TRUE(b.p.LMssgPr.startsWith(u"PrintData Send")) << b.p.LMssgPr.toStdString();
    // The text has three pages but the preview recorded just the first, so Yes prints a single
    // page.
    EXPECT_EQ(pdfPageCount(path), 1);
    bool found = false;
    for (const PdfWord& w : pdfWords(path))
        found = found || w.text == u"L001";
    EXPECT_TRUE(found);

    // An added picture opened through the dialog comes back after a cancelled preview.
    const QImage added = filled(30, 20, 96);
    // The preview is drawn in BxPctrV and so replaces the added picture there. Once the preview is
    // cancelled, the image and its file name have to be back.
    b.wb.f.BxPctrM.loadPictureAutoSize(added);
    b.wb.f.BxPctrV.loadPictureAutoSize(added);
    b.wb.f.AddPctrFOpnDlg = 1;
    b.wb.f.AddPctrFName = QStringLiteral("/tmp/flower.bmp");
    BPrntPrvw(b.wb);
    BPrntEnd(b.wb);
    // The box now holds the previewed page, whose size differs from the 30 x 20 picture; this
    // makes the comparison after Cancel meaningful.
    EXPECT_NE(b.wb.f.BxPctrV.image().size(), added.size());
    BPrntCncl(b.wb);
    EXPECT_EQ(b.p.PrntPrvwSw, 0);
    EXPECT_EQ(b.wb.f.AddPctrFName, u"/tmp/flower.bmp");
    EXPECT_EQ(b.wb.f.BxPctrV.image().size(), added.size());
}

TEST(PrintWindowLogic, MoreThanAThousandPagesAsksFirst) {
    // The 60000 empty rows after the 500 numbered ones make about 60500 rows; at 60 a page that is
    // just over 1000 pages.
    PrintBench b(lines(1, 500) + QStringLiteral("\r\n").repeated(60000));
    EXPECT_GT(b.p.geo.PrPgNmAl, 1000);
    BPrntSt_Click(b.wb);
    // The question comes from the Text button and not from Start, so the answer is queued after
    // the job has begun.
    b.dialogs().queueMessage(IDialogs::Answer::No);
    BPrntTxt_Click(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"TextData  No Send");
    // No keeps the job open with the single page that Start made, so Text can be tried again.
    EXPECT_EQ(b.p.job.pages().size(), 1u);
    ASSERT_EQ(b.dialogs().asked().size(), 1u);
    EXPECT_TRUE(b.dialogs().asked()[0].text.contains(u"Print(Yes)"));

    // Yes: every page is recorded; All Pages Preview shows the first thousand and says so.
    b.dialogs().queueMessage(IDialogs::Answer::Yes);
    BPrntTxt_Click(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"TextData Send");
    const std::size_t pages = b.p.job.pages().size();
    ASSERT_GT(pages, 1000u);
    CountingTarget target;
    // The message names the total and the number left out: with 1009 pages, for example, it would
    // end with 9 pages not displayed.
    EXPECT_EQ(previewAllPages(b.wb, target),
              QStringLiteral("All Pages Preview   1 ~ 1000 [P]   ( AllPage %1 [P] :  %2 [P]  None Display )")
                  .arg(pages).arg(pages - 1000));
    // The limit applies to what is painted; the recording itself is not shortened.
    EXPECT_EQ(target.sheets, 1000);
    EXPECT_TRUE(target.ended);
    EXPECT_EQ(b.p.job.pages().size(), pages);   // the job is as it was
}

TEST(PrintWindowLogic, AllPagesPreviewShowsEveryPageWithItsFooterAndLeavesTheJob) {
    if (!pdfToolsPresent())
        GTEST_SKIP() << "poppler-utils missing";
    PrintBench b;   // 130 lines: three pages
    CountingTarget none;
    // An empty answer comes back before the target is begun, so its sheet count stays 0.
    EXPECT_EQ(previewAllPages(b.wb, none), u"");   // no job: nothing to show
    EXPECT_EQ(none.sheets, 0);
    BPrntSt_Click(b.wb);
    BPrntTxt_Click(b.wb);
    const QString path = b.pdf("all.pdf");
    PdfTarget shown(path);
    EXPECT_EQ(previewAllPages(b.wb, shown), u"All Pages Preview   3 [P]");
    EXPECT_EQ(pdfPageCount(path), 3);
    // The last page has its footer (the page number) as the printer will get it.
    bool footer = false;
    // The header holds the page number as well, so the height over 265 mm makes sure that the
    // footer was found.
    for (const PdfWord& w : pdfWords(path))
        footer = footer || (w.page == 3 && w.text == u"3" && w.yMin / kPtPerMm > 265);
    EXPECT_TRUE(footer);
    // The job goes on as it would have without the preview: Text ended its last page, so
    // the line starts a fourth one, which has its footer once only.
    BLnPrnt_Click(b.wb);
    EXPECT_EQ(b.p.job.pages().size(), 4u);
    const QString sent = b.pdf("sent.pdf");
    // The preview went straight to its own target; it is the real send that asks for a file name.
    b.dialogs().queueSaveFile(sent);
    BPrntEnd(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"Send End");
    EXPECT_EQ(pdfPageCount(sent), 4);
    int footers = 0;
    // Counts the footers of page 4 in the sent file. A footer that the preview had left in the job
    // would show up here as a second one.
    for (const PdfWord& w : pdfWords(sent))
        footers += w.page == 4 && w.text == u"4" && w.yMin / kPtPerMm > 265;
    EXPECT_EQ(footers, 1);
}
