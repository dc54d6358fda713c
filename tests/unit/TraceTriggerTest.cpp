#include "tuning/TraceTrigger.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A state of the trigger as the buttons and the recorder see it.
struct Seen {
    int mode;
    bool running;
    bool single;
    bool repeat;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "mode " << s.mode << (s.running ? " running" : " waiting") << (s.single ? " Single" : "")
              << (s.repeat ? " Repeat" : "");
}

Seen seen(const TraceTrigger& t) {
    return {t.TriggerMode, t.TraceRunning, t.singleShown(), t.repeatShown()};
}

// Steps: S "Single", R "Repeat", s a sample, e the end of a trace.
TraceTrigger after(const std::string& steps) {
    TraceTrigger t;
    for (char step : steps) {
        if (step == 'S')
            t.NowTrig();
        else if (step == 'R')
            t.RepeatTrig();
        else if (step == 's')
            t.CheckTrigger();
        else if (step == 'e')
            t.ResetTrigger();
    }
    return t;
}

TEST(TraceTrigger, followsTheStateTable) {
    struct Case {
        const char* steps;
        Seen expected;
    };
    const Case cases[] = {
        {"", {0, false, false, false}},     // idle
        {"s", {0, false, false, false}},    // idle stays idle
        {"S", {3, false, true, false}},     // armed single
        {"SS", {3, false, true, false}},    // unchanged
        {"SR", {2, false, false, true}},    // armed repeat
        {"Ss", {0, true, true, false}},     // recording; Single green until the trace ends
        {"Sse", {0, false, false, false}},  // idle after the last sample
        {"SsS", {0, true, false, false}},   // recording; Single turns grey
        {"SsR", {2, true, false, true}},    // recording repeat
        {"R", {2, false, false, true}},     // armed repeat
        {"RS", {3, false, true, false}},    // armed single
        {"RR", {0, false, false, false}},   // idle
        {"Rs", {2, true, false, true}},     // recording repeat
        {"RsS", {0, true, false, false}},   // recording: the sweep ends, none follows
        {"RsR", {0, true, false, false}},   // recording
        {"Rse", {2, false, false, true}},   // armed repeat again
        {"Rses", {2, true, false, true}},   // the next sample starts the next trace
        {"RsSe", {0, false, false, false}}, // ended for good
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        EXPECT_EQ(seen(after(c.steps)), c.expected);
    }
}

TEST(TraceTrigger, aStartingTraceAsksForIndexZero) {
    TraceTrigger t = after("R");
    t.CheckTrigger();
    EXPECT_TRUE(t.TraceStartPending);
}

TEST(TraceTrigger, whileStoppedNoSampleStartsATrace) {
    for (const char* armed : {"S", "R"}) {
        SCOPED_TRACE(armed);
        TraceTrigger t = after(armed);
        t.SetStopped(true);
        t.CheckTrigger();
        EXPECT_FALSE(t.TraceRunning);
        t.SetStopped(false);
        t.CheckTrigger();
        EXPECT_TRUE(t.TraceRunning);
    }
}

} // namespace
