// The search tool window through its real widgets (offscreen) inside the real main window:
// the keys of its boxes, the drop-down lists, the forms, cancel and close, the clicks.
#include "app/main_window.h"
#include "core/workbench.h"
#include "search/search_commands.h"
#include "search/search_window.h"
#include "text/paged_text.h"
#include "ui/fake_services.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {
using M = Qt::KeyboardModifier;

// Each member is built from the one before it: the services feed the workbench, the workbench
// feeds the main window. Their order here is therefore needed, and destruction runs in reverse.
// The reference s looks into wb, so a test can act on a widget and check the search state behind
// it, or the other way round.
struct Window : ::testing::Test {
    FakeServices fakes;
    Workbench wb{fakes.services()};
    MainWindow window{wb};
    SearchState& s = wb.f.FSrch;
    SearchWindow* fsrch = nullptr;
    QComboBox* find = nullptr;
    QComboBox* repl = nullptr;
    QPlainTextEdit* tfx = nullptr;
    // The widgets are found by object name once the window is shown. A failed ASSERT here makes
    // the test body be skipped, so no test runs with null box pointers.
    void SetUp() override {
        window.show();
        QApplication::processEvents();
        fsrch = window.findChild<SearchWindow*>(QStringLiteral("FSrch"));
        tfx = window.findChild<QPlainTextEdit*>(QStringLiteral("TFX"));
        ASSERT_TRUE(fsrch && tfx);
        find = fsrch->findBox();
        repl = fsrch->replaceBox();
    }
    // Keys as the window system delivers them: a ShortcutOverride first, then the key press,
    // to the box's line edit (its focus proxy).
    void key(QWidget* target, int k, Qt::KeyboardModifiers mods = M::NoModifier, const QString& text = QString()) {
        // Only combo boxes are redirected. Another widget, such as the drop-down view, gets the
        // keys itself.
        if (auto* combo = qobject_cast<QComboBox*>(target))
            target = combo->lineEdit();
        QKeyEvent override(QEvent::ShortcutOverride, k, mods, text);
        QCoreApplication::sendEvent(target, &override);
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QCoreApplication::sendEvent(target, &release);
        // Lets posted events run, so that a test can check visibility and texts right after the
        // key.
        QApplication::processEvents();
    }
    // A letter's key code is its distance from a, so b gives Qt::Key_A + 1; this holds for the
    // letters a to z only. Any other character goes out as Key_Space but carries its own text.
    void type(QWidget* target, const QString& text) {
        for (QChar c : text)
            key(target, c.isLetter() ? Qt::Key_A + (c.toLower().unicode() - u'a') : Qt::Key_Space, M::NoModifier, QString(c));
    }
    // The cursor must be placed before the window opens, because the first search text is taken
    // from there: with foo(bar foo and the cursor at 1, the box starts with foo.
    void open(const QString& text, bool replaceForm = false) {
        setWholeProgramText(wb, text);
        placeCursor(wb, 1);
        openSearchWindow(wb, replaceForm);
        QApplication::processEvents();
    }
    QString msg() const { return s.form.LMssg.text(); }
};
}  // namespace

TEST_F(Window, OpensWithTheWordAtTheCursorAndSearchesOnEnter) {
    open(QStringLiteral("foo(bar foo"));
    EXPECT_TRUE(fsrch->isVisible());
    EXPECT_EQ(fsrch->windowTitle(), QStringLiteral("Search"));
    EXPECT_EQ(find->currentText(), QStringLiteral("foo"));
    // The opening word is already in the list, which is why a search for bar brings the count to
    // two further down.
    EXPECT_EQ(find->count(), 1);
    EXPECT_FALSE(repl->isVisible());
    EXPECT_TRUE(fsrch->windowFlags() & Qt::Tool);
    EXPECT_FALSE(fsrch->windowFlags() & Qt::WindowMinMaxButtonsHint);
    // Typing changes the search text and starts a new sweep; Enter searches.
    find->lineEdit()->clear();
    find->setFocus();
    type(find, QStringLiteral("bar"));
    EXPECT_EQ(s.form.findText(), QStringLiteral("bar"));
    key(find, Qt::Key_Return);
    // Positions count from 1: bar starts at index 4 of foo(bar foo, so the hit is 5. The message
    // repeats it, followed by the number of hits so far.
    EXPECT_EQ(s.FndSrch, 5);
    EXPECT_EQ(msg(), QStringLiteral("5    1 Pieces Search"));
    EXPECT_EQ(find->count(), 2);
    EXPECT_EQ(find->itemText(0), QStringLiteral("bar"));
    // Up and Down browse the list and restart the count; Ctrl+Enter empties the box.
    key(find, Qt::Key_Down);
    // The search above had counted one hit, so 0 here shows that the key restarted the count.
    EXPECT_EQ(s.FndCnt, 0);
    key(find, Qt::Key_Return, M::ControlModifier);
    EXPECT_EQ(find->currentText(), QString());
    EXPECT_EQ(s.form.findText(), QString());
}

TEST_F(Window, ReplaceFormEnterMovesBetweenTheBoxesAndReplaceWorks) {
    open(QStringLiteral("ab ab"), true);
    EXPECT_EQ(fsrch->windowTitle(), QStringLiteral("Replace"));
    EXPECT_TRUE(repl->isVisible());
    EXPECT_EQ(s.RplcON, 1);
    EXPECT_EQ(wb.f.Lbl[9].text(), QStringLiteral("Replace"));
    // Records the focus requests of the form, in order. Checking the signal keeps the test
    // independent of which widget really holds the keyboard focus.
    std::vector<int> focus;
    QObject::connect(&s.form, &SearchForm::focusRequested, [&focus](int f) { focus.push_back(f); });
    find->setEditText(QStringLiteral("ab"));
    key(find, Qt::Key_Return);
    EXPECT_EQ(focus, std::vector<int>{int(SearchForm::Focus::ReplaceBox)});
    EXPECT_EQ(s.FndSrch, 0);   // in replace form Enter only moves on
    // One row only: a text equal to one of the first ten entries is not added a second time.
    EXPECT_EQ(find->count(), 1);
    repl->setEditText(QStringLiteral("X"));
    key(repl, Qt::Key_Return);
    EXPECT_EQ(repl->count(), 1);
    EXPECT_EQ(focus.back(), int(SearchForm::Focus::FindBox));
    // Alt+X exchanges the texts and types nothing.
    key(find, Qt::Key_X, M::AltModifier, QStringLiteral("x"));
    EXPECT_EQ(find->currentText(), QStringLiteral("X"));
    EXPECT_EQ(repl->currentText(), QStringLiteral("ab"));
    // The second exchange undoes the first. Without it the box would hold X, and the replacement
    // below would find no hit in ab ab.
    key(find, Qt::Key_X, M::AltModifier, QStringLiteral("x"));
    // Shift+Alt+A replaces every hit.
    key(find, Qt::Key_A, M::ShiftModifier | M::AltModifier, QStringLiteral("A"));
    EXPECT_EQ(wholeProgramText(wb), QStringLiteral("X X"));
    // Replacing changes the program text but leaves the search text in the box.
    EXPECT_EQ(find->currentText(), QStringLiteral("ab"));
    // Ctrl+S back to the search form.
    key(find, Qt::Key_S, M::ControlModifier);
    EXPECT_EQ(fsrch->windowTitle(), QStringLiteral("Search"));
    EXPECT_FALSE(repl->isVisible());
}

// The rows build on each other: each starts from the text the previous one left, so their order
// matters. Alt+C turns a into a CR, Alt+L adds LF to that, and Alt+K discards it all for a single
// CRLF, which Alt+R and Alt+F then extend at the end and at the front.
TEST_F(Window, AltLettersActAndTypeNothing) {
    open(QStringLiteral("a\r\nb"));
    find->setEditText(QStringLiteral("a"));
    struct Case { int key; const char* text; const char16_t* after; const char16_t* message; };
    const Case cases[] = {
        {Qt::Key_C, "c", u"a\r", u"CarriageReturn Code  (CR)  Add"},
        {Qt::Key_L, "l", u"a\r\n", u"LF Code  (LF)   Add"},
        {Qt::Key_T, "t", u"a\r\n\t", u"Tab  Add"},
        {Qt::Key_K, "k", u"\r\n", u"CRLF(CR+LF)"},
        {Qt::Key_R, "r", u"\r\n\r\n", u"CRLF(CR+LF)  Add"},
        {Qt::Key_F, "f", u"\r\n\r\n\r\n", u"CRLF(CR+LF)\uFF0BCharacter"},
        {Qt::Key_V, "v", u"\r\r", u"CR\uFF0BCR"},
        {Qt::Key_W, "w", u"\n\n", u"LF\uFF0BLF"},
        {Qt::Key_Q, "q", u"\n\n", u"LF\uFF0BLF"},   // no command: nothing, not even typing
    };
    for (const Case& c : cases) {
        // The letter is sent along as the key's text, so a key that was not taken would show up as
        // a typed character in the box.
        key(find, c.key, M::AltModifier, QString::fromLatin1(c.text));
        EXPECT_EQ(s.form.findText(), QString::fromUtf16(c.after)) << c.text;
        // The form's text and the widget's text are checked separately, since a command has to
        // change both, control characters included.
        EXPECT_EQ(find->currentText(), QString::fromUtf16(c.after)) << c.text;
        EXPECT_EQ(msg(), QString::fromUtf16(c.message)) << c.text;
    }
    // Shift+Alt letters outside the replace form type nothing either.
    key(find, Qt::Key_A, M::ShiftModifier | M::AltModifier, QStringLiteral("A"));
    EXPECT_EQ(find->currentText(), QStringLiteral("\n\n"));
}

TEST_F(Window, ListsThroughTheBoxes) {
    open(QStringLiteral("one two"));
    fakes.clipboard.setText(QStringLiteral("r1\nr2\n"));
    key(find, Qt::Key_F5, M::ShiftModifier);
    EXPECT_EQ(msg(), QStringLiteral("2Item Record    ( ItemNumber <= 150 )"));
    // Three rows: r1 and r2 from the clipboard, above the opening word one.
    EXPECT_EQ(find->count(), 3);
    EXPECT_EQ(find->itemText(0), QStringLiteral("r1"));
    EXPECT_EQ(find->currentText(), QStringLiteral("one"));   // the box keeps its text
    // Shift+Delete removes the entry equal to the text in the box, here one, so only r1 and r2 are
    // left for the copy below.
    key(find, Qt::Key_Delete, M::ShiftModifier);
    EXPECT_EQ(msg(), QStringLiteral("one  Delete from List"));
    EXPECT_EQ(find->count(), 2);
    key(find, Qt::Key_F6, M::ShiftModifier);
    EXPECT_EQ(fakes.clipboard.text(), QStringLiteral("r1\r\nr2\r\n"));
    // F4 opens the list; Enter on the dropped list only closes it.
    s.FndCnt = 2;
    key(find, Qt::Key_F4);
    ASSERT_TRUE(find->view()->isVisible());
    EXPECT_EQ(s.FndCnt, 0);
    s.form.LMssg.clear();
    // Sent to the view, not to the box, as the open list takes the keys. The message was cleared
    // first, so an empty message and FndSrch still at 0 prove that no search ran.
    key(find->view(), Qt::Key_Return);
    EXPECT_FALSE(find->view()->isVisible());
    EXPECT_EQ(s.FndSrch, 0);
    EXPECT_EQ(msg(), QString());
    key(find, Qt::Key_F9, M::ShiftModifier);
    EXPECT_EQ(find->count(), 0);
    EXPECT_EQ(msg(), QStringLiteral("SearchList  Delete"));
}

TEST_F(Window, CtrlUSearchesTheClipboardAndHides) {
    open(QStringLiteral("xx needle"));
    fakes.clipboard.setText(QStringLiteral("needle"));
    key(find, Qt::Key_U, M::ControlModifier);
    // The box opened with xx, so a hit at 4 can only come from the clipboard text: needle starts
    // at index 3.
    EXPECT_EQ(s.FndSrch, 4);
    EXPECT_FALSE(fsrch->isVisible());
    EXPECT_EQ(wb.m.BsySw, 0);
}

TEST_F(Window, EscCancelsAndShiftF2BringsItBack) {
    open(QStringLiteral("ab"), true);
    key(find, Qt::Key_Escape);
    EXPECT_FALSE(fsrch->isVisible());
    // Cancelling replace mode moves RplcON from 1 to 2 instead of clearing it, and showing the
    // window again turns 2 back into 1. A search form would have nothing to restore.
    EXPECT_EQ(s.RplcON, 2);
    EXPECT_EQ(s.SrchLblShwSw, 0);
    EXPECT_EQ(wb.f.Lbl[9].text(), QString());
    EXPECT_EQ(s.FSrchEnbl, 1);
    FSrchReShow(wb);
    QApplication::processEvents();
    EXPECT_TRUE(fsrch->isVisible());
    EXPECT_EQ(s.RplcON, 1);
    EXPECT_EQ(wb.f.Lbl[9].text(), QStringLiteral("Replace"));
    // F2 hides and leaves the window in use; close ends its use.
    key(find, Qt::Key_F2);
    EXPECT_FALSE(fsrch->isVisible());
    EXPECT_EQ(s.FSrchEnbl, 1);
    FSrchReShow(wb);
    QApplication::processEvents();
    // Unlike Esc and F2, which leave FSrchEnbl at 1, closing sets it to 0 and also clears LstFrm.
    fsrch->close();
    EXPECT_EQ(s.FSrchEnbl, 0);
    EXPECT_EQ(wb.f.LstFrm, QString());
}

TEST_F(Window, RightClickOnTheSearchLabelAndTheMessageBox) {
    open(QStringLiteral("A"));
    auto* label = fsrch->findChild<QLabel*>(QStringLiteral("LFnd"));
    ASSERT_TRUE(label);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &press);
    EXPECT_EQ(fsrch->windowTitle(), QStringLiteral("CodeSearch"));
    find->setEditText(QStringLiteral("41"));
    key(find, Qt::Key_Return);
    // In code search 41 is read as hexadecimal, 4 * 16 + 1 = 65, the letter A, which is the whole
    // program text. Lbl4 shows the length of the search text before its display form.
    EXPECT_EQ(s.FndSrch, 1);
    EXPECT_EQ(wb.f.Lbl[4].text(), QStringLiteral("1[Chrctr] A  0041 (65)  "));
    // A click on LMssg shows its text in a message box titled a blank; with Alt nothing.
    auto* lmssg = fsrch->findChild<QLabel*>(QStringLiteral("LMssg"));
    ASSERT_TRUE(lmssg);
    // The answer has to be queued before the click that brings up the box.
    fakes.dialogs.queueMessage(IDialogs::Answer::Ok);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), lmssg->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(lmssg, &click);
    ASSERT_EQ(fakes.dialogs.asked().size(), 1u);
    EXPECT_EQ(fakes.dialogs.asked()[0].title, QStringLiteral(" "));
    EXPECT_EQ(fakes.dialogs.asked()[0].text, msg());
    QMouseEvent altClick(QEvent::MouseButtonPress, QPointF(2, 2), lmssg->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                         Qt::LeftButton, Qt::AltModifier);
    // No answer is queued here, since Alt must keep the box from appearing; the count of asked
    // dialogs stays at 1.
    QCoreApplication::sendEvent(lmssg, &altClick);
    EXPECT_EQ(fakes.dialogs.asked().size(), 1u);
    s.form.LMssg.clear();
    fakes.dialogs.queueMessage(IDialogs::Answer::Ok);
    QCoreApplication::sendEvent(lmssg, &click);
    // With an empty message the box falls back to a fixed text.
    EXPECT_EQ(fakes.dialogs.asked().back().text, QStringLiteral("Message Column (Search)"));
}

TEST_F(Window, EmergencyStopDuringARun) {
    open(QStringLiteral("2T*, 5 '"));
    // The run is only simulated by setting the two switches. The stop key must clear both, even
    // though it arrives through the search box and not the main window.
    wb.f.PgON = 2;
    wb.m.BsySw = 1;
    key(find, Qt::Key_End, M::ControlModifier | M::AltModifier);
    EXPECT_EQ(wb.f.PgON, 0);
    EXPECT_EQ(wb.m.BsySw, 0);
    EXPECT_TRUE(wb.f.BxPctrF.printLog().contains(QStringLiteral("TOVEX.EXE  ProcessStop")));
}
