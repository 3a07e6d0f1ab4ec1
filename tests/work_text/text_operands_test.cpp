// Text operands of commands read from the program text: terminator, PgPt, end flag,
// and the messages for missing terminators, missing line ends and empty texts.
#include "interp/text_operands.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>
#include <functional>

namespace {
// Feeds short program texts to ChrTr1, ChrTr2, ChrTr3 and ChrTrL and checks the operand they
// return and the state they leave. placeProgram loads the module, a lambda from the table calls
// one reader, and the loop compares the TextOperand, PgPt, StopSw and the messages. An error goes
// to the print log of the picture box and raises StopSw, while a mere notice goes to Lbl[4] and
// the read still succeeds. Each row has its own TestBench, because a raised StopSw makes later
// reads do nothing, as the last test shows.
QString q(const char* s) { return QString::fromUtf8(s); }

// PgLen has to match PgTxt, in UTF-16 units. PgPt counts from 1 and stands on the command, before
// the operand.
void placeProgram(Workbench& wb, const QString& text, int pgPt) {
    wb.m.PgTxt = text;
    wb.m.PgLen = int32_t(text.size());
    wb.m.PgPt = pgPt;
}
}  // namespace

TEST(TextOperands, ReadersTable) {
    using Read = std::function<TextOperand(Workbench&)>;
    // The lambdas capture these by reference, so they must stay in scope until the loop has run.
    const QChar sp(u' '), comma(u','), br(u']');
    struct Case {
        const char* name;
        const char* program;
        // Reading starts at this position plus the reader's second argument: in "%MC 1" that is 1
        // + 1 = 2, the M.
        int pgPt;             // PgPt before the read
        Read read;
        const char* text;
        // 0 where the end of the program closed the text. Rows with an error do not compare it.
        char16_t terminator;
        bool endReached;
        // The position of the terminator itself, not the one after it: 4 for the blank in "%MC 1".
        // At the end of the program it is one past the last character, 5 for "Tx12".
        int pgPtAfter;        // 0: not checked (after an error)
        const char* error;    // first line of the error message, "" none
        const char* lbl4;
    };
    // With E and ED, running out of text before a terminator is an error; with N the end closes
    // the text. An empty text is an error with ED, but with E and N only a notice in Lbl4. A CR
    // ends the text with Sr, is an error with Er and stays in the text with N.
    const Case cases[] = {
        {"word up to blank", "%MC 1", 1,
         [&](Workbench& w) { return ChrTr2(w, 1, false, sp, comma, LineEndMode::Sr, EndMode::ED); },
         "MC", u' ', false, 4, "", ""},
        {"word up to comma", "%ab,c", 1,
         [&](Workbench& w) { return ChrTr2(w, 1, false, sp, comma, LineEndMode::Sr, EndMode::ED); },
         "ab", u',', false, 4, "", ""},
        {"word at the end of the text", "%MC", 1,
         [&](Workbench& w) { return ChrTr2(w, 1, false, sp, comma, LineEndMode::Sr, EndMode::ED); },
         "", 0, true, 0, "Space or ,None ", ""},
        {"empty word", "% MC", 1,
         [&](Workbench& w) { return ChrTr2(w, 1, false, sp, comma, LineEndMode::Sr, EndMode::ED); },
         "", 0, false, 0, "Space or ,None Character ", ""},
        {"word ended by a line end (Sr)", "%MC\r\n", 1,
         [&](Workbench& w) { return ChrTr2(w, 1, false, sp, comma, LineEndMode::Sr, EndMode::ED); },
         "MC", u'\r', false, 4, "", ""},
        {"line end is an error (Er)", "%MC\r\n ", 1,
         [&](Workbench& w) { return ChrTr2(w, 1, false, sp, comma, LineEndMode::Er, EndMode::ED); },
         "", 0, false, 0, "Space or ,None ", ""},
        {"bracket text keeps line ends (N)", "#[a\r\nb]", 1,
         [&](Workbench& w) { return ChrTr1(w, 2, false, br, LineEndMode::N, EndMode::E); },
         "a\r\nb", u']', false, 7, "", ""},
        {"empty bracket text shown in Lbl4", "5j[]", 2,
         [&](Workbench& w) { return ChrTr1(w, 2, false, br, LineEndMode::N, EndMode::E); },
         "", u']', false, 4, "", "] None Character"},
        {"bracket without its end", "5j[abc", 2,
         [&](Workbench& w) { return ChrTr1(w, 2, false, br, LineEndMode::N, EndMode::E); },
         "", 0, true, 0, "]None ", ""},
        {"number operand at the end", "5JE12", 2,
         [&](Workbench& w) { return ChrTr1(w, 1, false, sp, LineEndMode::Sr, EndMode::ED); },
         "", 0, true, 0, "SpaceNone ", ""},
        {"end of text ends the text (N)", "Tx12", 1,
         [&](Workbench& w) { return ChrTr1(w, 2, false, sp, LineEndMode::Sr, EndMode::N); },
         "12", 0, true, 5, "", ""},
        {"blanks skipped before the text", "#   [x]", 1,
         [&](Workbench& w) { return ChrTr1(w, 1, true, sp, LineEndMode::Sr, EndMode::N); },
         "[x]", 0, true, 8, "", ""},
        {"empty text allowed with N at the end", "T", 1,
         [&](Workbench& w) { return ChrTr1(w, 1, false, sp, LineEndMode::Sr, EndMode::N); },
         "", 0, true, 2, "", "Space None Character"},
        {"three terminators", "xab;", 1,
         [&](Workbench& w) {
             // The third terminator counts like the first two: in "xab;" the text is characters 2
             // and 3, and PgPt stops on the semicolon at 4.
             return ChrTr3(w, 1, false, sp, comma, QChar(u';'), LineEndMode::N, EndMode::ED);
         },
         "ab", u';', false, 4, "", ""},
        {"three terminators missing", "xab", 1,
         [&](Workbench& w) {
             // The message joins the names of all three terminators with "or", since any one of
             // them would have ended the text.
             return ChrTr3(w, 1, false, sp, comma, QChar(u';'), LineEndMode::N, EndMode::ED);
         },
         "", 0, true, 0, "Space or , or ;None ", ""},
        {"full-width space, tab and ampersand named", "xab", 1,
         [&](Workbench& w) {
             // Characters that are hard to see in a message appear by name, and the ampersand
             // appears as its full-width form.
             return ChrTr3(w, 1, false, QChar(0x3000), QChar(u'\t'), QChar(u'&'), LineEndMode::N,
                           EndMode::ED);
         },
         "", 0, true, 0, "Space(JapanChrctr) or Tab or ＆None ", ""},
        {"line text", "5j;abc\r\n1", 3,
         [&](Workbench& w) { return ChrTrL(w, 1, false, EndMode::E); },
         "abc", u'\r', false, 7, "", ""},
        {"line text keeps a lone CR", "5j;a\rb\r\n", 3,
         [&](Workbench& w) { return ChrTrL(w, 1, false, EndMode::E); },
         "a\rb", u'\r', false, 7, "", ""},
        {"empty line text shown in Lbl4", "5j;\r\n1", 3,
         [&](Workbench& w) { return ChrTrL(w, 1, false, EndMode::E); },
         "", u'\r', false, 4, "", "CRLF Before   None Character"},
        {"empty line text is an error with ED", "5j;\r\n1", 3,
         [&](Workbench& w) { return ChrTrL(w, 1, false, EndMode::ED); },
         "", 0, false, 0, "CRLF Before   None Character ", ""},
        {"line text without a line end", "5j;abc", 3,
         [&](Workbench& w) { return ChrTrL(w, 1, false, EndMode::E); },
         "", 0, true, 0, "None CRLF ", ""},
        {"line text to the end with N", "5j; abc", 3,
         [&](Workbench& w) { return ChrTrL(w, 1, true, EndMode::N); },
         "abc", 0, true, 8, "", ""},
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        placeProgram(wb, q(c.program), c.pgPt);
        TextOperand r = c.read(wb);
        EXPECT_EQ(r.text, q(c.text)) << c.name;
        EXPECT_EQ(r.endReached, c.endReached) << c.name;
        // An empty error text in the row means that the read has to succeed.
        EXPECT_EQ(r.ok, *c.error == 0) << c.name;
        const QStringList& log = wb.f.BxPctrF.printLog();
        if (*c.error) {
            ASSERT_FALSE(log.isEmpty()) << c.name;
            // Only the first printed line is compared; an error may print more.
            EXPECT_EQ(log.first(), q(c.error)) << c.name;
            EXPECT_EQ(wb.m.StopSw, 10000) << c.name;
        } else {
            EXPECT_TRUE(log.isEmpty()) << c.name;
            EXPECT_EQ(r.terminator, c.terminator) << c.name;
            EXPECT_EQ(wb.m.PgPt, c.pgPtAfter) << c.name;
        }
        // Checked for failed reads too: an error must not leave a notice here as well.
        EXPECT_EQ(wb.f.Lbl[4].text(), q(c.lbl4)) << c.name;
    }
}

TEST(TextOperands, NothingHappensAfterAStop) {
    TestBench bench;
    Workbench& wb = bench.wb();
    placeProgram(wb, QStringLiteral("#[abc]"), 1);
    // Raised by hand, with a text that is in order: without the stop the first read would return
    // "abc" and move PgPt to 6.
    wb.m.StopSw = 10000;
    TextOperand r = ChrTr1(wb, 2, false, QChar(u']'), LineEndMode::N, EndMode::E);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(wb.m.PgPt, 1);
    // The line reader has to respect the stop in the same way.
    r = ChrTrL(wb, 1, false, EndMode::E);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(wb.m.PgPt, 1);
}
