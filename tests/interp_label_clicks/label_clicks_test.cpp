// Clicks on Lbl1 and Lbl2: the modifiers in their order, the caption cycles, the message
// boxes, the changed mark, and the cursor-position record prompt.
#include "core/prompt_box.h"
#include "interp/label_clicks.h"
#include "support/test_bench.h"
#include "core/cursor_display.h"
#include <gtest/gtest.h>

namespace {
// Typed as flag sets, so the tables can combine them with "|" and hand them directly to the click
// functions.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

// The text goes in first because the caret is an index into the new text.
void putText(Workbench& wb, const QString& text, int caret) {
    wb.f.TFX->setText(text);
    wb.f.TFX->setSelStart(caret);
}
}  // namespace

// With a saved caption the clicks alternate between the cursor display and that caption; without
// one there is nothing to alternate with.
TEST(Lbl1Click, PlainClicksAlternateWithTheSavedCaption) {
    TestBench bench;
    Workbench& wb = bench.wb();
    putText(wb, QStringLiteral("ab"), 1);
    // A modified text would append "Changed " to the label and break the exact comparison.
    wb.f.TFX->setModified(false);
    const QString cursor = QStringLiteral("2[Chrctr]  1[Row]  2[Column]  1/1[P]");
    // Without a saved caption every click shows the cursor display.
    for (int i = 0; i < 3; ++i) {
        Lbl1Click(wb, kNone);
        EXPECT_EQ(wb.f.Lbl[1].text(), cursor);
    }
    wb.f.L1Cptn = QStringLiteral("Receive 12[B]");
    // The cycle starts with the cursor display even though the label already shows it; the saved
    // caption comes on the second click.
    const QString expected[] = {cursor, wb.f.L1Cptn, cursor, wb.f.L1Cptn};
    for (const QString& e : expected) {
        Lbl1Click(wb, kNone);
        EXPECT_EQ(wb.f.Lbl[1].text(), e);
    }
}

// The combinations are tested in a fixed order, and the first match wins: Shift with Ctrl, then
// Ctrl, then Alt, then Shift. Alt therefore changes nothing once Ctrl is held, and Shift changes
// nothing beside Alt.
TEST(Lbl1Click, ModifiersInTheirOrder) {
    struct Case {
        Qt::KeyboardModifiers mods;
        const char* lbl1;        // expected Lbl1 (nullptr: unchanged)
        const char* lbl2;        // expected Lbl2 (nullptr: unchanged)
        bool message;            // a message box was shown
        bool prompt;             // the record or allowance prompt is open
        bool stillChanged;       // the changed mark survives
    };
    const char* cursor = "3[Chrctr]  1[Row]  3[Column]  1/1[P]";
    const char* allowance = "-15 <= Text+Pichr Size Ajast  <= 15  ( OFF -->  EscKey )";
    const char* record = "CursorPosition Record(M0~9) (= Alt+0~9)    CharacterMove Ctrl+0~9    ModeChange Alt+C";
    // The Ctrl rows expect the bare cursor text without "Changed ", although the text was marked
    // as modified: the mark is cleared before the label is written. In the other rows the mark
    // survives.
    const Case cases[] = {
        {kShift | kCtrl, nullptr, allowance, false, true, true},
        {kShift | kCtrl | kAlt, nullptr, allowance, false, true, true},
        {kCtrl, cursor, nullptr, false, false, false},
        {kCtrl | kAlt, cursor, nullptr, false, false, false},
        {kAlt, nullptr, nullptr, true, false, true},
        {kAlt | kShift, nullptr, nullptr, true, false, true},
        {kShift, nullptr, record, false, true, true},
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        putText(wb, QStringLiteral("abc"), 2);
        wb.f.TFX->setModified(true);
        // Known captions on both labels make an unwanted write visible; a nullptr in the table is
        // compared with these.
        wb.f.Lbl[1].setText(QStringLiteral("before"));
        wb.f.Lbl[2].setText(QStringLiteral("status"));
        // The answer is queued in every row, before the click, because a message box takes its
        // answer while Lbl1Click is still running. Whether a box really appeared is read from
        // asked().
        bench.fakes().dialogs.queueMessage(IDialogs::Answer::Ok);
        Lbl1Click(wb, c.mods);
        const int mods = int(c.mods);
        EXPECT_EQ(wb.f.Lbl[1].text(), QString::fromUtf8(c.lbl1 ? c.lbl1 : "before")) << mods;
        EXPECT_EQ(wb.f.Lbl[2].text(), QString::fromUtf8(c.lbl2 ? c.lbl2 : "status")) << mods;
        EXPECT_EQ(bench.fakes().dialogs.asked().size(), c.message ? 1u : 0u) << mods;
        EXPECT_EQ(wb.f.TInput.isOpen(), c.prompt) << mods;
        EXPECT_EQ(wb.f.TFX->isModified(), c.stillChanged) << mods;
    }
}

// Presets 0 and 5 open the prompt in one mode, 2 and 4 in another, and 1 opens none. Apart from
// 15, which appears as 4, the allowance is shown as it is stored, such as -2.5.
TEST(Lbl1Click, AllowanceByWindowPreset) {
    // The prompt of the preset's allowance, showing 4 for the automatic allowance (15).
    struct Case { int wndSt; const char* mode; double allowance; const char* shown; };
    const Case cases[] = {
        {0, "SzVrTPAj", 15, "4"},
        {5, "SzVrTPAj", -2.5, "-2.5"},
        {2, "SzMxTPAj", 15, "4"},
        {4, "SzMxTPAj", 7, "7"},
        {1, "", 15, ""},   // no allowance for this preset
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        wb.settings.cur.WndSt = c.wndSt;
        // Both allowances get the same value, so the mode in TInputSw is what tells the two kinds
        // of preset apart.
        wb.settings.cur.TPVSA = wb.settings.cur.TPMSA = c.allowance;
        wb.f.Lbl[2].setText(QStringLiteral("status"));
        Lbl1Click(wb, kShift | kCtrl);
        EXPECT_EQ(wb.f.TInput.TInputSw, QString::fromUtf8(c.mode)) << c.wndSt;
        if (*c.mode) {
            EXPECT_EQ(wb.f.TInput.box->text(), QString::fromUtf8(c.shown)) << c.wndSt;
            EXPECT_EQ(wb.f.TInput.width, 585);
        } else {
            // Without a prompt the status label must keep its text.
            EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("status"));
        }
    }
}

// The box repeats the label's caption; an empty label gives a text saying where it is. Ctrl is
// added for Lbl2 because there it does not override Alt, as it does on Lbl1.
TEST(LabelClick, AltShowsTheCaptionOrWhereTheLabelIs) {
    struct Case { int label; const char* caption; const char* shown; };
    const Case cases[] = {
        {1, "", "MessageColumn (Middle Left)"},
        {1, "12[Chrctr]", "12[Chrctr]"},
        {2, "", "MessageColumn (MiddleRight)"},
        {2, "Program Off", "Program Off"},
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        wb.f.Lbl[c.label].setText(QString::fromUtf8(c.caption));
        bench.fakes().dialogs.queueMessage(IDialogs::Answer::Ok);
        if (c.label == 1)
            Lbl1Click(wb, kAlt);
        else
            Lbl2Click(wb, kAlt | kCtrl);
        const auto& asked = bench.fakes().dialogs.asked();
        // Stops here if no box was shown, since asked[0] would read past the end of an empty list.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].kind, FakeDialogs::Kind::Message);
        EXPECT_EQ(asked[0].title, QStringLiteral(" "));
        EXPECT_EQ(asked[0].text, QString::fromUtf8(c.shown));
        EXPECT_EQ(wb.f.Lbl[c.label].text(), QString::fromUtf8(c.caption));
    }
}

// The cycle is serial state, file, saved caption. The last stage is left out when the caption is
// empty or equals the serial state, otherwise "RS-232C OFF" would appear twice in a row.
TEST(Lbl2Click, CyclesSerialStateFileAndSavedCaption) {
    struct Case { const char* l2Cptn; std::vector<const char*> shown; };
    // The colour is printed in hexadecimal without leading zeros, so 0xFF00 appears as FF00.
    const char* file = "/home/u/calc.txt  TFnSz=12.5  TFClr=FF00";
    const Case cases[] = {
        {"", {"RS-232C OFF", file, "RS-232C OFF", file}},
        {"RS-232C OFF", {"RS-232C OFF", file, "RS-232C OFF"}},
        {"Send End 40[B]", {"RS-232C OFF", file, "Send End 40[B]", "RS-232C OFF", file}},
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        wb.f.TFXFNm = QStringLiteral("/home/u/calc.txt");
        wb.settings.cur.TFnSz = 12.5;
        wb.settings.cur.TFClr = 0xFF00;
        wb.f.L2Cptn = QString::fromUtf8(c.l2Cptn);
        for (const char* s : c.shown) {
            Lbl2Click(wb, kShift);   // only Alt counts on Lbl2
            EXPECT_EQ(wb.f.Lbl[2].text(), QString::fromUtf8(s)) << c.l2Cptn;
        }
    }
}

// The first click shows the serial state and the second reaches the file stage. The empty name
// leaves just the two separating blanks in front of the font values, which come from the bench's
// settings.
TEST(Lbl2Click, FileWithoutNameStillShowsTheFont) {
    TestBench bench;
    Workbench& wb = bench.wb();
    Lbl2Click(wb, kNone);
    Lbl2Click(wb, kNone);
    EXPECT_EQ(wb.f.Lbl[2].text(), QStringLiteral("  TFnSz=10  TFClr=FF0000"));
}

// The unit decides what is stored: J the character number, G the row, R the byte column. With the
// caret at index 6 these are 7, 2 and 3; the column is 3 because the one character before "b" on
// that row takes two bytes.
TEST(CursorRecordPrompt, EnterStoresThePositionOfTheUnit) {
    struct Case { const char* unit; const char* typed; int slot; const char* status; };
    const Case cases[] = {
        {"J", "3", 3, "ChrctrNumber  M3 = 7"},
        {"G", "0", 0, "RowNumber  M0 = 2"},
        {"R", "-4", 4, "ColumnNumber  M4 = 3"},    // the magnitude counts
        {"J", "12", 1, "ChrctrNumber  M1 = 7"},    // outside 0..9: memory 1
        {"J", "x", 0, "ChrctrNumber  M0 = 7"},     // no number: 0
        {"G", "8.6", 9, "RowNumber  M9 = 2"},      // rounded
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        wb.settings.cur.CrsMv = QString::fromUtf8(c.unit);
        putText(wb, QStringLiteral("1+2\r\n\u3042bc"), 6);   // before "b" on row 2, after two bytes
        Lbl1Click(wb, kShift);
        ASSERT_TRUE(wb.f.TInput.isOpen());
        EXPECT_EQ(wb.f.TInput.TInputSw, QStringLiteral("CrsrPtRc"));
        // The proposed memory number is selected, so that typing replaces it.
        EXPECT_EQ(wb.f.TInput.box->selText(), QStringLiteral("1"));
        wb.f.TInput.box->setText(QString::fromUtf8(c.typed));
        promptEnter(wb);
        EXPECT_EQ(wb.f.Lbl[2].text(), QString::fromUtf8(c.status)) << c.unit << c.typed;
        const auto& s = wb.settings.cur;
        // Each unit has its own array, so the slot is read from the one that belongs to the row's
        // unit.
        const int stored = c.unit[0] == 'J' ? s.CrPtJ[c.slot] : c.unit[0] == 'G' ? s.CrPtG[c.slot] : s.CrPtR[c.slot];
        // The expected number is the last word of the status line: "ChrctrNumber  M3 = 7" gives 7,
        // so message and memory must agree.
        EXPECT_EQ(stored, QString::fromUtf8(c.status).section(u' ', -1).toInt()) << c.unit << c.typed;
        EXPECT_TRUE(wb.f.TInput.isOpen());   // ready for the next number
    }
}

// A handler registered under the same name before the click must not be replaced by the standard
// one. Enter then passes it the proposed "1" and stores no position.
TEST(CursorRecordPrompt, AModeOfTheEditorIsKept) {
    TestBench bench;
    Workbench& wb = bench.wb();
    QStringList entered;
    wb.f.TInput.registerMode(QStringLiteral("CrsrPtRc"),
                             PromptMode{QString(), [&](Workbench&, const QString& t) { entered << t; }, nullptr});
    Lbl1Click(wb, kShift);
    promptEnter(wb);
    EXPECT_EQ(entered, QStringList{QStringLiteral("1")});
}
