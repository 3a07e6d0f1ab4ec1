// The text workspace in the real main window (offscreen): paging the real program box with
// edits kept, the keys that act without typing, and the mouse on the data text box.
#include "app/main_window.h"
#include "core/workbench.h"
#include "core/prompt_box.h"
#include "text/data_text_box.h"
#include "text/paged_text.h"
#include "text/text_memories.h"
#include "ui/fake_services.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {
// Each replace swaps two characters for CRLF, so the length stays 2500. With TxtEx at 1000 the
// pages end at the last row end before the marks 1000 and 2000: page 2 starts at offset 851, page
// 3 at 1901. The 851 in the tests below comes from here.
QString threePages() {
    QString t(2500, QChar(u'x'));
    t.replace(849, 2, QStringLiteral("\r\n"));
    t.replace(1899, 2, QStringLiteral("\r\n"));
    return t;
}

// The member order matters: the workbench is built on the fake services and the window on the
// workbench, and C++ destroys them in reverse, so neither is left using something already gone.
struct Window : ::testing::Test {
    FakeServices fakes;
    Workbench wb{fakes.services()};
    MainWindow window{wb};
    QPlainTextEdit* tfx = nullptr;
    QPlainTextEdit* data = nullptr;
    // The page size is set before a test puts in any text, and the events are processed so that
    // the window is shown before focus is needed. The boxes are found by object name; if one is
    // missing, the failed assertion keeps the test body from running on a null pointer.
    void SetUp() override {
        wb.settings.cur.TxtEx = 1000;
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        tfx = window.findChild<QPlainTextEdit*>(QStringLiteral("TFX"));
        data = window.findChild<QPlainTextEdit*>(QStringLiteral("BxTxD"));
        ASSERT_TRUE(tfx && data);
    }
    // Sends press and release straight to the target, without regard to the focus. The text is
    // what an ordinary text box would insert for the key, so a test that expects no typing has to
    // pass it along.
    void key(QWidget* target, int k, Qt::KeyboardModifiers mods, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QCoreApplication::sendEvent(target, &release);
    }
};
}  // namespace

TEST_F(Window, TypingOnPageTwoIsKeptAcrossPages) {
    setWholeProgramText(wb, threePages());
    showPage(wb, 2);
    tfx->setFocus();
    tfx->moveCursor(QTextCursor::Start);
    // Clears the mark left by earlier steps, so that the later check sees a change made by the
    // three typed letters.
    wb.f.TFX->setModified(false);
    const int64_t rebuilds = wb.f.T32Rebuilds;
    for (const char c : {'a', 'b', 'c'})
        key(tfx, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
    EXPECT_EQ(wb.f.T32Rebuilds, rebuilds);   // typing never rebuilds the whole text
    ASSERT_TRUE(wb.f.TFX->isModified());
    // Leaving the page and coming back makes the box load its text again; the letters can reappear
    // only if the edit was stored when the page was left.
    showPage(wb, 1);
    showPage(wb, 2);
    EXPECT_TRUE(tfx->toPlainText().startsWith(QStringLiteral("abcx")));
    EXPECT_TRUE(wb.f.TFX->isModified());
    EXPECT_TRUE(wb.f.Lbl[1].text().contains(QStringLiteral("2/3[P]  Changed ")));
    MRcTxt(wb, 1);
    QString expected = threePages();
    // The caret stood at the start of page 2, offset 851 in the whole text, so the letters belong
    // there in the copy that MRcTxt puts into the memory.
    expected.insert(851, QStringLiteral("abc"));
    EXPECT_EQ(wb.m.TxtM[1], expected);
}

TEST_F(Window, TextKeysActAndTypeNothing) {
    setWholeProgramText(wb, QStringLiteral("prog"));
    DTxt32Rc(wb, QStringLiteral("data"));
    tfx->setFocus();
    QApplication::processEvents();
    key(tfx, Qt::Key_X, Qt::AltModifier, QStringLiteral("x"));
    EXPECT_EQ(tfx->toPlainText(), QStringLiteral("data"));
    EXPECT_EQ(data->toPlainText(), QStringLiteral("prog"));
    key(tfx, Qt::Key_D, Qt::AltModifier, QStringLiteral("d"));
    EXPECT_TRUE(data->isVisible());
    // Showing the data box moves the focus, so the second Alt+D goes to whichever widget has it
    // now, or to the program box if none does.
    key(QApplication::focusWidget() ? QApplication::focusWidget() : tfx, Qt::Key_D, Qt::AltModifier,
        QStringLiteral("d"));
    EXPECT_FALSE(data->isVisible());
    // Ctrl with a letter arrives with a control character as its text, numbered by the letter's
    // place in the alphabet: T is the 20th, 0x14, B the 2nd and O the 15th, 0x0F. The two
    // comparisons at the end show that none of them got into the boxes.
    key(tfx, Qt::Key_T, Qt::ControlModifier, QStringLiteral("\x14"));
    EXPECT_EQ(wb.f.TInput.TInputSw, QStringLiteral("MTxtShw"));
    wb.f.TInput.box->setVisible(false);
    key(tfx, Qt::Key_B, Qt::ShiftModifier | Qt::ControlModifier, QStringLiteral("\x02"));
    EXPECT_EQ(wb.f.TInput.TInputSw, QStringLiteral("BnryMShw"));
    EXPECT_EQ(wb.f.BnryOtSw, 0);
    wb.f.TInput.box->setVisible(false);
    key(tfx, Qt::Key_O, Qt::ShiftModifier | Qt::ControlModifier, QStringLiteral("\x0F"));
    EXPECT_EQ(wb.f.BnryOtSw, 1);
    EXPECT_EQ(tfx->toPlainText(), QStringLiteral("data"));
    EXPECT_EQ(data->toPlainText(), QStringLiteral("prog"));
}

TEST_F(Window, MouseOnTheDataBox) {
    data->setVisible(true);
    DTxt32Rc(wb, QStringLiteral("values"));
    QApplication::processEvents();
    // Middle drag: three line steps of TFX per move, left or right.
    setWholeProgramText(wb, QString(3000, QChar(u'w')));
    QApplication::processEvents();
    QScrollBar* bar = tfx->horizontalScrollBar();
    // The single long row has to be wider than the box; without room to scroll the drag steps
    // below would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    // Starting halfway leaves space on both sides, so neither direction runs into the end of the
    // bar.
    bar->setValue(bar->maximum() / 2);
    const int start = bar->value();
    QWidget* vp = data->viewport();
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The events go to the viewport, the part of a scrolling Qt widget that receives the
        // mouse, with the global position worked out to match the local one.
        QMouseEvent e(type, at, vp->mapToGlobal(at), button, buttons, mods);
        QCoreApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, {50, 5}, Qt::MiddleButton, Qt::MiddleButton);
    send(QEvent::MouseMove, {60, 5}, Qt::NoButton, Qt::MiddleButton);
    EXPECT_EQ(bar->value(), start + 3 * bar->singleStep());
    send(QEvent::MouseMove, {40, 5}, Qt::NoButton, Qt::MiddleButton);
    send(QEvent::MouseMove, {30, 5}, Qt::NoButton, Qt::MiddleButton);
    // The step does not depend on the distance: 60 to 40 is twice as far as 50 to 60, yet it takes
    // back just the three steps gained. The move to 30 then goes three beyond the start.
    EXPECT_EQ(bar->value(), start - 3 * bar->singleStep());
    send(QEvent::MouseButtonRelease, {30, 5}, Qt::MiddleButton, Qt::NoButton);
    // Shift+Ctrl+click clears the data text; a plain click does not.
    send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(dataText(wb), QStringLiteral("values"));
    // The press alone clears the text; no release is sent before the check.
    send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(dataText(wb), QString());
}

TEST_F(Window, ProgramBoxKeysActAndNeverEdit) {
    setWholeProgramText(wb, threePages());
    showPage(wb, 2);
    tfx->setFocus();
    QApplication::processEvents();
    // The page text as it was before any key; the digit loop compares against it after every pair
    // of keys, and the overwrite check at the end uses its length.
    const QString page = tfx->toPlainText();
    auto unchanged = [&](const char* what) { EXPECT_EQ(tfx->toPlainText(), page) << what; };
    auto caret = [&] { return wb.f.TFX->selStart(); };

    // Alt+digit records, Ctrl+digit moves back, on both digit rows.
    wb.settings.cur.CrsMv = QStringLiteral("J");
    for (const Qt::KeyboardModifiers pad : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
        for (int d = 0; d <= 9; ++d) {
            wb.f.TFX->setSelStart(10 + d);
            key(tfx, Qt::Key_0 + d, Qt::AltModifier | pad, QString::number(d));
            // The recorded position counts from 1 in the whole text, while the caret counts from 0
            // in the page. For digit 3 the caret is at 13 and the page starts at 851, so 851 + 13
            // + 1 = 865 is stored.
            EXPECT_EQ(wb.settings.cur.CrPtJ[size_t(d)], 851 + 11 + d);
            // Moves the caret away first; otherwise it would already stand where Ctrl+digit has to
            // bring it.
            wb.f.TFX->setSelStart(0);
            key(tfx, Qt::Key_0 + d, Qt::ControlModifier | pad, QString::number(d));
            EXPECT_EQ(caret(), 10 + d) << d;
            unchanged("digits");
        }
    }
    // The page keys: Shift+Alt with the caret at the page end, Alt alone at its start.
    struct Page { int key; Qt::KeyboardModifiers mods; int page; bool atEnd; };
    // The rows depend on their order, each starting from the page the one before it reached: from
    // page 2 they go 1, 2, 3, 2, 3, 2, 1, 2. Every key therefore changes the page, and the walk
    // ends on page 2, where the later steps expect to be.
    const Page pages[] = {
        {Qt::Key_Home, Qt::ShiftModifier | Qt::AltModifier, 1, true},
        {Qt::Key_PageDown, Qt::ShiftModifier | Qt::AltModifier, 2, true},
        {Qt::Key_End, Qt::ShiftModifier | Qt::AltModifier, 3, true},
        {Qt::Key_PageUp, Qt::ShiftModifier | Qt::AltModifier, 2, true},
        {Qt::Key_End, Qt::AltModifier, 3, false},
        {Qt::Key_PageUp, Qt::AltModifier, 2, false},
        {Qt::Key_Home, Qt::AltModifier, 1, false},
        {Qt::Key_PageDown, Qt::AltModifier, 2, false},
    };
    for (const Page& p : pages) {
        // Offset 5 is neither the start nor the end of a page, so the caret found afterwards must
        // have been placed by the key.
        wb.f.TFX->setSelStart(5);
        key(tfx, p.key, p.mods);
        EXPECT_EQ(wb.f.T32PgNo, p.page) << p.key;
        EXPECT_EQ(caret(), p.atEnd ? wb.f.TFX->length() : 0) << p.key;
    }
    EXPECT_EQ(wholeProgramText(wb), threePages());

    // Ctrl+A to the exchange position; Ctrl+D deletes nothing (Ctrl+K is the search's
    // move to the base, tested with the search keys).
    wb.f.CrsrTBxDTBx2 = 860;
    key(tfx, Qt::Key_A, Qt::ControlModifier);
    // Counted from 1, page 2 starts at character 852, so 860 lies on the page already shown, at
    // caret 8.
    EXPECT_EQ(cursorCharacter(wb), 860);
    key(tfx, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(wholeProgramText(wb), threePages());

    // Insert: overwrite with "Ovrwrt"; a typed character replaces the one after the caret.
    key(tfx, Qt::Key_Insert, Qt::NoModifier);
    EXPECT_EQ(wb.f.Lbl[5].text(), QStringLiteral("Ovrwrt"));
    EXPECT_TRUE(tfx->overwriteMode());
    const int at = caret();
    key(tfx, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    // An equal length means the y took the place of a character; a plain insertion would have made
    // the page one longer.
    EXPECT_EQ(tfx->toPlainText().size(), page.size());
    key(tfx, Qt::Key_Insert, Qt::NoModifier);
    EXPECT_FALSE(tfx->overwriteMode());
    EXPECT_EQ(wb.f.Lbl[5].text(), QString());
    // The y moved the caret on by one, and switching overwrite off again does not move it.
    EXPECT_EQ(caret(), at + 1);
}

TEST_F(Window, CursorDisplayFollowsTheBoxOncePerBurst) {
    setWholeProgramText(wb, QStringLiteral("abc\r\ndef"));
    tfx->setFocus();
    QApplication::processEvents();
    key(tfx, Qt::Key_Down, Qt::NoModifier);
    key(tfx, Qt::Key_Right, Qt::NoModifier);
    // The status is brought up to date from the event loop, so it is read after both keys have
    // been handled. Down and Right lead to offset 6, behind the d, which the label counts from 1
    // as character 7, row 2, column 2.
    QApplication::processEvents();
    EXPECT_EQ(wb.f.Lbl[1].text(), QStringLiteral("7[Chrctr]  2[Row]  2[Column]  1/1[P]"));
    EXPECT_TRUE(wb.f.editor.markersShown);
    // The markers sit at the caret and are hidden on an empty text.
    setWholeProgramText(wb, QString());
    QApplication::processEvents();
    EXPECT_FALSE(wb.f.editor.markersShown);
    EXPECT_FALSE(tfx->findChild<QWidget*>(QStringLiteral("LSrX"))->isVisible());
}

TEST_F(Window, MouseInTheProgramBox) {
    QString rows;
    for (int i = 0; i < 300; ++i)
        rows += QStringLiteral("row %1\r\n").arg(i);
    setWholeProgramText(wb, rows);
    QApplication::processEvents();
    QWidget* vp = tfx->viewport();
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, at, vp->mapToGlobal(at), button, buttons, mods);
        QCoreApplication::sendEvent(vp, &e);
    };
    // Row 50 of 300 leaves room to scroll both ways.
    wb.f.TFX->setFirstVisibleRow(50);
    // A middle drag scrolls five rows per move and pastes nothing.
    send(QEvent::MouseButtonPress, {20, 40}, Qt::MiddleButton, Qt::MiddleButton);
    send(QEvent::MouseMove, {20, 50}, Qt::NoButton, Qt::MiddleButton);
    EXPECT_EQ(wb.f.TFX->firstVisibleRow(), 55);
    send(QEvent::MouseMove, {20, 30}, Qt::NoButton, Qt::MiddleButton);
    send(QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::MiddleButton);
    // As on the data box the direction counts and not the distance: one move down gives 55, and
    // the two moves up take it back to 50 and on to 45.
    EXPECT_EQ(wb.f.TFX->firstVisibleRow(), 45);
    send(QEvent::MouseButtonRelease, {20, 20}, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(wholeProgramText(wb), rows);
    // Alt+click: the captions of the status labels in a message box titled with a blank.
    wb.f.Lbl[5].setText(QStringLiteral("Ovrwrt"));
    wb.f.LCrMv.setText(QStringLiteral("RwNm"));
    // The answer has to be waiting before the click, because the message box is asked for while
    // the press is still being handled.
    fakes.dialogs.queueMessage(IDialogs::Answer::Ok);
    send(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    // Ends the test if no message came up, as taking the last element of an empty list would be
    // undefined.
    ASSERT_FALSE(fakes.dialogs.asked().empty());
    EXPECT_EQ(fakes.dialogs.asked().back().title, QStringLiteral(" "));
    EXPECT_TRUE(fakes.dialogs.asked().back().text.startsWith(QStringLiteral("Ovrwrt          RwNm")));
}

TEST_F(Window, EditorKeysOfTheWindowTable) {
    setWholeProgramText(wb, QStringLiteral("one\r\ntwo"));
    DTxt32Rc(wb, QStringLiteral("one\r\nTWO"));
    tfx->setFocus();
    QApplication::processEvents();
    const struct { int key; Qt::KeyboardModifiers mods; const char* mode; } prompts[] = {
        {Qt::Key_J, Qt::AltModifier, "CrMvJ"}, {Qt::Key_L, Qt::AltModifier, "CrMvG"}, {Qt::Key_A, Qt::AltModifier, "CrMvP"},
        {Qt::Key_L, Qt::ShiftModifier | Qt::ControlModifier, "FPthLst"},
    };
    for (const auto& p : prompts) {
        key(tfx, p.key, p.mods);
        EXPECT_EQ(wb.f.TInput.TInputSw, QString::fromLatin1(p.mode));
        // Closes the prompt and the next line returns the focus, so that each key of the list
        // starts from the same state.
        promptEscape(wb);
        tfx->setFocus();
    }
    wb.settings.cur.CrsMv = QStringLiteral("J");
    key(tfx, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(wb.settings.cur.CrsMv, QStringLiteral("G"));
    EXPECT_EQ(wb.f.LCrMv.text(), QStringLiteral("RwNm"));
    // Empties the log, so that index 2 below counts from the first line of the new comparison: the
    // heading, an empty line, then the row number.
    wb.f.BxPctrF.takePrintLog();
    key(tfx, Qt::Key_N, Qt::AltModifier);   // a compare started by Alt+N
    // The second rows are "two" and "TWO", so a stop at row 2 shows that the comparison respects
    // case.
    EXPECT_EQ(wb.f.BxPctrF.printLog().value(2), QStringLiteral("2Row"));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("one\r\ntwo"));
}
