// A scripted stand-in for SbDl: each call records what the host lent it (mode, position,
// range, which byte array and its text) and plays the next step of the script, which may
// set cells and returns a service code. With the script used up it returns 99.
#pragma once
#include "core/workbench.h"
#include "engine/sbdl.h"
#include <deque>
#include <functional>
#include <string>
#include <vector>

struct FakeCells {
    int32_t* tmpI;
    int32_t* pgCtl;
    int32_t* erSt;
    double* grfPt;
    double* tmpD;
    uint8_t* bytes;
};

struct FakeCall {
    int32_t mode;
    int32_t position;
    int32_t rangeEnd;
    bool graphBytes;
    std::string text;   // bytes 0..rangeEnd
    std::string margin; // the 101 bytes after them
};

class FakeEngine {
public:
    struct Step {
        int32_t code;
        std::function<void(FakeCells&)> act;
    };
    explicit FakeEngine(Workbench& wb) : wb_(wb) {
        current() = this;
        wb.SbDlEntry = &FakeEngine::entry;
    }
    ~FakeEngine() { current() = nullptr; }

    // Returns code at position (0-based offset of the last consumed character).
    FakeEngine& then(int32_t code, int32_t position, std::function<void(FakeCells&)> act = nullptr) {
        steps.push_back({code, [position, act](FakeCells& c) {
                             c.pgCtl[qmx::pgctl::kPosition] = position;
                             if (act)
                                 act(c);
                         }});
        return *this;
    }

    std::deque<Step> steps;
    std::vector<FakeCall> calls;

    static FakeEngine*& current() {
        static FakeEngine* e = nullptr;
        return e;
    }

private:
    static int32_t entry(int32_t, int32_t* tmpI, int32_t* pgCtl, int32_t*, int32_t* erSt, int32_t*, int32_t*,
                         int32_t*, int32_t*, double*, double* grfPt, double* tmpD, uint8_t* bytes) {
        FakeEngine& e = *current();
        const int32_t end = pgCtl[qmx::pgctl::kRangeEnd];
        FakeCall call{pgCtl[qmx::pgctl::kMode], pgCtl[qmx::pgctl::kPosition], end,
                      bytes == reinterpret_cast<uint8_t*>(e.wb_.m.GrfByte.data()),
                      std::string(reinterpret_cast<char*>(bytes), size_t(end + 1)),
                      std::string(reinterpret_cast<char*>(bytes) + end + 1, qmx::kProgramMargin)};
        e.calls.push_back(call);
        pgCtl[qmx::pgctl::kMode] = 0;
        if (e.steps.empty())
            return qmx::code::kTextEnd;
        Step s = e.steps.front();
        e.steps.pop_front();
        FakeCells cells{tmpI, pgCtl, erSt, grfPt, tmpD, bytes};
        if (s.act)
            s.act(cells);
        return s.code;
    }
    Workbench& wb_;
};
