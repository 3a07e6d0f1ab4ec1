// The work-text readers: plain field readers (position, delimiter, end flag) and the
// checked readers (missing delimiters, empty fields, messages in Lbl4 or as errors).
#include "core/work_text.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>
#include <functional>

namespace {
// Checks the readers that cut the work text of a Module into fields. setWorkText loads the text,
// and each read goes on from the WkPt left by the one before, so the plain readers are tested as
// sequences of steps on one Module. The checked readers CmChrTr1, CmChrTr2 and CmChrTr3 take a
// Workbench instead, because they also report through the print log, StopSw and Lbl[4]. A failed
// checked read blocks the following ones, so each of their rows gets a new TestBench.
struct Step {
    const char* field;
    // Counted from 1 and standing on the delimiter: " 12, 34" stops at 4, the comma, and the next
    // read starts at 5. When the text runs out it is one past the last character, here 8.
    int pt;         // WkPt after the read
    // 1 only when the text ran out; a delimiter or a line end leaves it 0.
    int end;        // WkEnd
    // RdLn reports a CR as Delimiter, since line ends are what it splits at; RdCmB and RdSpB
    // report it as LineEnd.
    FieldEnd stop;
};

// Decoded as UTF-8, which the full-width ampersand in one expected message needs.
QString q(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TEST(WorkText, PlainReadersTable) {
    using Reader = std::function<FieldRead(Module&)>;
    struct Case {
        const char* name;
        Reader reader;
        const char* text;
        std::vector<Step> steps;
    };
    // In these rows RdCmB and RdSpB pass over leading blanks and stop at a CR, while RdSpL and
    // RdCmL pass over leading line ends. RdSp keeps line ends inside a field, and RdCm keeps a
    // leading blank. Reading on after the end gives empty fields and leaves WkPt where it is.
    const Case cases[] = {
        {"RdCmB", RdCmB, " 12, 34",
         {{"12", 4, 0, FieldEnd::Delimiter}, {"34", 8, 1, FieldEnd::TextEnd}}},
        {"RdCmB line end", RdCmB, "  ab\r\ncd",
         {{"ab", 5, 0, FieldEnd::LineEnd}}},
        {"RdSpB", RdSpB, "  ab cd\r\n",
         {{"ab", 5, 0, FieldEnd::Delimiter}, {"cd", 8, 0, FieldEnd::LineEnd}}},
        {"RdSpL", RdSpL, "\r\nabc def",
         {{"abc", 6, 0, FieldEnd::Delimiter}, {"def", 10, 1, FieldEnd::TextEnd}}},
        {"RdCmL", RdCmL, "\r\n\r\n1,,2",
         {{"1", 6, 0, FieldEnd::Delimiter}, {"", 7, 0, FieldEnd::Delimiter},
          {"2", 9, 1, FieldEnd::TextEnd}}},
        {"RdLn", RdLn, "ab\r\ncd\r",
         {{"ab", 3, 0, FieldEnd::Delimiter}, {"cd", 7, 0, FieldEnd::Delimiter},
          {"", 8, 1, FieldEnd::TextEnd}}},
        {"RdSp keeps line ends", RdSp, "a\r\nb c",
         {{"a\r\nb", 5, 0, FieldEnd::Delimiter}, {"c", 7, 1, FieldEnd::TextEnd}}},
        {"RdCm no skip", RdCm, " x,",
         {{" x", 3, 0, FieldEnd::Delimiter}, {"", 4, 1, FieldEnd::TextEnd},
          {"", 4, 1, FieldEnd::TextEnd}}},
        {"RdSp empty text", RdSp, "", {{"", 1, 1, FieldEnd::TextEnd}}},
    };
    for (const Case& c : cases) {
        // One Module for all steps of a case, since each step depends on the position left by the
        // last.
        Module m;
        setWorkText(m, q(c.text));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            FieldRead r = c.reader(m);
            const std::string at = std::string(c.name) + " read " + std::to_string(i + 1);
            EXPECT_EQ(r.field, q(s.field)) << at;
            // The field is handed over twice, as the return value and in WkFld, and the two must
            // agree.
            EXPECT_EQ(m.WkFld, q(s.field)) << at;
            EXPECT_EQ(m.WkPt, s.pt) << at;
            EXPECT_EQ(m.WkEnd, s.end) << at;
            EXPECT_EQ(r.end, s.stop) << at;
            // WkCh is empty exactly when the read ran into the end of the text.
            EXPECT_EQ(m.WkCh.isEmpty(), s.stop == FieldEnd::TextEnd) << at;
        }
        // Neither an empty text nor reading past the end raises a stop in the plain readers.
        EXPECT_EQ(m.StopSw, 0) << c.name;
    }
}

TEST(WorkText, NumberReadersAndOutOfRangePositions) {
    Module m;
    setWorkText(m, QStringLiteral("\r\n 2.5e1x 7"));
    EXPECT_EQ(RdNSpL(m), 0);          // the field before the first blank is empty
    // Only the leading number of "2.5e1x" counts: 2.5e1 is 25, and the x is ignored.
    EXPECT_EQ(RdNSpL(m), 25);
    EXPECT_EQ(m.NmbrX, 25);
    EXPECT_EQ(RdNSpL(m), 7);
    setWorkText(m, QStringLiteral("3,-4"));
    EXPECT_EQ(RdNCmL(m), 3);
    EXPECT_EQ(RdNCmL(m), -4);
    // The text is used up, and an empty field reads as 0.
    EXPECT_EQ(RdNCmL(m), 0);
    // A position beyond either end never reads outside the text.
    m.WkPt = -7;
    // A position before the text counts as its start, so the first field comes again.
    EXPECT_EQ(RdCm(m).field, QStringLiteral("3"));
    m.WkPt = 99;
    FieldRead r = RdCm(m);
    EXPECT_TRUE(r.field.isEmpty());
    // "3,-4" has four characters, so 99 is brought back to 5, the position after the last one.
    EXPECT_EQ(m.WkPt, 5);
    EXPECT_EQ(m.WkEnd, 1);
}

TEST(WorkText, CheckedReadersTable) {
    using Read = std::function<FieldRead(Workbench&)>;
    // none is a default QChar, the null character. Given as a delimiter it lets the end of the
    // text close the field, so "abc" without a comma is accepted even with ED.
    const QChar sp(u' '), tab(u'\t'), comma(u','), none;
    struct Case {
        const char* name;
        const char* text;
        Read read;
        const char* field;
        // Stays true when there is only a notice in Lbl4.
        bool ok;
        const char* error;    // expected first line of the error message, "" none
        const char* lbl4;     // expected Lbl4, "" none
    };
    // LineEndMode and EndMode act separately: the row "CR with Er" fails at the line end although
    // EndMode::N would accept the end of the text. In the row with blanks only, the skipping uses
    // up the whole text, and the empty field that is left is just a notice with N.
    const Case cases[] = {
        {"field up to comma", "ab,c",
         [&](Workbench& w) { return CmChrTr1(w, false, comma, LineEndMode::Sr, EndMode::ED); },
         "ab", true, "", ""},
        {"missing comma at end, ED", "a",
         [&](Workbench& w) { return CmChrTr1(w, false, comma, LineEndMode::Sr, EndMode::ED); },
         "", false, ",None ", ""},
        {"empty field, ED", ",x",
         [&](Workbench& w) { return CmChrTr1(w, false, comma, LineEndMode::Sr, EndMode::ED); },
         "", false, ", None Character ", ""},
        {"empty field, E shows in Lbl4", "],x",
         [&](Workbench& w) { return CmChrTr1(w, false, QChar(u']'), LineEndMode::N, EndMode::E); },
         "", true, "", "] None Character"},
        {"blanks only, N", "    ",
         [&](Workbench& w) { return CmChrTr2(w, true, sp, tab, LineEndMode::N, EndMode::N); },
         "", true, "", "Space or Tab None Character"},
        {"CR with Er", "ab\r\n,",
         [&](Workbench& w) { return CmChrTr1(w, false, comma, LineEndMode::Er, EndMode::N); },
         "", false, ",None ", ""},
        {"CR with Sr ends", "ab\r\n,",
         [&](Workbench& w) { return CmChrTr1(w, false, comma, LineEndMode::Sr, EndMode::ED); },
         "ab", true, "", ""},
        {"CR with N is kept", "ab\r\nc,",
         [&](Workbench& w) { return CmChrTr1(w, false, comma, LineEndMode::N, EndMode::ED); },
         "ab\r\nc", true, "", ""},
        {"end of text with N", "abc",
         [&](Workbench& w) { return CmChrTr1(w, false, comma, LineEndMode::N, EndMode::N); },
         "abc", true, "", ""},
        {"null delimiter matches the end", "abc",
         [&](Workbench& w) { return CmChrTr2(w, false, comma, none, LineEndMode::N, EndMode::ED); },
         "abc", true, "", ""},
        {"three delimiters missing", "abc",
         [&](Workbench& w) {
             // A missing delimiter is as much an error with E as with ED; the two modes differ
             // only for an empty field.
             return CmChrTr3(w, false, sp, comma, QChar(u';'), LineEndMode::N, EndMode::E);
         },
         "", false, "Space or , or ; None ", ""},
        {"three delimiters empty", ";",
         [&](Workbench& w) {
             // The expected texts are exact down to the blanks: "; None" for a missing delimiter,
             // ";None Character" for an empty field.
             return CmChrTr3(w, false, sp, comma, QChar(u';'), LineEndMode::N, EndMode::ED);
         },
         "", false, "Space or , or ;None Character ", ""},
        {"names of special delimiters", "x",
         [&](Workbench& w) {
             return CmChrTr3(w, false, QChar(0x3000), QChar(u'&'), tab, LineEndMode::N, EndMode::ED);
         },
         "", false, "Space(JapanChrctr) or ＆ or Tab None ", ""},
    };
    for (const Case& c : cases) {
        TestBench bench;
        Workbench& wb = bench.wb();
        setWorkText(wb.m, q(c.text));
        FieldRead r = c.read(wb);
        EXPECT_EQ(r.field, q(c.field)) << c.name;
        // After an error WkFld has to be empty too, not hold the part read so far.
        EXPECT_EQ(wb.m.WkFld, q(c.field)) << c.name;
        EXPECT_EQ(r.ok, c.ok) << c.name;
        const QStringList& log = wb.f.BxPctrF.printLog();
        if (*c.error) {
            ASSERT_FALSE(log.isEmpty()) << c.name;
            EXPECT_EQ(log.first(), q(c.error)) << c.name;
            EXPECT_NE(wb.m.StopSw, 0) << c.name;
        } else {
            EXPECT_TRUE(log.isEmpty()) << c.name;
            EXPECT_EQ(wb.m.StopSw, 0) << c.name;
            // A notice in Lbl4 is not an error, so ErrSX stays empty in those rows as well.
            EXPECT_TRUE(wb.m.ErrSX.isEmpty()) << c.name;
        }
        EXPECT_EQ(wb.f.Lbl[4].text(), q(c.lbl4)) << c.name;
    }
}

TEST(WorkText, CheckedReadersDoNothingAfterAStop) {
    TestBench bench;
    Workbench& wb = bench.wb();
    setWorkText(wb.m, QStringLiteral("a"));
    FieldRead r = CmChrTr1(wb, false, QChar(u','), LineEndMode::N, EndMode::ED);
    // The rest of the test needs this failure: "a" has no comma, and the error raises the stop.
    ASSERT_FALSE(r.ok);
    // Counted after the first error, so that a line added by the second call would show.
    const qsizetype printed = wb.f.BxPctrF.printLog().size();
    // Moved back to the start, so that any step of the blocked read would be seen.
    wb.m.WkPt = 0;
    r = CmChrTr1(wb, false, QChar(u','), LineEndMode::N, EndMode::ED);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(wb.m.WkPt, 0);
    EXPECT_EQ(wb.f.BxPctrF.printLog().size(), printed);
}
