// The date and time service (code 70) of engine runs: the field replaces tmp (mode 2).
#include "fake_engine.h"
#include "host_bench.h"
#include <gtest/gtest.h>

using namespace qmx;

TEST(HostLoop, DateServiceReplacesTmpWithMode2) {
    HostBench h;
    FakeEngine engine(h.wb);
    h.bench.fakes().clock.setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 20, 33)));
    engine.then(code::kDateTime, 3, [](FakeCells& c) {
        c.pgCtl[pgctl::kRequest] = '$';
        c.pgCtl[pgctl::kRequestNext] = 'm';
    });
    h.f12(QStringLiteral("7 $m"));
    ASSERT_EQ(engine.calls.size(), 2u);
    EXPECT_EQ(engine.calls[1].mode, mode::kNewTmp);
    EXPECT_EQ(engine.calls[1].position, 3);
    EXPECT_EQ(h.wb.m.TmpI[0], 20);
}

