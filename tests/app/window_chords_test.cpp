// The window's chords in the real program box (offscreen, through QTest's key delivery with
// its shortcut step): a chord that the window, its menus or its text box assign never edits
// the box, an Alt chord without a command types nothing, and plain typing still edits.
#include "app/key_dispatch.h"
#include "app/main_window.h"
#include "core/workbench.h"
#include "ui/fake_services.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Records the key presses that reach the box itself (after the application's filters).
class KeySpy : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() != Qt::Key_Shift && k->key() != Qt::Key_Control && k->key() != Qt::Key_Alt)
                ++presses;
        }
        return false;
    }
    int presses = 0;
};

struct ChordBench {
    ChordBench() {
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        tfx = window.findChild<QPlainTextEdit*>(QStringLiteral("TFX"));
        tfx->installEventFilter(&spy);
    }
    // The box holds "abc" / "def" with the cursor after "a".
    void reset() {
        // A chord may have opened a menu by its mnemonic (Alt+E): it closes first.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        tfx->setPlainText(QStringLiteral("abc\ndef"));
        QTextCursor c = tfx->textCursor();
        c.setPosition(1);
        tfx->setTextCursor(c);
        tfx->setFocus();
        spy.presses = 0;
    }
    FakeServices fakes;
    Workbench wb{fakes.services()};
    MainWindow window{wb};
    QPlainTextEdit* tfx = nullptr;
    KeySpy spy;
};
}  // namespace

TEST(WindowChords, ChordsOfTheWindowNeverEditTheProgramBox) {
    using M = Qt::KeyboardModifier;
    struct Case { char key; Qt::Key code; Qt::KeyboardModifiers mods; };
    const Case cases[] = {
        // Alt chords with and without a command: none types its letter (Alt+X, which swaps the
        // program box with the data text box, is left out: its command changes the box).
        {'z', Qt::Key_Z, M::AltModifier}, {'e', Qt::Key_E, M::AltModifier}, {'q', Qt::Key_Q, M::AltModifier},
        {'w', Qt::Key_W, M::AltModifier}, {'a', Qt::Key_A, M::AltModifier}, {'d', Qt::Key_D, M::AltModifier},
        {'k', Qt::Key_K, M::AltModifier}, {'5', Qt::Key_5, M::AltModifier},
        {'Z', Qt::Key_Z, M::AltModifier | M::ShiftModifier},   // "All Timer OFF"
        // Editing chords of the box that the window assigns: delete, kill line, select all, ...
        // (Ctrl+E and Ctrl+B move the caret to the search positions: tests/search.)
        {0, Qt::Key_D, M::ControlModifier}, {0, Qt::Key_K, M::ControlModifier}, {0, Qt::Key_A, M::ControlModifier},
        {0, Qt::Key_H, M::ControlModifier},
        {0, Qt::Key_Down, M::ControlModifier}, {0, Qt::Key_3, M::ControlModifier},
        {0, Qt::Key_D, M::ControlModifier | M::ShiftModifier},
        {0, Qt::Key_Left, M::AltModifier}, {0, Qt::Key_End, M::AltModifier | M::ShiftModifier},
    };
    ChordBench b;
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.code | c.mods).toString().toStdString());
        b.reset();
        if (c.key)
            QTest::keyClick(b.tfx, c.key, c.mods);
        else
            QTest::keyClick(b.tfx, c.code, c.mods);
        EXPECT_EQ(b.tfx->toPlainText(), QStringLiteral("abc\ndef"));
        // The program box's own moves (Ctrl+A, Ctrl+digit, Shift+Alt+End) only move the caret.
        const bool moves = (c.code == Qt::Key_A && c.mods == M::ControlModifier) ||
                           (c.code == Qt::Key_3 && c.mods == M::ControlModifier) || c.code == Qt::Key_End;
        if (!moves)
            EXPECT_EQ(b.tfx->textCursor().position(), 1);
        EXPECT_FALSE(b.tfx->textCursor().hasSelection());
        EXPECT_EQ(b.spy.presses, 0);   // the box never saw the chord
        EXPECT_TRUE(isWindowChord(c.code, c.mods));
    }
    b.reset();
    QTest::keyClick(b.tfx, 'Z', M::AltModifier | M::ShiftModifier);
    EXPECT_EQ(b.wb.f.Lbl[2].text(), QStringLiteral("All Timer OFF"));
}

TEST(WindowChords, TypingAndTheBoxOwnKeysStillEdit) {
    using M = Qt::KeyboardModifier;
    struct Case { char key; Qt::Key code; Qt::KeyboardModifiers mods; const char* text; int cursor; };
    const Case cases[] = {
        {'x', Qt::Key_X, M::NoModifier, "axbc\ndef", 2},
        {'X', Qt::Key_X, M::ShiftModifier, "aXbc\ndef", 2},
        {'@', Qt::Key_At, M::GroupSwitchModifier, "a@bc\ndef", 2},   // typed with AltGr
        {0, Qt::Key_Delete, M::NoModifier, "ac\ndef", 1},
        {0, Qt::Key_Backspace, M::NoModifier, "bc\ndef", 0},
        {0, Qt::Key_Right, M::NoModifier, "abc\ndef", 2},
        {0, Qt::Key_End, M::ControlModifier, "abc\ndef", 7},
    };
    ChordBench b;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        b.reset();
        if (c.key)
            QTest::keyClick(b.tfx, c.key, c.mods);
        else
            QTest::keyClick(b.tfx, c.code, c.mods);
        EXPECT_EQ(b.tfx->toPlainText(), QString::fromLatin1(c.text));
        EXPECT_EQ(b.tfx->textCursor().position(), c.cursor);
        EXPECT_FALSE(isWindowChord(c.code, c.mods));
    }
}

TEST(WindowChords, MenuShortcutsOfTheChordsStillRun) {
    // Ctrl+S and Alt+F11 belong to menu items: the chord runs the item and edits nothing.
    ChordBench b;
    b.reset();
    QTest::keyClick(b.tfx, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(b.wb.settings.cur.PgStP, 1);
    EXPECT_EQ(b.tfx->toPlainText(), QStringLiteral("abc\ndef"));
    EXPECT_EQ(b.spy.presses, 0);
}

TEST(WindowChords, AltF11AndAltF12FocusTheFirstCoordinateBoxWithItsTextSelected) {
    for (Qt::Key key : {Qt::Key_F11, Qt::Key_F12}) {
        ChordBench b;
        auto* txyz1 = b.window.findChild<QLineEdit*>(QStringLiteral("TXYZ1"));
        ASSERT_NE(txyz1, nullptr);
        // The first press shows the boxes, the second finds them shown already.
        for (int press = 1; press <= 2; ++press) {
            SCOPED_TRACE(press);
            b.reset();
            QTest::keyClick(b.tfx, key, Qt::AltModifier);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), txyz1);
            EXPECT_EQ(txyz1->selectedText(), txyz1->text());
            EXPECT_FALSE(txyz1->text().isEmpty());
            EXPECT_EQ(b.tfx->toPlainText(), QStringLiteral("abc\ndef"));
        }
    }
}
