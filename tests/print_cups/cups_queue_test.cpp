// Printing through real CUPS queues of a private scheduler: the queues and their driver data
// as the window reads them, a job from Start to Send End landing in the queue with its pages,
// the paper, its orientation and the duplex setting as the queue gets them, a paper the queue
// lacks, a queue removed before Send End, and "Printer Select".
// Skipped, with the reason, where cupsd or lpadmin is missing.
#include "app/main_window.h"
#include "core/workbench.h"
#include "print/fprnt.h"
#include "print/print_commands.h"
#include "print/print_window.h"
#include "private_cupsd.h"
#include "support/pdf_probe.h"
#include "ui/fake_services.h"
#include "ui/qt/qt_printer.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kQueue = QStringLiteral("tovexe_a4");
const QString kOther = QStringLiteral("tovexe_other");

QString lines(int from, int to) {
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QStringLiteral("L%1").arg(i, 3, 10, QChar(u'0'));
    return l.join(QStringLiteral("\r\n"));
}

const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text) {
    for (const PdfWord& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

class CupsQueues : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        cupsd_ = new PrivateCupsd;
        why_ = cupsd_->start();
        if (why_.isEmpty())
            why_ = cupsd_->addQueue(kQueue, true);
        if (why_.isEmpty())
            why_ = cupsd_->addQueue(kOther);
    }
    static void TearDownTestSuite() {
        delete cupsd_;
        cupsd_ = nullptr;
    }
    void SetUp() override {
        if (!why_.isEmpty())
            GTEST_SKIP() << "no private CUPS scheduler: " << why_.toStdString();
        if (!pdfToolsPresent())
            GTEST_SKIP() << "poppler-utils missing";
        QFile::remove(cupsd_->outputPath(kQueue));
        QFile::remove(cupsd_->outputPath(kOther));
    }
    static PrivateCupsd* cupsd_;
    static QString why_;
};
PrivateCupsd* CupsQueues::cupsd_ = nullptr;
QString CupsQueues::why_;

// The print window's logic on a workbench with fake dialogs and the real queues.
struct QueueBench {
    FakeServices fakes;
    Workbench wb{fakes.services()};
    QtPrinterQueues queues;
    FPrnt& p = prntOf(wb);
    explicit QueueBench(const QString& text) {
        wb.settings.cur.TFnNm = QStringLiteral("DejaVu Sans");
        wb.settings.cur.TFnSz = 10.5;
        wb.f.TFX->setText(text);
        PrntTrSt(wb);
        p.queues = &queues;
    }
    void startAndText() {
        BPrntSt_Click(wb);
        BPrntTxt_Click(wb);
        ASSERT_EQ(p.LMssgPr, u"TextData Send");
    }
};

}  // namespace

TEST_F(CupsQueues, QueuesAndTheirDriverDataComeFromTheScheduler) {
    QtPrinterQueues queues;
    EXPECT_TRUE(queues.names().contains(kQueue));
    EXPECT_TRUE(queues.names().contains(kOther));
    EXPECT_EQ(queues.defaultName(), kQueue);
    DriverData d;
    QString error;
    ASSERT_TRUE(queues.driverData(kQueue, d, error)) << error.toStdString();
    EXPECT_EQ(d.PrntrPprSz, 9);
    EXPECT_EQ(d.PrDrc, 1);
    EXPECT_EQ(d.PrBth, 0);
    EXPECT_EQ(d.PrntrQlty, 600);
    EXPECT_EQ(d.device, kQueue);
    EXPECT_FALSE(queues.driverData(QStringLiteral("tovexe_none"), d, error));

    // The window's Driver Data and Send to Driver against the queue: its A4 and 600 dpi
    // come in; JIS B5 is one of its papers, A3 is not.
    QueueBench b(QStringLiteral("x"));
    b.p.setup.PrDst = kQueue;
    FPrDrvrSet(b.wb);
    EXPECT_EQ(b.p.LDrvrSzNm, u"A4 (9)");
    EXPECT_EQ(printLabelCaption(b.wb, PrintLabel::Quality), u"600[dpi]");
    struct Paper { const char* height; const char* width; const char* message; };
    const Paper papers[] = {
        {"297", "210", "Driver Data Send"},
        {"257", "182", "Driver Data Send"},
        {"420", "297", "380SetError  "},
    };
    for (const Paper& paper : papers) {
        b.p.boxes.TPSz1 = QString::fromLatin1(paper.height);
        b.p.boxes.TPSz2 = QString::fromLatin1(paper.width);
        PrntrDrvrSend(b.wb, 0);
        EXPECT_EQ(b.p.LMssgPr, QString::fromLatin1(paper.message)) << paper.height;
    }
}

TEST_F(CupsQueues, AJobReachesTheDefaultQueueWithItsPages) {
    QueueBench b(lines(1, 100));
    b.startAndText();
    BPrntEnd(b.wb);
    ASSERT_EQ(b.p.LMssgPr, u"Send End");
    EXPECT_EQ(b.p.PrntPrvwSw, 0);
    EXPECT_TRUE(b.fakes.dialogs.asked().empty());   // a queue needs no file name
    const QString out = cupsd_->outputPath(kQueue);
    ASSERT_TRUE(cupsd_->waitForJob(kQueue)) << cupsd_->logTail().toStdString();
    EXPECT_EQ(pdfPageCount(out), 2);
    EXPECT_TRUE(pdfPageSize(out).startsWith(u"595")) << pdfPageSize(out).toStdString();
    const auto words = pdfWords(out);
    const PdfWord* first = findWord(words, QStringLiteral("L001"));
    const PdfWord* sixty = findWord(words, QStringLiteral("L060"));
    const PdfWord* next = findWord(words, QStringLiteral("L061"));
    const PdfWord* last = findWord(words, QStringLiteral("L100"));
    ASSERT_TRUE(first && sixty && next && last);
    EXPECT_EQ(first->page, 1);
    EXPECT_EQ(sixty->page, 1);
    EXPECT_EQ(next->page, 2);
    EXPECT_EQ(last->page, 2);
    // The text starts at the left margin (15 mm) on the queue's paper as in a PDF file.
    EXPECT_NEAR(first->xMin / kPtPerMm, 15.0, 0.5);
    EXPECT_NEAR(next->yMin, first->yMin, 0.5);
}

TEST_F(CupsQueues, PaperOrientationAndDuplexReachTheQueueAsJobOptions) {
    // The queue has no custom sizes: a turned A4 must reach it as A4, turned.
    struct Case { int paper; int orientation; int duplex; int colour; const char* size; QStringList options; };
    const Case cases[] = {
        {9, 1, 0, 2, "595", {"PageSize=A4", "sides=one-sided"}},
        {13, 1, 1, 1, "516", {"PageSize=B5", "sides=two-sided-long-edge"}},
        {9, 2, 2, 2, "842", {"PageSize=A4", "sides=two-sided-short-edge"}},   // A4 turned
    };
    for (const Case& c : cases) {
        QFile::remove(cupsd_->outputPath(kQueue));
        QueueBench b(lines(1, 10));
        b.p.setup.PrntrPprSz = c.paper;
        b.p.setup.PrDrc = c.orientation;
        PaperSz(b.p.setup);
        b.p.boxes = setupBoxes(b.p.setup);
        b.p.setup.PrBth = c.duplex;
        b.p.setup.PrClM = c.colour;
        b.startAndText();
        BPrntEnd(b.wb);
        ASSERT_EQ(b.p.LMssgPr, u"Send End") << c.paper;
        const QString out = cupsd_->outputPath(kQueue);
        ASSERT_TRUE(cupsd_->waitForJob(kQueue)) << cupsd_->logTail().toStdString();
        EXPECT_TRUE(pdfPageSize(out).startsWith(QLatin1String(c.size))) << pdfPageSize(out).toStdString();
        const PdfWord* first = findWord(pdfWords(out), QStringLiteral("L001"));
        ASSERT_NE(first, nullptr);
        EXPECT_NEAR(first->xMin / kPtPerMm, 15.0, 0.5);
        QFile file(out + QStringLiteral(".options"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList options = QString::fromUtf8(file.readAll()).simplified().split(u' ');
        for (const QString& o : c.options)
            EXPECT_TRUE(options.contains(o)) << o.toStdString() << " in " << options.join(u' ').toStdString();
    }
}

TEST_F(CupsQueues, ARefusedPaperAndARemovedQueueKeepTheJob) {
    QueueBench b(lines(1, 100));
    b.p.setup.PrDst = kOther;
    // A3 on a queue without it: refused at Send End, the pages stay.
    b.p.boxes.TPSz1 = QStringLiteral("420");
    b.p.boxes.TPSz2 = QStringLiteral("297");
    b.startAndText();
    BPrntEnd(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"380SetError  ");
    EXPECT_EQ(b.p.job.pages().size(), 2u);
    BPrntCncl(b.wb);

    // A queue removed between Text and Send End: the job waits until it is back.
    b.p.boxes.TPSz1 = QStringLiteral("297");
    b.p.boxes.TPSz2 = QStringLiteral("210");
    b.startAndText();
    ASSERT_EQ(cupsd_->removeQueue(kOther), u"");
    BPrntEnd(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"484Printer None Registration  ");
    EXPECT_EQ(b.p.job.pages().size(), 2u);
    ASSERT_EQ(cupsd_->addQueue(kOther), u"");
    BPrntEnd(b.wb);
    EXPECT_EQ(b.p.LMssgPr, u"Send End");
    ASSERT_TRUE(cupsd_->waitForJob(kOther)) << cupsd_->logTail().toStdString();
    EXPECT_EQ(pdfPageCount(cupsd_->outputPath(kOther)), 2);
    EXPECT_FALSE(QFile::exists(cupsd_->outputPath(kQueue)));
}

TEST_F(CupsQueues, PrinterSelectNamesTheQueueTheJobGoesTo) {
    FakeServices fakes;
    Workbench wb{fakes.services()};
    wb.settings.cur.TFnNm = QStringLiteral("DejaVu Sans");
    wb.settings.cur.TFnSz = 10.5;
    MainWindow window{wb};
    window.show();
    wb.f.TFX->setText(lines(1, 10));
    PrntTrSt(wb);
    QApplication::processEvents();
    auto* fprnt = window.findChild<PrintWindow*>(QStringLiteral("FPrnt"));
    ASSERT_NE(fprnt, nullptr);
    // The user picks the other queue in the dialog and accepts it.
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
            const int i = box->findText(kOther);
            if (i >= 0) {
                box->setCurrentIndex(i);
                seen = true;
            }
        }
        dialog->accept();
    });
    poll.start(20);
    fprnt->button(QStringLiteral("BPrntrSlct"))->click();
    poll.stop();
    ASSERT_TRUE(seen);
    FPrnt& p = prntOf(wb);
    EXPECT_EQ(p.setup.PrDst, kOther);
    EXPECT_EQ(p.LMssgPr, QStringLiteral("Printer  ") + kOther);
    BPrntSt_Click(wb);
    BPrntTxt_Click(wb);
    BPrntEnd(wb);
    EXPECT_EQ(p.LMssgPr, u"Send End");
    ASSERT_TRUE(cupsd_->waitForJob(kOther)) << cupsd_->logTail().toStdString();
    EXPECT_EQ(pdfPageCount(cupsd_->outputPath(kOther)), 1);
    EXPECT_TRUE(fakes.dialogs.asked().empty());
}
