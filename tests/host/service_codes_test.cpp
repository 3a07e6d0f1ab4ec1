// The service loop against a scripted engine: every service code, the modes and positions
// the host hands back, graph blocks, HLT and stop states, range notes and yields.
#include "fake_engine.h"
#include "graph/graph_frame.h"
#include "host_bench.h"
#include "interp/run.h"
#include <gtest/gtest.h>

using namespace qmx;

namespace {
// Stages the two cells that the output codes read. Callers often pass different values, such as 7
// and 7.25, so the expected text shows which cell the host took.
void setShadow(FakeCells& c, int32_t v, double tmp) {
    c.tmpI[tmpi::kShadow] = v;
    c.tmpD[tmpd::kTmp] = tmp;
}
}  // namespace

TEST(HostLoop, EmptyProgramNeverCallsTheEngine) {
    // Empty text and text that begins with the label E in either case end in the host before a
    // first engine call. PgON 0 and DLLSt -1 are the idle values, so the early end must still
    // leave the run state as a finished run does.
    for (const char* program : {"", ":E 1", ":e"}) {
        HostBench h;
        FakeEngine engine(h.wb);
        h.f12(QString::fromUtf8(program));
        EXPECT_TRUE(engine.calls.empty()) << program;
        EXPECT_EQ(h.wb.f.PgON, 0);
        EXPECT_EQ(h.wb.f.DLLSt, -1);
    }
}

TEST(HostLoop, RunStartLendsTheProgramBytesWithTheirMargin) {
    HostBench h;
    FakeEngine engine(h.wb);
    // An odd number on purpose: it must turn up unchanged in the TmpI budget cell below, which
    // shows that the setting was copied at the run start. No engine step is scripted here, so the
    // single call ends the run as the text end does.
    h.wb.settings.cur.OtCnt = 777;
    h.wb.m.EscSw = 1;   // left over from an earlier Esc: a new run clears it
    RunResult r = h.f12(QStringLiteral("1+2=\r\n'é日"));
    ASSERT_EQ(engine.calls.size(), 1u);
    const FakeCall& c = engine.calls[0];
    EXPECT_EQ(c.mode, mode::kRunStart);
    // The range end is the offset of the last character, not a length: the 9 characters take
    // offsets 0 to 8. Each character becomes exactly one byte, even 日, so engine positions and
    // QString offsets stay the same numbers.
    EXPECT_EQ(c.rangeEnd, 8);
    EXPECT_EQ(c.text, std::string("1+2=\r\n'\xE9\x80"));   // below U+0100 its code, else 0x80
    EXPECT_EQ(c.margin, std::string(kProgramMargin, '\0'));
    EXPECT_FALSE(c.graphBytes);
    EXPECT_EQ(h.wb.m.TmpI[tmpi::kBudget], 777);
    EXPECT_EQ(h.wb.m.EscSw, 0);
    EXPECT_EQ(r.printed, QStringList{QStringLiteral(" .001 ")});   // 99 prints tmp
    EXPECT_TRUE(r.report.startsWith(QStringLiteral("PgEnd (DLL)  "))) << r.report.toStdString();
}

TEST(HostLoop, OutputCodesPrintShowAndRecordThenContinue) {
    HostBench h;
    FakeEngine engine(h.wb);
    // Each step gives the code, the position handed back and what the engine leaves in the cells.
    // The last three steps write no cells, so the shadow 9 and tmp 9.5 of the second record step
    // remain, and the unknown code prints that 9.5 as the second transcript entry.
    engine.then(code::kShow, 0, [](FakeCells& c) { setShadow(c, 3, 3.5); })
        .then(code::kPrint, 1, [](FakeCells& c) { setShadow(c, 7, 7.25); })
        .then(code::kRecord, 2, [](FakeCells& c) { setShadow(c, 8, 8); })
        .then(code::kRecord, 3, [](FakeCells& c) { setShadow(c, 9, 9.5); })
        .then(code::kRewritten, 3)
        .then(code::kNothing2, 3)
        .then(42, 4);   // an unknown code ends as the text end does
    RunResult r = h.f12(QStringLiteral("abcde"));
    EXPECT_EQ(r.transcript(), QStringLiteral(" 7.25 | 9.5 "));
    EXPECT_EQ(h.wb.f.BxTxD->text(), QStringLiteral("8\r\n9.5"));
    EXPECT_EQ(r.status, QStringLiteral("9"));
    EXPECT_EQ(h.wb.f.EndPt, 5);
    EXPECT_EQ(h.wb.f.FXPGC2, 4);   // 6, 7, 8, 8 are counted as host steps
    // One call for each scripted step: the unknown code is final, and an eighth call would mean
    // the host had gone on after it. Call 0 is the run start, so the mode check begins at call 1.
    EXPECT_EQ(engine.calls.size(), 7u);
    for (size_t i = 1; i < engine.calls.size(); ++i)
        EXPECT_EQ(engine.calls[i].mode, mode::kContinue) << i;
}

TEST(HostLoop, ShowCodeShowsShadowThenTmp) {
    HostBench h;
    FakeEngine engine(h.wb);
    engine.then(code::kShow, 0, [](FakeCells& c) { setShadow(c, 3, 3.5); }).then(code::kEnd, 0);
    RunResult r = h.f12(QStringLiteral("E"));
    EXPECT_EQ(r.status, QStringLiteral("3  3.5"));
    // The end code prints nothing, unlike the text end, which prints tmp. An empty print log
    // therefore shows that the show code wrote to the status only.
    EXPECT_TRUE(r.printed.isEmpty());
    EXPECT_TRUE(r.report.startsWith(QStringLiteral("E (DLL)  "))) << r.report.toStdString();
}

TEST(HostLoop, BudgetYieldsAreLimitedByTime) {
    HostBench h;
    FakeEngine engine(h.wb);
    FakeServices& fakes = h.bench.fakes();
    std::vector<int> seen;   // yields so far, as each call begins
    // The count is taken on entry to a call, so the difference between two neighbouring entries is
    // the number of yields the host made while serving the earlier of the two.
    auto note = [&](FakeCells&) { seen.push_back(fakes.yield.count()); };
    for (int i = 0; i < 50; ++i)
        engine.then(code::kYield, 0, note);
    // The clock moves inside call 50, before the host sees that call's yield code, so this is the
    // first budget return judged with 10 ms gone by. Its effect shows on entry to call 51, the end
    // step.
    engine.then(code::kYield, 0, [&](FakeCells& c) {
        note(c);
        fakes.clock.advance(10);
    });
    engine.then(code::kEnd, 0, note);
    h.f12(QStringLiteral("1"));
    ASSERT_EQ(seen.size(), 52u);
    // The first budget return yields; the next ones within the same few ms do not; once
    // 10 ms have passed the next one does again.
    EXPECT_EQ(seen[1] - seen[0], 1);
    // The budget returns of calls 1 to 49 fall in this span. The test does not move the fake clock
    // during them, so none may yield.
    EXPECT_EQ(seen[50] - seen[1], 0);
    EXPECT_EQ(seen[51] - seen[50], 1);
}

TEST(HostLoop, PlotsPointsClippedIn2DAndAlwaysIn3D) {
    HostBench h;
    FakeEngine engine(h.wb);
    // The inner lambda must capture by value: the engine runs it during h.f12, long after point
    // has returned and its parameters are gone.
    auto point = [](double x, double y, double z, int colour) {
        return [=](FakeCells& c) {
            c.grfPt[grfpt::kX] = x;
            c.grfPt[grfpt::kY] = y;
            c.grfPt[grfpt::kZ] = z;
            c.grfPt[grfpt::kPenColour] = colour;
        };
    };
    engine.then(code::kPlot2D, 0, [&](FakeCells& c) {
              // A graph frame as gS draws it (the run start reset the picture box).
              h.wb.f.BxPctrF.resize(400, 400);
              GEx(h.wb, 0);
              // The frame reaches 2 from the centre while the scale reaches 4. The point at x = 3
              // would thus be visible on the canvas if it were drawn, so its absence proves the
              // clipping and not just a place off the picture.
              h.wb.f.GrfExNX = 2;
              h.wb.f.GrfExNY = 2;
              h.wb.f.BxPctrF.setScale(-4, -4, 4, 4);
              point(1, 1, 0, 0x0000FF)(c);
          })
        .then(code::kPlot2D, 0, point(3, 0, 0, 0x00FF00))   // outside the frame: skipped
        .then(code::kPlot3D, 0, point(0, 0, 0, 0xFF0000))
        .then(code::kEnd, 0);
    h.f12(QStringLiteral("E"));
    const PictureCanvas& pic = h.wb.f.BxPctrF;
    // The canvas counts y downwards, so the point plotted at y = 1 is read back at y = -1.
    EXPECT_EQ(pic.pointColor(1, -1), 0x0000FF);
    EXPECT_NE(pic.pointColor(3, 0), 0x00FF00);
    // Where a 3D point lands depends on the view, so the expected place comes from projectPoint
    // rather than from fixed numbers.
    const QPointF p = projectPoint(h.wb, 0, 0, 0);
    EXPECT_EQ(pic.pointColor(p.x(), p.y()), 0xFF0000);
}

TEST(HostLoop, ColoursAndTheirErrors) {
    struct Case { int32_t code; int32_t shadow; int cell; double value; const char* error; };
    // Colours hold red in the lowest byte: standard colour 4 is 0x000080, and 14, yellow, is
    // 0x00FFFF. The limit cases are 0x1000000, one above the largest 24-bit colour, and INT32_MIN,
    // whose magnitude does not fit in an int32_t and which must end as an error, not as a negative
    // colour.
    const Case cases[] = {
        {code::kPenColour, 0x123456, 0, 0x123456, nullptr},
        {code::kPenColour, -0x10, 0, 0x10, nullptr},             // the magnitude is used
        {code::kPenColour, 0x1000000, 0, 0, "Error    16MColor(0~FFFF) |ErPt=2  [DLL]"},
        {code::kPenColour, INT32_MIN, 0, 0, "Error    16MColor(0~FFFF) |ErPt=2  [DLL]"},
        {code::kStandardColour, 4, 0, 0x000080, nullptr},       // red (128, 0, 0)
        {code::kStandardColour, 16, 0, 0, "Error    16Color(0~15) |ErPt=2  [DLL]"},
        {code::kSecondColourRgb, 0xABCDEF, 10, 0xABCDEF, nullptr},
        {code::kSecondColourStandard, 14, 10, 0x00FFFF, nullptr},
    };
    for (const Case& c : cases) {
        HostBench h;
        FakeEngine engine(h.wb);
        engine.then(c.code, 2, [&](FakeCells& cells) { cells.tmpI[tmpi::kShadow] = c.shadow; }).then(code::kEnd, 3);
        h.f12(QStringLiteral("1gCE"));
        if (c.error) {
            EXPECT_EQ(lastMessage(h.wb), QString::fromUtf8(c.error)) << c.code << " " << c.shadow;
            // 10000 is the StopSw value of a reported error. A run that reaches its end code
            // leaves 0, so the two branches also tell whether the run was cut short.
            EXPECT_EQ(h.wb.m.StopSw, 10000);
        } else {
            EXPECT_EQ(h.wb.m.GrfPt[size_t(c.cell)], c.value) << c.code << " " << c.shadow;
            EXPECT_EQ(h.wb.m.StopSw, 0);
        }
    }
}

TEST(HostLoop, PenColourOutsideTheRangeIsTheColourErrorWhenPlotting) {
    HostBench h;
    FakeEngine engine(h.wb);
    // Here the colour comes straight from the GrfPt cell and is checked only on plotting. Its sign
    // counts: -1 is an error, whereas the pen colour code turns a shadow of -0x10 into 0x10.
    engine.then(code::kPlot2D, 5, [](FakeCells& c) { c.grfPt[grfpt::kPenColour] = -1; });
    h.f12(QStringLiteral("-1gcgP"));
    EXPECT_EQ(lastMessage(h.wb), QStringLiteral("Error    16MColor(0~FFFF) |ErPt=5  [DLL]"));
}

TEST(HostLoop, PrintJUsesTheMagnitudeOfTheShadow) {
    struct Case { int32_t shadow; bool ok; };
    // The values sit on both sides of the limit: -5 selects cell 5, 22000 is the last valid index
    // and 22001 the first invalid one. INT32_MIN has no positive int32_t counterpart, so it must
    // be refused before it can become an index.
    for (Case c : {Case{-5, true}, Case{22000, true}, Case{22001, false}, Case{INT32_MIN, false}}) {
        HostBench h;
        FakeEngine engine(h.wb);
        h.wb.m.MmryJ[5] = QStringLiteral("five");
        h.wb.m.MmryJ[22000] = QStringLiteral("last");
        engine.then(code::kPrintJ, 2, [&](FakeCells& cells) { cells.tmpI[tmpi::kShadow] = c.shadow; })
            .then(code::kEnd, 3);
        RunResult r = h.f12(QStringLiteral("5gJE"));
        if (c.ok) {
            EXPECT_EQ(r.printed.value(0), c.shadow == -5 ? QStringLiteral("five") : QStringLiteral("last"));
            EXPECT_EQ(r.stopSw, 0);
        } else {
            // The step hands back position 2 but the report says 3: this error counts one past the
            // returned position, unlike the colour errors, which report it as it is.
            EXPECT_EQ(lastMessage(h.wb), QStringLiteral("Error    Extent Over   JX  0 <= X <= 22000|ErPt=3  [DLL]"))
                << c.shadow;
            EXPECT_EQ(h.wb.m.ErSt[0], err::kHostJRange);
        }
    }
}

TEST(HostLoop, RangeNotesGoToLbl4) {
    struct Case { int32_t note; const char* text; };
    for (Case c : {Case{kNoteUnderflow, "tmp(DLL) < +- 10^-308  -->  tmp(VB) = 0"},
                   Case{kNoteOverflow, " +- 10^+308 < tmp(DLL)"}}) {
        HostBench h;
        FakeEngine engine(h.wb);
        // The note travels in its own ErSt cell beside an ordinary code, so the host has to look
        // at it even when that code ends the run. It sets the cell back to 0 afterwards, and the
        // same note is not shown again on a later return.
        engine.then(code::kEnd, 0, [&](FakeCells& cells) { cells.erSt[erst::kRangeNote] = c.note; });
        h.f12(QStringLiteral("E"));
        EXPECT_EQ(h.wb.f.Lbl[4].text(), QString::fromUtf8(c.text));
        EXPECT_EQ(h.wb.m.ErSt[erst::kRangeNote], 0);
    }
}

TEST(HostLoop, CommaHoldsAndF12OrF11ResumeRightAfterIt) {
    for (bool f11 : {false, true}) {
        HostBench h;
        FakeEngine engine(h.wb);
        engine.then(code::kWaitKey, 1, [](FakeCells& c) { c.tmpD[tmpd::kTmp] = 5; });
        h.f12(QStringLiteral("5,6"));
        EXPECT_EQ(h.wb.f.HLTON, QStringLiteral("DllCode"));
        // 81 marks a hold by the comma, while a hold by key leaves 80. PgON stays 1 because a held
        // run is still open, and the label counts from one, so offset 1 shows as HLT 2.
        EXPECT_EQ(h.wb.m.PgCtl[pgctl::kStop], 81);
        EXPECT_EQ(h.wb.f.PgON, 1);
        EXPECT_TRUE(h.wb.f.Lbl[3].text().startsWith(QStringLiteral("HLT 2  "))) << h.wb.f.Lbl[3].text().toStdString();
        // Scripted only now, after h.f12 has returned with the run on hold. Either key must then
        // make one further engine call rather than start the program again, which would show as a
        // run start mode.
        engine.then(code::kTextEnd, 2);
        if (f11)
            QmxStVB(h.wb);
        else
            QmxStDll(h.wb);
        ASSERT_EQ(engine.calls.size(), 2u);
        EXPECT_EQ(engine.calls[1].mode, mode::kHoldEnd);
        EXPECT_EQ(engine.calls[1].position, 1);   // right after the comma
        EXPECT_EQ(h.wb.f.PgON, 0);
    }
}

TEST(HostLoop, CommaInsideAGraphBlockHoldsAtItsPlaceInTheWholeProgram) {
    HostBench h;
    FakeEngine engine(h.wb);
    // "1 gS 2, 3 gE": the block starts at offset 4; the comma is its offset 2.
    engine.then(code::kGraphS, 3).then(code::kWaitKey, 2);
    h.f12(QStringLiteral("1 gS 2, 3 gE"));
    ASSERT_EQ(h.wb.f.HLTON, QStringLiteral("DllCode"));
    // The comma is at offset 2 of a block that starts at 4, so at offset 6 of the program, shown
    // counted from one as 7.
    EXPECT_TRUE(h.wb.f.Lbl[3].text().startsWith(QStringLiteral("HLT 7  "))) << h.wb.f.Lbl[3].text().toStdString();
    engine.then(code::kGraphEnd, 7).then(code::kTextEnd, 11);
    QmxStDll(h.wb);
    ASSERT_EQ(engine.calls.size(), 4u);
    EXPECT_EQ(engine.calls[2].mode, mode::kHoldEnd);
    EXPECT_TRUE(engine.calls[2].graphBytes);   // the block goes on from its own bytes
    EXPECT_EQ(engine.calls[2].position, 2);
    // The block's end came back as offset 7 in its own bytes. Added to the start offset 4 this
    // gives 11, the "E" of "gE" in the whole program.
    EXPECT_EQ(engine.calls[3].position, 11);
    EXPECT_EQ(h.wb.f.PgON, 0);
}

TEST(HostLoop, StopStates) {
    {   // 8: a hold by key
        HostBench h;
        FakeEngine engine(h.wb);
        // The engine reports the kind of stop in the PgCtl cell, not in the code. The host turns 8
        // into 80 while it holds, whereas 9 and 99 below both close the run.
        engine.then(code::kStop, 0, [](FakeCells& c) { c.pgCtl[pgctl::kStop] = 8; });
        h.f12(QStringLiteral("1 2"));
        EXPECT_EQ(h.wb.m.PgCtl[pgctl::kStop], 80);
        EXPECT_EQ(h.wb.f.HLTON, QStringLiteral("DllKey"));
        EXPECT_EQ(h.wb.f.PgON, 1);
    }
    for (int32_t s : {9, 99}) {   // a stop
        HostBench h;
        FakeEngine engine(h.wb);
        engine.then(code::kStop, 0, [&](FakeCells& c) { c.pgCtl[pgctl::kStop] = s; });
        RunResult r = h.f12(QStringLiteral("1 2"));
        EXPECT_EQ(h.wb.f.PgON, 0);
        EXPECT_EQ(r.status, QStringLiteral("Program Off"));
        EXPECT_TRUE(r.report.startsWith(QStringLiteral("PgOFF (DLL)"))) << r.report.toStdString();
    }
}

TEST(HostLoop, F12DuringARunShowsProgramExecute) {
    HostBench h;
    FakeEngine engine(h.wb);
    // The key arrives while the host is still inside an engine call. It must only show its
    // message: a nested run would add engine calls and prints to the two expected, one from this
    // step and one from the text end.
    engine.then(code::kPrint, 0, [&](FakeCells&) { QmxStDll(h.wb); });
    RunResult r = h.f12(QStringLiteral("1"));
    EXPECT_EQ(h.wb.f.Lbl[4].text(), QStringLiteral("Program Execute"));
    EXPECT_EQ(engine.calls.size(), 2u);   // the run itself went on to its end
    EXPECT_EQ(r.printed.size(), 2);
}

TEST(HostLoop, StopRequestDuringAYieldEndsTheRun) {
    HostBench h;
    FakeEngine engine(h.wb);
    // One step is enough, since the first budget return of a run yields and so reaches the hook.
    // If the host missed the request, the next call would end the run normally and the status
    // would not read "Program Off".
    engine.then(code::kYield, 0);
    h.bench.fakes().yield.onYield = [&] {
        h.wb.m.EscSw = 1;   // a stop request without a HLT
    };
    h.f12(QStringLiteral("1 2"));
    EXPECT_EQ(h.wb.f.PgON, 0);
    EXPECT_EQ(h.wb.f.PgSt, 0);
    EXPECT_EQ(h.wb.f.Lbl[2].text(), QStringLiteral("Program Off"));
}

TEST(HostLoop, GraphBlockRunsFromItsOwnBytesAndContinuesAfterGE) {
    HostBench h;
    FakeEngine engine(h.wb);
    // "1 gSL 2 gP gE 3": gSL ends at offset 4, the block is " 2 gP gE" (offsets 5..12).
    engine.then(code::kGraphSL, 4)
        .then(code::kPlot2D, 4)
        .then(code::kGraphEnd, 7)
        .then(code::kTextEnd, 14);
    RunResult r = h.f12(QStringLiteral("1 gSL 2 gP gE 3"));
    ASSERT_EQ(engine.calls.size(), 4u);
    const FakeCall& block = engine.calls[1];
    EXPECT_EQ(block.mode, mode::kGraphStart);
    EXPECT_TRUE(block.graphBytes);
    EXPECT_EQ(block.text, " 2 gP gE");
    // Inside a block, offsets count from its own first byte: " 2 gP gE" has 8 bytes, so its range
    // ends at 7. The host adds the start offset 5 when it returns to the program, which gives the
    // 12 expected below.
    EXPECT_EQ(block.rangeEnd, 7);
    EXPECT_EQ(block.margin, std::string(kProgramMargin, '\0'));
    EXPECT_TRUE(engine.calls[2].graphBytes);
    const FakeCall& after = engine.calls[3];
    EXPECT_EQ(after.mode, mode::kGraphEnd);
    EXPECT_FALSE(after.graphBytes);
    EXPECT_EQ(after.position, 12);   // the "E" of "gE" in the whole program
    EXPECT_EQ(after.rangeEnd, 14);
    EXPECT_EQ(h.wb.f.GrfTr, 0);
    EXPECT_EQ(h.wb.f.EndPt, 15);
    EXPECT_EQ(r.stopSw, 0);
}

TEST(HostLoop, SecondBlockClearsWhatTheFirstLeftInTheGraphBytes) {
    HostBench h;
    FakeEngine engine(h.wb);
    // "gS 1234567 gE gS gE": the second, shorter block must not see the first one's bytes.
    engine.then(code::kGraphS, 1).then(code::kGraphEnd, 11).then(code::kGraphS, 15).then(code::kGraphEnd, 1);
    h.f12(QStringLiteral("gS 1234567 gE gS gE"));
    ASSERT_GE(engine.calls.size(), 4u);
    // Call 3 is the start of the second block. The first block filled 11 graph bytes and this one
    // fills 3, so without clearing, old digits would stand in the margin right after it.
    EXPECT_EQ(engine.calls[3].text, " gE");
    EXPECT_EQ(engine.calls[3].margin, std::string(kProgramMargin, '\0'));
}

TEST(HostLoop, GraphBlockErrorsCountInTheWholeProgram) {
    struct Case { const char* program; std::vector<std::pair<int32_t, int32_t>> steps; const char* message; };
    const Case cases[] = {
        {"1 gS 2", {{code::kGraphS, 3}}, "Error    None gE|ErPt=3  [DLL]"},
        {"1 gE 2", {{code::kGraphEnd, 3}}, "Error    None gS|ErPt=3  [DLL]"},
        // An engine error inside the block: ErSt[1] counts from the block start (offset 4).
        {"1 gS 2/0 gE", {{code::kGraphS, 3}, {-1, 0}}, "Error     / 0|ErPt=8  [DLL]"},
        // A request other than "@" inside a block, at the request character (offset 7).
        {"1 gS 2 J1 gE", {{code::kGraphS, 3}, {-2, 2}}, "gS[gs]~gE  Between    Non Code |ErPt=8  [EXE]"},
    };
    for (const Case& c : cases) {
        HostBench h;
        FakeEngine engine(h.wb);
        // The negative codes are this test's own markers, not service codes: -1 scripts an engine
        // error with its ErSt cells, -2 a request for "J". In the error case the block start 4
        // plus ErSt position 4 gives ErPt 8.
        for (auto [code, pos] : c.steps) {
            if (code == -1)
                engine.then(code::kError, pos, [](FakeCells& cells) {
                    cells.erSt[erst::kCode] = err::kDivideByZero;
                    cells.erSt[erst::kPosition] = 4;
                });
            else if (code == -2)
                engine.then(code::kPiece, pos, [](FakeCells& cells) { cells.pgCtl[pgctl::kRequest] = 'J'; });
            else
                engine.then(code, pos);
        }
        h.f12(QString::fromUtf8(c.program));
        EXPECT_EQ(lastMessage(h.wb), QString::fromUtf8(c.message)) << c.program;
        EXPECT_EQ(h.wb.m.StopSw, 10000) << c.program;
    }
}

TEST(HostLoop, AtPieceRunsTheConversionAndResumesAfterIt) {
    HostBench h;
    FakeEngine engine(h.wb);
    // "255 @h' 1": the engine stands on "@" (offset 4) with "h" next.
    engine.then(code::kPiece, 4, [](FakeCells& c) {
        // The host finds the command in these two cells, the requested character and the one after
        // it. It must clear the request once served, as the last check of this test shows.
        c.pgCtl[pgctl::kRequest] = '@';
        c.pgCtl[pgctl::kRequestNext] = 'h';
        c.tmpD[tmpd::kTmp] = 255;
    });
    RunResult r = h.f12(QStringLiteral("255 @h' 1"));
    EXPECT_EQ(r.printed.value(0), QStringLiteral("FF[H]"));
    ASSERT_EQ(engine.calls.size(), 2u);
    EXPECT_EQ(engine.calls[1].mode, mode::kAfterPiece);
    EXPECT_EQ(engine.calls[1].position, 6);   // on the "'" the conversion consumed
    EXPECT_EQ(h.wb.m.PgCtl[pgctl::kRequest], 0);
}

TEST(HostLoop, PiecesRunOneCommandAtTheRequest) {
    HostBench h;
    FakeEngine engine(h.wb);
    // "1 %G 2": a "%" request leaves the engine before it (offset 1); "%G" does nothing and
    // consumes only the "%".
    engine.then(code::kPiece, 1, [](FakeCells& c) {
        c.pgCtl[pgctl::kRequest] = '%';
        c.pgCtl[pgctl::kRequestNext] = 'G';
    });
    h.f12(QStringLiteral("1 %G 2"));
    ASSERT_EQ(engine.calls.size(), 2u);
    EXPECT_EQ(engine.calls[1].position, 2);
    // After "%" the engine simply continues, while after an "@" conversion it gets the mode
    // kAfterPiece. The position moves from 1, before the "%", to 2, the "%" itself.
    EXPECT_EQ(engine.calls[1].mode, mode::kContinue);
    EXPECT_EQ(h.wb.f.VBDLLTr, QStringLiteral("DLL"));
}
