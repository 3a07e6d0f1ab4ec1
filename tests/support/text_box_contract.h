// The contract every ITextBox keeps, as one typed test suite. A test program instantiates it
// with a factory type that has `static std::unique_ptr<ITextBox> make()`.
#pragma once
#include "ui/text_box.h"

#include <gtest/gtest.h>

#include <QString>
#include <climits>
#include <memory>

// Checks a text box only through the ITextBox interface, so that every implementation answers to
// the same expectations. All positions and lengths count UTF-16 units of the text as it reads
// back, where a line end is always CR LF and takes two. The fixture makes one box per test through
// the factory, load gives it an unmarked text, and select sets start and length. The tests are
// type-parameterized: they are registered at the end of the header and run only once a test
// program instantiates them with a factory.
template <class Factory>
class TextBoxContract : public ::testing::Test {
protected:
    std::unique_ptr<ITextBox> box = Factory::make();

    // Sets the text and clears the mark, as loading a file does.
    void load(const QString& text) {
        box->setText(text);
        box->setModified(false);
    }
    // The start must be set first, because setSelStart collapses the selection and would discard a
    // length set before it.
    void select(int start, int len) {
        box->setSelStart(start);
        box->setSelLength(len);
    }
};

TYPED_TEST_SUITE_P(TextBoxContract);

TYPED_TEST_P(TextBoxContract, LineEndsOfEveryStyleReadBackAsCrLf) {
    const struct { const char16_t* in; const char16_t* out; } cases[] = {
        {u"", u""},
        {u"a\nb", u"a\r\nb"},
        {u"a\rb", u"a\r\nb"},
        {u"a\r\nb", u"a\r\nb"},
        {u"a\n\rb", u"a\r\n\r\nb"},             // LF then CR: two line ends
        {u"a\r\r\n\nb\r", u"a\r\n\r\n\r\nb\r\n"},
        {u"\n", u"\r\n"},
        {u"x\n\n", u"x\r\n\r\n"},
    };
    for (const auto& c : cases) {
        // Leaves a selection in the text of the previous case, so that the checks below prove that
        // setText resets it. In the first round the box is still empty.
        this->select(1, 5);
        this->box->setText(QString::fromUtf16(c.in));
        const QString expected = QString::fromUtf16(c.out);
        EXPECT_EQ(this->box->text(), expected) << QString::fromUtf16(c.in).toStdString();
        // The length includes both units of each line end: "a\nb" goes in with 3 units and reads
        // back with 4.
        EXPECT_EQ(this->box->length(), expected.size()) << QString::fromUtf16(c.in).toStdString();
        EXPECT_EQ(this->box->selStart(), 0);
        EXPECT_EQ(this->box->selLength(), 0);
    }
}

TYPED_TEST_P(TextBoxContract, PositionsAreClampedAndNeverSplitALineEnd) {
    this->load(QStringLiteral("ab\ncd"));   // "ab" CR LF "cd": CR at 2, LF at 3, length 6
    // Positions below 0 become 0 and those beyond 6 become 6. Position 3 lies between CR and LF
    // and moves back to 2.
    const struct { int in; int out; } starts[] = {{-5, 0}, {0, 0}, {2, 2}, {3, 2}, {4, 4}, {6, 6}, {7, 6}, {INT_MAX, 6}};
    for (const auto& s : starts) {
        // Asks for a selection first; without one, the check that setSelStart collapses it would
        // prove nothing.
        this->box->setSelLength(3);
        this->box->setSelStart(s.in);
        EXPECT_EQ(this->box->selStart(), s.out) << "start " << s.in;
        EXPECT_EQ(this->box->selLength(), 0) << "setSelStart collapses the selection";
    }
    // The end is clamped to the text, so start 1 with length 100 leaves 6 - 1 = 5. With INT_MAX,
    // start plus length does not fit into an int, so an implementation must not simply add them. A
    // negative length counts as 0.
    const struct { int start; int len; int outLen; } lengths[] = {
        {0, 2, 2}, {0, 3, 2},   // ending between CR and LF: before the line end
        {0, 4, 4}, {1, 100, 5}, {1, INT_MAX, 5}, {2, -1, 0}, {6, 1, 0},
    };
    for (const auto& l : lengths) {
        this->select(l.start, l.len);
        EXPECT_EQ(this->box->selStart(), l.start);
        EXPECT_EQ(this->box->selLength(), l.outLen) << "start " << l.start << " len " << l.len;
    }
}

TYPED_TEST_P(TextBoxContract, SelectedTextSpansLineEndsAsCrLf) {
    this->load(QStringLiteral("one\ntwo\nthree"));
    // Units 2 to 10: "e", CR LF, "two", CR LF and "t" make 1 + 2 + 3 + 2 + 1 = 9.
    this->select(2, 9);
    EXPECT_EQ(this->box->selText(), QStringLiteral("e\r\ntwo\r\nt"));
    this->select(3, 2);
    EXPECT_EQ(this->box->selText(), QStringLiteral("\r\n"));
    this->select(10, 0);
    EXPECT_EQ(this->box->selText(), QString());
}

TYPED_TEST_P(TextBoxContract, ReplacingTheSelectionPutsTheCaretAfterIt) {
    this->load(QStringLiteral("one\ntwo\nthree"));
    this->select(2, 9);   // "e" CR LF "two" CR LF "t"
    // The inserted "X\nY" becomes four units, X CR LF Y, so the caret lands at 2 + 4 = 6.
    this->box->setSelText(QStringLiteral("X\nY"));
    EXPECT_EQ(this->box->text(), QStringLiteral("onX\r\nYhree"));
    EXPECT_EQ(this->box->selStart(), 6);
    EXPECT_EQ(this->box->selLength(), 0);
    EXPECT_TRUE(this->box->isModified());

    // Inserting at a line end, and joining two lines by removing it.
    this->select(5, 0);
    // A lone CR is completed to CR LF here just as in setText, which adds a second line end at
    // position 5.
    this->box->setSelText(QStringLiteral("\r"));
    EXPECT_EQ(this->box->text(), QStringLiteral("onX\r\n\r\nYhree"));
    // Four units from position 3 are exactly the two line ends, so removing them joins the lines
    // and leaves the caret at 3.
    this->select(3, 4);
    this->box->setSelText(QString());
    EXPECT_EQ(this->box->text(), QStringLiteral("onXYhree"));
    EXPECT_EQ(this->box->selStart(), 3);

    // At the very end.
    this->select(INT_MAX, 0);
    this->box->setSelText(QStringLiteral("!\n"));
    EXPECT_EQ(this->box->text(), QStringLiteral("onXYhree!\r\n"));
    EXPECT_EQ(this->box->selStart(), this->box->length());
}

TYPED_TEST_P(TextBoxContract, ModifiedMarkFollowsChangesOfTheText) {
    EXPECT_FALSE(this->box->isModified());
    this->box->setText(QStringLiteral("abc"));
    EXPECT_TRUE(this->box->isModified());
    this->box->setModified(false);

    this->box->setText(QStringLiteral("abc"));   // the same text: nothing changed
    EXPECT_FALSE(this->box->isModified());
    // Replacing "b" by nothing is a deletion and must set the mark, unlike the empty replacement
    // of an empty selection below.
    this->select(1, 1);
    this->box->setSelText(QString());
    EXPECT_TRUE(this->box->isModified());

    this->box->setModified(false);
    this->select(1, 0);
    this->box->setSelText(QString());             // nothing replaced by nothing
    EXPECT_FALSE(this->box->isModified());
    this->box->setSelStart(2);                    // moving the caret is no change
    EXPECT_FALSE(this->box->isModified());
    this->box->setModified(true);
    EXPECT_TRUE(this->box->isModified());
}

TYPED_TEST_P(TextBoxContract, JapaneseTextAndSurrogatePairsKeepTheirUtf16Counts) {
    // 日本語, a line end, then U+20BB7 and U+1F600 (two code units each).
    const QString text = QString::fromUtf16(u"日本語\n\U00020BB7\U0001F600x");
    this->load(text);
    EXPECT_EQ(this->box->length(), 3 + 2 + 2 + 2 + 1);
    EXPECT_EQ(this->box->text(), QString::fromUtf16(u"日本語\r\n\U00020BB7\U0001F600x"));
    this->select(1, 2);
    EXPECT_EQ(this->box->selText(), QString::fromUtf16(u"本語"));
    // The line end takes units 3 and 4, so the two surrogate pairs fill 5 to 8 and the "x" stands
    // at 9.
    this->select(5, 4);
    EXPECT_EQ(this->box->selText(), QString::fromUtf16(u"\U00020BB7\U0001F600"));
    this->select(9, 0);
    // This character is a single code unit, so the caret moves from 9 to 10.
    this->box->setSelText(QString::fromUtf16(u"漢"));
    EXPECT_EQ(this->box->selStart(), 10);
    EXPECT_EQ(this->box->text(), QString::fromUtf16(u"日本語\r\n\U00020BB7\U0001F600漢x"));
}

TYPED_TEST_P(TextBoxContract, VisibilityIsKept) {
    this->box->setVisible(false);
    EXPECT_FALSE(this->box->isVisible());
    this->box->setVisible(true);
    EXPECT_TRUE(this->box->isVisible());
}

TYPED_TEST_P(TextBoxContract, OverwriteFirstRowAndCaretRectangle) {
    EXPECT_FALSE(this->box->overwrite());
    this->box->setOverwrite(true);
    EXPECT_TRUE(this->box->overwrite());
    this->box->setOverwrite(false);
    EXPECT_FALSE(this->box->overwrite());

    QString rows;
    // Enough rows that row 15 can be the top one without the end of the text limiting the scroll
    // position.
    for (int i = 0; i < 300; ++i)
        rows += QStringLiteral("row %1\n").arg(i);
    this->load(rows);
    // Scrolling is relative to the row just set: 10 and 5 give 15, while 10 and -100 stop at 0, as
    // does setting row -3.
    const struct { int set; int scroll; int expected; } firsts[] = {
        {-3, 0, 0}, {10, 0, 10}, {10, 5, 15}, {10, -100, 0}, {0, 0, 0},
    };
    for (const auto& f : firsts) {
        this->box->setFirstVisibleRow(f.set);
        this->box->scrollLines(f.scroll);
        EXPECT_EQ(this->box->firstVisibleRow(), f.expected) << f.set << " " << f.scroll;
    }
    // The caret is drawn further right for a later column and further down for a later row.
    this->box->setSelStart(0);
    const QRect start = this->box->caretRect();
    this->box->setSelStart(3);
    const QRect right = this->box->caretRect();
    this->box->setSelStart(8 + 8 + 1);   // row 2, column 2
    const QRect below = this->box->caretRect();
    // Only the order of the coordinates is compared, since the exact pixels depend on the font and
    // the implementation.
    EXPECT_GT(right.x(), start.x());
    EXPECT_EQ(right.y(), start.y());
    EXPECT_GT(below.y(), start.y());
    EXPECT_GT(start.height(), 0);
}

// Each TYPED_TEST_P above must be named here, after its definition; googletest reports an error
// for a test that is left out.
REGISTER_TYPED_TEST_SUITE_P(TextBoxContract, LineEndsOfEveryStyleReadBackAsCrLf,
                            PositionsAreClampedAndNeverSplitALineEnd, SelectedTextSpansLineEndsAsCrLf,
                            ReplacingTheSelectionPutsTheCaretAfterIt, ModifiedMarkFollowsChangesOfTheText,
                            JapaneseTextAndSurrogatePairsKeepTheirUtf16Counts, VisibilityIsKept,
                            OverwriteFirstRowAndCaretRectangle);
