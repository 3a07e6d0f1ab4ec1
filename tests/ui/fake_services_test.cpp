// The fakes where they carry logic: timers on the fake clock, yields that fire them, dialogs.
#include "ui/fake_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A timer whose ticks are written into a shared trace as "name@ms".
std::unique_ptr<ITimer> tracedTimer(FakeServices& fake, std::vector<std::string>& trace, const std::string& name) {
    std::unique_ptr<ITimer> t = fake.services().timers->create();
    t->setCallback([&trace, &fake, name] { trace.push_back(name + "@" + std::to_string(fake.clock.msecs())); });
    return t;
}

} // namespace

TEST(FakeTimers, FireOnlyWhenDueAndInTheOrderTheyAreDue) {
    FakeServices fake;
    std::vector<std::string> trace;
    auto slow = tracedTimer(fake, trace, "slow");
    auto fast = tracedTimer(fake, trace, "fast");
    slow->start(250);
    fast->start(100);

    EXPECT_EQ(fake.timers.fireDue(fake.clock), 0);
    fake.clock.advance(99);
    EXPECT_EQ(fake.timers.fireDue(fake.clock), 0);
    fake.clock.advance(1);
    EXPECT_EQ(fake.timers.fireDue(fake.clock), 1);

    // advance() stops at every due time on the way; at a tie the older timer goes first.
    EXPECT_EQ(fake.advance(400), 6);
    EXPECT_EQ(trace, (std::vector<std::string>{"fast@100", "fast@200", "slow@250", "fast@300", "fast@400",
                                               "slow@500", "fast@500"}));
    EXPECT_EQ(fake.clock.msecs(), 500);

    // A late fireDue fires each due timer once; it does not catch up on missed ticks.
    trace.clear();
    fake.clock.advance(1000);
    EXPECT_EQ(fake.timers.fireDue(fake.clock), 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"fast@1500", "slow@1500"}));
    fake.clock.advance(100);
    EXPECT_EQ(fake.timers.fireDue(), 1);

    slow->stop();
    EXPECT_FALSE(fake.timers.fire(slow.get()));
    EXPECT_TRUE(fake.timers.fire(fast.get()));
    EXPECT_EQ(fake.timers.activeTimers().size(), 1u);
}

TEST(FakeTimers, CallbacksMayStopRestartAndDestroyTimers) {
    FakeServices fake;
    std::unique_ptr<ITimer> once = fake.timers.create();
    std::unique_ptr<ITimer> doomed = fake.timers.create();
    std::unique_ptr<ITimer> late;
    int onceTicks = 0, doomedTicks = 0, lateTicks = 0;
    once->setCallback([&] {
        ++onceTicks;
        once->stop();
        late = fake.timers.create();   // created inside a callback
        late->setCallback([&] { ++lateTicks; });
        late->start(50);
    });
    doomed->setCallback([&] {
        ++doomedTicks;
        doomed.reset();   // destroys the firing timer
    });
    once->start(10);
    doomed->start(10);

    fake.advance(200);
    EXPECT_EQ(onceTicks, 1);
    EXPECT_EQ(doomedTicks, 1);
    EXPECT_EQ(lateTicks, 3);   // at 60, 110, 160
    EXPECT_EQ(fake.timers.timers().size(), 2u);
}

TEST(FakeTimers, YieldFiresDueTimersAndANestedYieldReturnsAtOnce) {
    FakeServices fake;
    Services s = fake.services();
    std::unique_ptr<ITimer> t = s.timers->create();
    int ticks = 0;
    t->setCallback([&] {
        ++ticks;
        s.yield->yield();   // nested: must not fire again
    });
    t->start(0);
    s.yield->yield();
    EXPECT_EQ(ticks, 1);

    // A program loop that waits for a timer ends, because sleeping moves the fake clock.
    t->start(30);
    const int before = ticks;
    while (ticks == before) {
        s.clock->sleep(10);
        s.yield->yield();
    }
    EXPECT_EQ(fake.clock.msecs(), 30);
    EXPECT_EQ(fake.yield.count(), 1 + 1 + 3 + 1);
}

TEST(FakeTimers, OutliveNothing) {
    std::unique_ptr<ITimer> survivor;
    {
        FakeClock clock;
        FakeTimerFactory factory(&clock);
        survivor = factory.create();
        survivor->start(5);
    }
    survivor->stop();   // the factory is gone; the timer must not reach back into it
    survivor.reset();
}

TEST(FakeDialogs, AnswersFromTheQueuesAndLogsUnexpectedDialogs) {
    FakeDialogs d;
    d.queueOpenFile(QStringLiteral("/tmp/a.txt"));
    d.queueMessage(IDialogs::Answer::Yes);
    d.queueInput(QStringLiteral("42"));
    d.queueColour(0x123456);

    EXPECT_EQ(d.openFile(QStringLiteral("Open"), QStringLiteral("/tmp"), QString()), QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(d.message(QStringLiteral("T"), QStringLiteral("Sure?"), IDialogs::Buttons::YesNo), IDialogs::Answer::Yes);
    QString value = QStringLiteral("old");
    EXPECT_TRUE(d.input(QStringLiteral("T"), QStringLiteral("Number"), value));
    EXPECT_EQ(value, QStringLiteral("42"));
    int bgr = 0;
    EXPECT_TRUE(d.chooseColour(bgr));
    EXPECT_EQ(bgr, 0x123456);
    EXPECT_EQ(d.unexpectedCount(), 0);

    // Nothing queued: the answer of Escape, and the dialog is logged as unexpected.
    EXPECT_EQ(d.saveFile(QStringLiteral("Save"), QString(), QString()), QString());
    EXPECT_EQ(d.message(QString(), QStringLiteral("a"), IDialogs::Buttons::OkCancel), IDialogs::Answer::Cancel);
    EXPECT_EQ(d.message(QString(), QStringLiteral("b"), IDialogs::Buttons::YesNo), IDialogs::Answer::No);
    EXPECT_EQ(d.message(QString(), QStringLiteral("c"), IDialogs::Buttons::Ok), IDialogs::Answer::Ok);
    value = QStringLiteral("kept");
    EXPECT_FALSE(d.input(QString(), QStringLiteral("p"), value));
    EXPECT_EQ(value, QStringLiteral("kept"));
    QFont font;
    EXPECT_FALSE(d.chooseFont(font));
    EXPECT_EQ(d.unexpectedCount(), 6);
    ASSERT_EQ(d.asked().size(), 10u);
    EXPECT_EQ(d.asked()[1].text, QStringLiteral("Sure?"));
    EXPECT_EQ(d.asked()[5].kind, FakeDialogs::Kind::Message);
    EXPECT_TRUE(d.asked()[5].unexpected);
    EXPECT_EQ(d.pendingCount(), 0);
}
