// The step loop with its table of decoded commands against the same loop reading every
// command from its characters (both tables off): generated programs (loops, calls, skips,
// memories, literals, errors, runs stopped at a yield) and programs changed between runs or
// in place during a halted run must leave the same transcript, messages, cells, positions
// and step counts.
#include "interp/run.h"
#include "support/test_bench.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>

namespace {
// What a run leaves that a user or a later command can see.
std::string snapshot(Workbench& wb, const RunResult& r) {
    const Module& m = wb.m;
    const FMain& f = wb.f;
    std::string s = "printed " + r.transcript().toStdString() + "\nreport " + r.report.toStdString() +
                    "\nstatus " + r.status.toStdString() + "\nLbl4 " + f.Lbl[4].text().toStdString() +
                    "\nmessage " + m.TxtM[0].toStdString() + "\n";
    auto num = [&s](const char* name, double v) { s += name + (" " + std::to_string(v)) + "\n"; };
    num("StopSw", m.StopSw);
    num("PgPt", m.PgPt);
    num("ErrPt", m.ErrPt);
    num("NmbrX", m.NmbrX);
    num("steps1", f.FXPGC1);
    num("steps2", f.FXPGC2);
    num("steps0", f.FXPGC0);
    num("CallN", f.CallN);
    num("CNo", f.CNo);
    num("EEnd", f.EEnd);
    num("FXTr", f.FXTr);
    num("CmcStt", m.CmcStt);
    s += "ops " + f.Ch4XD.toStdString() + "|" + f.Ch4PM.toStdString() + "\n";
    auto cells = [&s](const char* name, const auto& a) {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != 0)
                s += std::string(name) + "[" + std::to_string(i) + "]=" + std::to_string(a[i]) + " ";
        s += "\n";
    };
    cells("TmpD", m.TmpD);
    cells("TmpI", m.TmpI);
    cells("M", m.MmryM);
    cells("N", m.MmryN);
    cells("X", m.MmryX);
    cells("CallPt", m.CallPt);
    cells("PgCtl", m.PgCtl);
    return s;
}

// A bench whose runs stop (as the user's stop would) at the given yield, so that a program
// looping without end still ends; both paths yield at the same steps or the runs differ.
struct Bench {
    explicit Bench(bool decoded, int stopAtYield = 6) {
        Workbench& w = bench.wb();
        w.m.decodedSteps.setEnabled(decoded);
        w.m.numberScans.setEnabled(decoded);
        auto timers = bench.fakes().yield.onYield;
        bench.fakes().yield.onYield = [this, timers, stopAtYield] {
            if (timers)
                timers();
            if (++yields == stopAtYield && bench.wb().f.PgON != 0)
                PgOfTr(bench.wb());
        };
    }
    std::string run(const std::string& program) {
        yields = 0;
        const RunResult r = bench.run(QString::fromStdString(program));
        return snapshot(bench.wb(), r);
    }
    TestBench bench;
    int yields = 0;
};

class ProgramMaker {
public:
    explicit ProgramMaker(uint32_t seed) : rng_(seed) {}

    std::string program() {
        std::string s = pick({"0m1 0n2 0x3 ", "0m1 5m2 2.5n2 ", "0m1 ", "-3m1 1n1 7x2 ", "2147483646m2 0m1 "});
        s += pick({"", "\r\n:L2 ", "\r\n:L2 "}) + body(3) + "\r\n";
        s += ":L1 " + body(6) + " " + std::to_string(1 + rng_() % 40) + " " +
             pick({"LM1I_", "LM1I_", "LM1D_", "LN1I_", "LX1I_", "LM1*_", "LM1I1", "LMM2I_", "LM1I9"}) + body(3) +
             pick({" G1 _", " G1 _", " C1 _", " G01 _", " G1.4 _"}) + "\r\n";
        s += body(4) + pick({"", "\r\n:L3 " + body(3) + " R", "\r\n:L3 R", "\r\n:L3 C3"});
        return s;
    }
    std::mt19937& rng() { return rng_; }

private:
    std::string pick(std::initializer_list<std::string> options) { return *(options.begin() + rng_() % options.size()); }
    std::string index() {
        switch (rng_() % 12) {
        case 0: return pick({"M1", "M2", "X3", "N2"});   // indirect
        case 1: return pick({"01", "002", "2050", "2051", "20050", "20051", "2147483648"});
        default: return std::to_string(rng_() % 4);
        }
    }
    std::string command() {
        switch (rng_() % 17) {
        case 0: case 1: case 2:
            return pick({"1", "7", "12", "0", "255", "-4", "-2147483648", "2147483648", "3000000000", "00012",
                         "1234567890123456789", "12345678901234567890123", "2.25", "1E2", "-3 .5", "1.2.3",
                         "1E400", "1E-5", "2E+1", "9E"});
        case 3: case 4: case 5: case 6:
            return pick({"M", "N", "X", "m", "n", "x"}) + pick({"", "", "", "i", "d", "I", "D", "C"}) + index();
        case 7: return pick({"+", "-", "*", "/", "=", "(", ")", "+", "=", "[", "]", "- "});
        case 8: return pick({"_", "__", "Z>_ 1_", "zM1<=_ 2_", "ZN3", "Z=1", "zN1>2"});
        case 9: return pick({"C3", "G2", "R", ":L4", "G9", "G10001", "CM1", "GN1", "C"});
        case 10: return pick({" ", "  ", "\r\n", "\r\n "});
        case 11: return pick({"'", "'", "`", "; note\r\n"});
        case 12: return pick({"r", "d", "s", "c", "hFF", "b101", "Q", "|", "~", "D", "I", "p", "?"});
        case 13: return pick({"LM2I_ 3_", "LN1D1", "LM3I2", "LX0*_", "LM30000I_", "LMI_", "LM1Q_", "LM1I"});
        case 14: return pick({"2147483647m3 LM3I_", "MI1 MD1", "mi2 md2", "Mi1", "Nd1"});
        case 15: return pick({",", "u", "V"});
        default: return pick({"M1", "m2", "N1", "n2", "X1", "x3", "5", "MI1", "ND2"});
        }
    }
    std::string body(int most) {
        std::string s;
        const int n = int(rng_() % uint32_t(most + 1));
        for (int i = 0; i < n; ++i)
            s += command() + pick({" ", " ", ""});
        return s;
    }
    std::mt19937 rng_;
};
}  // namespace

TEST(DecodedSteps, GeneratedProgramsRunAsFromTheirCharacters) {
    ProgramMaker maker(1414);
    Bench decoded(true), plain(false);
    int longRuns = 0, stopped = 0;
    for (int round = 0; round < 2000; ++round) {
        const std::string text = maker.program();
        const std::string a = decoded.run(text);
        const std::string b = plain.run(text);
        ASSERT_EQ(a, b) << "round " << round << ":\n" << text;
        if (decoded.bench.wb().f.FXPGC1 + decoded.bench.wb().f.FXPGC2 > 200)
            ++longRuns;
        if (decoded.yields >= 6)
            ++stopped;
    }
    // The generator must reach long loops and runs stopped at a yield, not only early errors.
    EXPECT_GT(longRuns, 300);
    EXPECT_GT(stopped, 5);
}

// The benches keep their tables from run to run: a program changed at one character (same
// length, so every position stays) must run as written now.
TEST(DecodedSteps, ChangedProgramRunsAsWrittenNow) {
    const std::string programs[] = {
        "0m1 :L1 7 ' 3 LM1I_ G1 _ 1n1",
        "0m1 :L1 8 ' 3 LM1I_ G1 _ 1n1",     // another literal
        "0m1 :L1 8 ' 3 LM1D_ G1 _ 1n1",     // another step
        "0m1 :L1 8 ' 3 LM1D2 G1 _ 1n1",     // another way out
        "0m1 :L1 8 ' 3 LN1I_ G1 _ 1n1",     // another bank
        "0m1 :L1 8 ' 3 LN1I_ G2 _ 1n1",     // a missing label
        "0m1 :L1 8   3 LN1I_ G1 _ 1n1",     // a blank where a command was
    };
    Bench decoded(true), plain(false);
    for (const std::string& p : programs)
        EXPECT_EQ(decoded.run(p), plain.run(p)) << p;
}

// A halted run whose program text is written in place (as the host writes bytes an engine
// "u;" changed) goes on with the new characters, also where the loop has already run.
TEST(DecodedSteps, TextWrittenInPlaceDuringAHaltTakesEffect) {
    const QString program = QStringLiteral("0m1 :L1 7 ' , 3 LM1I_ G1 _ 9 '");
    std::string results[2];
    for (bool decoded : {true, false}) {
        Bench b(decoded, 1000);
        Workbench& wb = b.bench.wb();
        b.bench.run(program, false);
        ASSERT_NE(wb.f.HLTON, QStringLiteral("0"));
        wb.m.PgTxt[program.indexOf(u'7')] = u'8';
        for (int guard = 0; guard < 10 && wb.f.PgON != 0; ++guard)
            QmxStVB(wb);   // resumes the halted run
        const QString printed = wb.f.BxPctrF.printLog().join(u'|');
        EXPECT_TRUE(printed.startsWith(QStringLiteral(" 7 | 8 | 8 | 8 | 9 "))) << printed.toStdString();
        RunResult r;
        r.printed = wb.f.BxPctrF.printLog();
        results[decoded] = snapshot(wb, r);
    }
    EXPECT_EQ(results[0], results[1]);
}
