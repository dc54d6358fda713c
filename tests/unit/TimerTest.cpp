/*
 * Drives timers with a clock moved by hand and checks when they tick. No timer is handed the
 * clock, yet advancing it makes them tick, so each test declares the clock before its timers.
 * During a tick, now gives the time that tick was due, not the end of the advance.
 */
#include "platform/Timer.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ManualClock, firesDueTicksInTimeOrder) {
    ManualClock clock;
    std::string log;
    Timer fast(100, [&] { log += "f" + std::to_string(clock.now()) + " "; });
    Timer slow(250, [&] { log += "s" + std::to_string(clock.now()) + " "; });
    fast.setEnabled(true);
    slow.setEnabled(true);
    // At 500 both are due, and fast, created and enabled first, ticks first.
    clock.advance(500);
    EXPECT_EQ(log, "f100 f200 s250 f300 f400 f500 s500 ");
}

TEST(ManualClock, enablingARunningTimerKeepsItsTicks) {
    ManualClock clock;
    int ticks = 0;
    Timer periodic(100, [&] { ++ticks; });
    periodic.setEnabled(true);
    clock.advance(60);
    periodic.setEnabled(true);
    clock.advance(40);
    EXPECT_EQ(ticks, 1) << "still due at 100";
}

TEST(ManualClock, disabledTimerDoesNotTickAndRestartStartsAFullInterval) {
    ManualClock clock;
    int ticks = 0;
    Timer timeout(1000, [&] { ++ticks; });
    timeout.setEnabled(true);
    clock.advance(900);
    timeout.restart(); // due at 1900 now
    clock.advance(900);
    EXPECT_EQ(ticks, 0);
    clock.advance(100);
    EXPECT_EQ(ticks, 1);
    timeout.setEnabled(false);
    clock.advance(5000);
    EXPECT_EQ(ticks, 1);
}

TEST(ManualClock, timerStoppingItselfInItsTickStops) {
    ManualClock clock;
    int ticks = 0;
    Timer t(100);
    // The tick is set after construction because it captures t. Stopping inside it drops the seven
    // ticks left in the advance.
    t.setTick([&] {
        if (++ticks == 3)
            t.setEnabled(false);
    });
    t.setEnabled(true);
    clock.advance(1000);
    EXPECT_EQ(ticks, 3);
}

} // namespace
