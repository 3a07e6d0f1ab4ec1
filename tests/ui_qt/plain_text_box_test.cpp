// The text-box contract run against PlainTextBox, plus what only the widget can do:
// edits typed by the user, long texts, and wrapping an editor the window owns.
#include "support/text_box_contract.h"
#include "ui/qt/plain_text_box.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

struct PlainTextBoxFactory {
    // Shown, so that scrolling and the caret have a laid-out view.
    static std::unique_ptr<ITextBox> make() {
        auto box = std::make_unique<PlainTextBox>();
        box->widget()->resize(400, 300);
        box->widget()->show();
        return box;
    }
};
INSTANTIATE_TYPED_TEST_SUITE_P(PlainTextEdit, TextBoxContract, PlainTextBoxFactory);

TEST(PlainTextBox, TypingAndPastingKeepTheContract) {
    PlainTextBox box;
    QPlainTextEdit* edit = box.widget();
    edit->show();
    box.setText(QStringLiteral("ab"));
    box.setModified(false);
    box.setSelStart(1);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(box.isModified());
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);   // no line separator inside a line
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(box.text(), QStringLiteral("a\r\n\r\nxb"));
    EXPECT_EQ(box.selStart(), 6);

    edit->insertPlainText(QStringLiteral("1\r\n2\r3"));
    EXPECT_EQ(box.text(), QStringLiteral("a\r\n\r\nx1\r\n2\r\n3b"));
    EXPECT_EQ(box.length(), box.text().size());
}

TEST(PlainTextBox, LongTextsMapPositionsWithoutRebuildingTheText) {
    PlainTextBox box;
    QString text;
    for (int i = 0; i < 20000; ++i) text += QStringLiteral("line %1\n").arg(i, 5, 10, QLatin1Char('0'));
    box.setText(text);   // 20000 lines of 10 + 2 units
    ASSERT_EQ(box.length(), 20000 * 12);

    QElapsedTimer timer;
    timer.start();
    for (int line = 0; line < 19999; line += 7) {
        box.setSelStart(line * 12 + 5);
        box.setSelLength(5 + 2 + 4);
        ASSERT_EQ(box.selStart(), line * 12 + 5);
        ASSERT_EQ(box.selText(), QStringLiteral("%1\r\nline").arg(line, 5, 10, QLatin1Char('0')));
    }
    // Thousands of lookups in a 240 000-unit text; rebuilding the text each time would take far longer.
    EXPECT_LT(timer.elapsed(), 5000);

    box.setSelStart(11 * 12 + 11);   // between CR and LF of line 11
    EXPECT_EQ(box.selStart(), 11 * 12 + 10);
    EXPECT_EQ(box.toDocument(12 * 12), 12 * 11);
    EXPECT_EQ(box.fromDocument(12 * 11), 12 * 12);
}

TEST(PlainTextBox, WrapsAnEditorItDoesNotOwn) {
    auto edit = std::make_unique<QPlainTextEdit>();
    {
        PlainTextBox box(edit.get());
        box.setText(QStringLiteral("a\nb"));
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("a\nb"));
        edit->setFixedHeight(200);
        EXPECT_GT(box.visibleLines(), 0);
    }
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("a\nb"));   // still there after the adapter went
    PlainTextBox orphan(edit.get());
    edit.reset();
    EXPECT_EQ(orphan.text(), QString());   // the editor is gone: no crash, an empty box
    orphan.setText(QStringLiteral("x"));
    EXPECT_EQ(orphan.length(), 0);
}

TEST(PlainTextBox, OverwriteReplacesButInsertsAtALineEnd) {
    PlainTextBox box;
    QPlainTextEdit* edit = box.widget();
    edit->show();
    box.setText(QStringLiteral("abc\nd"));
    box.setOverwrite(true);
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(box.text(), QStringLiteral("xbc\r\nd"));
    box.setSelStart(3);   // at the row end: inserted, the rows stay apart
    QTest::keyClicks(edit, QStringLiteral("yz"));
    EXPECT_EQ(box.text(), QStringLiteral("xbcyz\r\nd"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("xbcy\r\nd"));
}

TEST(PlainTextBox, KeysAndClicksOfTheWorkbenchNeverEdit) {
    PlainTextBox box;
    QPlainTextEdit* edit = box.widget();
    edit->show();
    const QString text = QStringLiteral("one two\nthree");
    box.setText(text);
    box.setSelStart(4);
    const struct { int key; Qt::KeyboardModifiers mods; } keys[] = {
        {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_K, Qt::ControlModifier}, {Qt::Key_D, Qt::ControlModifier},
        {Qt::Key_3, Qt::AltModifier}, {Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier},
        {Qt::Key_0, Qt::AltModifier | Qt::KeypadModifier},
    };
    for (const auto& k : keys) {
        QTest::keyClick(edit, Qt::Key(k.key), k.mods);
        EXPECT_EQ(box.text(), QStringLiteral("one two\r\nthree")) << k.key;
        EXPECT_EQ(box.selLength(), 0) << k.key;
    }
    QTest::mouseClick(edit->viewport(), Qt::MiddleButton, {}, QPoint(5, 5));
    EXPECT_EQ(box.text(), QStringLiteral("one two\r\nthree"));
}
