// Helpers of the string-memory tests: a bench with J and N memories set before the run,
// and the first line of an error message.
#pragma once
#include "support/test_bench.h"
#include <QString>
#include <initializer_list>
#include <utility>

struct StringsBench : TestBench {
    StringsBench& j(int index, const QString& text) {
        wb().m.MmryJ[index] = text;
        return *this;
    }
    StringsBench& n(int index, double value) {
        wb().m.MmryN[index] = value;
        return *this;
    }
    const QString& J(int index) { return wb().m.MmryJ[index]; }
};

inline QString u8(const char* s) { return QString::fromUtf8(s); }

// The first printed line of a stopped run (the detail and its range text, and a blank), or
// "" when the run did not stop with an error.
inline QString errorLine(const RunResult& r) {
    if (r.stopSw != 10000 || r.printed.size() < 2)
        return QString();
    return r.printed[r.printed.size() - 2];
}
