// The print tool window through its real widgets (offscreen) inside the real main window:
// Ctrl+P, the captions, typing into the boxes, the focus keys, Shift+Ctrl alone, hover
// texts, Alt+click on the message line, and the preview page over the main window.
#include "app/main_window.h"
#include "core/workbench.h"
#include "print/fprnt.h"
#include "print/print_window.h"
#include "ui/fake_services.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
using M = Qt::KeyboardModifier;

// Drives the print window through a real MainWindow built on a Workbench over fake services. SetUp
// opens it with Ctrl+P, so every test body starts with the window already asked for and a two-line
// text in the program box. The tests then send events or click buttons, and check both the
// widgets' texts and the state behind them in prntOf(wb) and wb.f. Member order matters: the
// workbench is built from the fakes and the window from the workbench, and they are destroyed in
// reverse.
struct PrintWindowTest : ::testing::Test {
    FakeServices fakes;
    Workbench wb{fakes.services()};
    MainWindow window{wb};
    PrintWindow* fprnt = nullptr;
    QPlainTextEdit* tfx = nullptr;
    void SetUp() override {
        wb.settings.cur.TFnNm = QStringLiteral("DejaVu Sans");
        wb.settings.cur.TFnSz = 10.5;
        window.show();
        QApplication::processEvents();
        // Both are looked up by object name and stay owned by the window. A failed ASSERT in SetUp
        // makes gtest skip the test body, so the tests use these pointers without checking them.
        fprnt = window.findChild<PrintWindow*>(QStringLiteral("FPrnt"));
        tfx = window.findChild<QPlainTextEdit*>(QStringLiteral("TFX"));
        ASSERT_TRUE(fprnt && tfx);
        tfx->setPlainText(QStringLiteral("one\ntwo"));
        tfx->setFocus();
        QTest::keyClick(tfx, Qt::Key_P, M::ControlModifier);
        QApplication::processEvents();
    }
    // Keys as the window system delivers them: a ShortcutOverride first, then the press.
    void key(QWidget* target, int k, Qt::KeyboardModifiers mods = M::NoModifier) {
        // sendEvent delivers at once and to the given widget, whether or not it has the focus, and
        // leaves the event with the caller, so events on the stack are fine.
        QKeyEvent override(QEvent::ShortcutOverride, k, mods);
        QCoreApplication::sendEvent(target, &override);
        QKeyEvent press(QEvent::KeyPress, k, mods);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods);
        QCoreApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }
    // Sends a press without a release, which is enough for the labels it is used on. A QPushButton
    // reports a click on release, so the tests press buttons with QPushButton::click() instead.
    void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = M::NoModifier) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), button, button, mods);
        QCoreApplication::sendEvent(w, &press);
        QApplication::processEvents();
    }
    QString text(const char* label) { return fprnt->label(QString::fromLatin1(label))->text(); }
};

}  // namespace

TEST_F(PrintWindowTest, CtrlPShowsTheWindowWithItsCaptions) {
    EXPECT_TRUE(fprnt->isVisible());
    EXPECT_EQ(wb.f.LstFrm, u"FPrnt");
    struct Caption { const char* name; const char* text; };
    // The & marks the Alt letter and is part of what text() returns, so it has to be in the
    // expected string.
    const Caption buttons[] = {
        {"BPrntSt", "Start (&S)"}, {"BPrntTxt", "Text (&T)"}, {"BLnPrnt", "Select 1 Line (&L)"},
        {"BPrntPctr", "Picture (&P)"}, {"BPrntPrvw", "Preview (&V)"}, {"BPrvwEnd", "Preview End (&X)"},
        {"BPrntEnd", "Send End (&Z)"}, {"BPrntCncl", "Cancel"}, {"BPrntExit", "Exit (&E)"},
        {"BDrvrSnd", "Send to Driver"}, {"BDrvrDt", "Driver Data"},
    };
    for (const Caption& c : buttons)
        EXPECT_EQ(fprnt->button(QString::fromLatin1(c.name))->text(), QString::fromLatin1(c.text));
    const Caption labels[] = {
        {"LPULT", "U   L"}, {"LPUCT", "File Name"}, {"LPDRT", "D   R"}, {"LPUL", "PageNumber"},
        {"LPUC", "FileName"}, {"LPUR", "Date"}, {"LPDL", "None"}, {"LDrvrSzNm", "A4 (9)"},
        {"LPprSzStd", "A4, A5, A6, B4, B5"}, {"LPprSzOthr", "Definition, Postcard, Envelope"},
        {"LPrnDv", "1 Column Print"}, {"LPDf", "Every 1 page"}, {"LClrM", "Collar"},
        {"LBth", "Bothfaces 0  "}, {"LQlty", "Quality 3 "}, {"LFntChng", "No Set"},
        {"LPctrDt", "AddPctrBx"}, {"LPctrPt", "Pctr Middle"}, {"LUDf", "U Error"},
        {"LSDf", "Front Interval"}, {"LPagE", "E=End"}, {"LLNo", "LineNo. Differ"},
    };
    for (const Caption& c : labels)
        EXPECT_EQ(text(c.name), QString::fromUtf8(c.text)) << c.name;
    // 297 is the A4 height in mm, in step with the "A4 (9)" expected above.
    EXPECT_EQ(fprnt->box(QStringLiteral("TPSz1"))->text(), u"297");
    EXPECT_FALSE(fprnt->button(QStringLiteral("BPrntTxt"))->isEnabled());
    EXPECT_TRUE(text("LblPgA").startsWith(u"AllPageNumber ≒ 1 [P]"));
}

TEST_F(PrintWindowTest, ClicksKeysAndTypingReachTheSetup) {
    click(fprnt->label(QStringLiteral("LPUL")));
    EXPECT_EQ(text("LPUL"), u"Date");
    // One right click moves one size along the standard list: A4 to A5.
    click(fprnt->label(QStringLiteral("LPprSzStd")), Qt::RightButton);
    EXPECT_EQ(text("LDrvrSzNm"), u"A5 (11)");
    QLineEdit* top = fprnt->box(QStringLiteral("TUSp"));
    top->setFocus();
    // The keys are added to the 15 already in the box, giving 15300, far more than any page
    // height, so the recompute below has to answer "MarginSet".
    QTest::keyClicks(top, QStringLiteral("300"));
    key(top, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), fprnt->box(QStringLiteral("TLSp")));
    key(fprnt->box(QStringLiteral("TLSp")), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), fprnt->box(QStringLiteral("TPctrX")));
    click(fprnt->label(QStringLiteral("LblPgA")));   // recompute: 15300 mm top margin
    EXPECT_EQ(text("LMssgPr"), u"MarginSet");
    key(fprnt->box(QStringLiteral("TPctrX")), Qt::Key_F9);
    EXPECT_EQ(text("LClrM"), u"black and white");
    // Ctrl+Shift+arrow in a box does not cancel; Shift+Ctrl alone does.
    prntOf(wb).LMssgPr.clear();
    QLineEdit* x = fprnt->box(QStringLiteral("TPctrX"));
    // A press of Ctrl carries its own modifier, while its release carries just the Shift still
    // held. The same two events are sent twice: first with an arrow key between them, which must
    // leave the message empty, then back to back, which must clear the print data. The cancel can
    // therefore be decided no earlier than the release.
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, M::ControlModifier | M::ShiftModifier);
    QCoreApplication::sendEvent(x, &ctrl);
    key(x, Qt::Key_Left, M::ControlModifier | M::ShiftModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, M::ShiftModifier);
    QCoreApplication::sendEvent(x, &up);
    EXPECT_EQ(prntOf(wb).LMssgPr, u"");
    QCoreApplication::sendEvent(x, &ctrl);
    QCoreApplication::sendEvent(x, &up);
    EXPECT_EQ(prntOf(wb).LMssgPr, u"PrintData Clear");
}

TEST_F(PrintWindowTest, HoverAltClickAndF2) {
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(fprnt->button(QStringLiteral("BPrntCncl")), &enter);
    EXPECT_EQ(prntOf(wb).LMvMssgKy, u"Ctrl＋Shift");
    QCoreApplication::sendEvent(fprnt->label(QStringLiteral("LPUCT")), &enter);
    EXPECT_EQ(prntOf(wb).LMvMssgKy, u"Shift + F2");
    QCoreApplication::sendEvent(fprnt->label(QStringLiteral("LSDf")), &enter);
    EXPECT_EQ(text("LMvMssgInf"), u"RowHead Interval Ajust  [ 0 ~ Ｎ  mm ]  Ｎ < (FormSize - Margin)");
    // The answer has to be queued before the click, because the handler asks its question while
    // the click is still being delivered.
    fakes.dialogs.queueMessage(IDialogs::Answer::Ok);
    click(fprnt->label(QStringLiteral("LMssgPr")), Qt::LeftButton, M::AltModifier);
    // ASSERT rather than EXPECT, since the next lines index the first entry.
    ASSERT_EQ(fakes.dialogs.asked().size(), 1u);
    EXPECT_EQ(fakes.dialogs.asked()[0].title, u" ");
    EXPECT_TRUE(fakes.dialogs.asked()[0].text.startsWith(u"1Page = "));
    key(fprnt->box(QStringLiteral("TUSp")), Qt::Key_F2);
    EXPECT_FALSE(fprnt->isVisible());
    // The print window is hidden now, so Alt+F2 has to work from the program box.
    tfx->setFocus();
    QTest::keyClick(tfx, Qt::Key_F2, M::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(fprnt->isVisible());
}

TEST_F(PrintWindowTest, PreviewPageIsShownOverTheMainWindowUntilSendEnd) {
    fprnt->button(QStringLiteral("BPrntPrvw"))->click();
    QApplication::processEvents();
    // PrntPrvwSw tells the stage of the job. The tests here see 1 after Start, 2 once a started
    // job has its text, 11 with the preview page open, 13 after that page is finished by Send End,
    // and 0 after Cancel.
    EXPECT_EQ(prntOf(wb).PrntPrvwSw, 11);
    EXPECT_TRUE(fprnt->pageBox()->isVisible());
    // A4 is 210 mm wide; at 96 dots per inch and 25.4 mm per inch that is 793.7, rounded to 794
    // pixels.
    EXPECT_EQ(fprnt->pageBox()->widget()->width(), qRound(210 * 96 / 25.4));
    // The page: centred on the main window, its top half a label height above the program box's.
    const double label = wb.f.LblH / 15;
    // geometry() is relative to the parent widget, and the checks below compare it directly with
    // main window coordinates. The tolerance of 1 absorbs rounding to whole pixels.
    const QRect page = fprnt->pageBox()->geometry();
    EXPECT_NEAR(page.top(), tfx->mapTo(&window, QPoint(0, 0)).y() - label / 2, 1);
    EXPECT_NEAR(page.left() + page.width() / 2.0, window.width() / 2.0, 1);
    fprnt->button(QStringLiteral("BPrntTxt"))->click();
    fprnt->button(QStringLiteral("BPrntEnd"))->click();
    QApplication::processEvents();
    EXPECT_EQ(prntOf(wb).PrntPrvwSw, 13);
    EXPECT_FALSE(fprnt->pageBox()->isVisible());
    // The finished page as the added picture: centred on the main window, from the top of the
    // picture box (the rule's place above the program box lies outside the box it is shown in).
    auto* added = window.findChild<QWidget*>(QStringLiteral("BxPctrV"));
    auto* main = window.findChild<QWidget*>(QStringLiteral("BxPctrF"));
    // Stops here if either box is missing, as both are dereferenced below.
    ASSERT_TRUE(added && main && added->isVisible());
    const QPoint at = added->mapTo(&window, QPoint(0, 0));
    EXPECT_NEAR(at.x() + added->width() / 2.0, window.width() / 2.0, 1);
    EXPECT_EQ(at.y(), main->mapTo(&window, QPoint(0, 0)).y());
    // A finished preview page blocks a new Start until Cancel puts the stage back to 0.
    EXPECT_TRUE(fprnt->button(QStringLiteral("BPrvwEnd"))->isEnabled());
    EXPECT_FALSE(fprnt->button(QStringLiteral("BPrntSt"))->isEnabled());
    fprnt->button(QStringLiteral("BPrntCncl"))->click();
    QApplication::processEvents();
    EXPECT_EQ(prntOf(wb).PrntPrvwSw, 0);
    EXPECT_TRUE(fprnt->button(QStringLiteral("BPrntSt"))->isEnabled());
}

TEST_F(PrintWindowTest, AltAndAButtonsLetterPressesItThoughAMenuHasTheLetter) {
    // Alt+S Start, Alt+T Text (the main window's "Text" menu has T too), Alt+Z Send End.
    QLineEdit* box = fprnt->box(QStringLiteral("TPagS"));
    box->setFocus();
    key(box, Qt::Key_S, M::AltModifier);
    EXPECT_EQ(prntOf(wb).PrntPrvwSw, 1);
    key(box, Qt::Key_T, M::AltModifier);
    EXPECT_EQ(prntOf(wb).LMssgPr, u"TextData Send");
    key(box, Qt::Key_E, M::AltModifier);   // "Exit (&E)"; the main window has "Edit(&E)"
    EXPECT_FALSE(fprnt->isVisible());
    // Exit ends the use of the window, whereas minimising, in the next test, is checked through
    // FPrntVsbl.
    EXPECT_EQ(wb.f.FPrntEnbl, 0);
}

TEST_F(PrintWindowTest, HidesWithTheMinimisedMainWindowAndComesBack) {
    ASSERT_TRUE(fprnt->isVisible());
    window.showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(fprnt->isVisible());
    EXPECT_EQ(wb.f.FPrntVsbl, 0);
    window.showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(fprnt->isVisible());
    EXPECT_EQ(wb.f.FPrntVsbl, 1);
    // Hidden by F2, it stays away when the main window comes back.
    key(fprnt->box(QStringLiteral("TUSp")), Qt::Key_F2);
    // The same minimise and restore as above, now with the opposite result: restoring brings back
    // a window that minimising hid, not one the user had put away.
    window.showMinimized();
    QApplication::processEvents();
    window.showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(fprnt->isVisible());
}

TEST_F(PrintWindowTest, AllPagesPreviewShowsTheJobAndPrinterSelectWithoutQueuesSaysPdf) {
    // No scheduler: no queues, whatever this machine has.
    qputenv("CUPS_SERVER", "/nonexistent/tovexe-no-cups.sock");
    // CUPS_SERVER must be set before this click, which looks for the printers. The variable
    // belongs to the process and stays set after the test.
    fprnt->button(QStringLiteral("BPrntrSlct"))->click();
    EXPECT_EQ(prntOf(wb).LMssgPr, u"Printer None Registration    ( Send End --> PDF File )");
    EXPECT_FALSE(fprnt->button(QStringLiteral("BAllPrvw"))->isEnabled());
    fprnt->button(QStringLiteral("BPrntSt"))->click();
    fprnt->button(QStringLiteral("BPrntTxt"))->click();
    // Start and Text have given the job a page, so the preview of all pages opens up, while the
    // choice of printer is locked for the running job.
    ASSERT_TRUE(fprnt->button(QStringLiteral("BAllPrvw"))->isEnabled());
    EXPECT_FALSE(fprnt->button(QStringLiteral("BPrntrSlct"))->isEnabled());
    // Stays -1 if the dialog or its preview widget never appears, which keeps that case apart from
    // a preview with 0 pages.
    int pagesShown = -1;
    QTimer poll;
    // The click on BAllPrvw does not return while the modal dialog is open, so the dialog is read
    // and closed from this timer, which fires inside the dialog's own event loop. Ticks before the
    // dialog is active do nothing.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto* view = dialog->findChild<QPrintPreviewWidget*>())
            pagesShown = view->pageCount();
        // Ends the dialog and lets the blocked click return; without it the test would hang.
        dialog->reject();
    });
    // Must be running before the click, as no line after the click is reached until the dialog
    // closes.
    poll.start(20);
    fprnt->button(QStringLiteral("BAllPrvw"))->click();
    poll.stop();
    EXPECT_EQ(pagesShown, 1);
    EXPECT_EQ(text("LMssgPr"), u"All Pages Preview   1 [P]");
    EXPECT_EQ(prntOf(wb).PrntPrvwSw, 2);   // the job goes on
}
