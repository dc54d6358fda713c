/*
 * Checks the sample interval a recorder settles on when its trace completes, using a clock moved
 * by the test and a plot that draws nothing.
 */
#include "analysis/SampleInterval.h"
#include "tuning/TraceRecorder.h"

#include <gtest/gtest.h>

namespace {

class SilentPlot : public TracePlot {
public:
    void InitGraphFull() override {}
    void InitGraphPartial() override {}
    void DrawSegment(int, int, float, float, int) override {}
    void erasePreviousTrace(int, int) override {}
    void DrawCursor(int) override {}
    void AutoScale(bool) override {}
};

// A trace's interval is what its samples arrived at, where that is a rate a driver sends at.
TEST(SampleInterval, aCompleteTraceTakesTheIntervalItsSamplesArrivedAt) {
    // 4.2553 ms is 235 samples a second. Arrivals 0, 0.5 or 80 ms apart are not accepted and give
    // 10 ms instead.
    const struct {
        double arrivalMs;
        double taken;
    } cases[] = {{4.2553, 4.2553}, {10.0, 10.0}, {20.0, 20.0}, {0.0, 10.0}, {0.5, 10.0}, {80.0, 10.0}};
    for (const auto& c : cases) {
        SilentPlot plot;
        TraceRecorder recorder(plot);
        recorder.store.TraceLength = 400;
        double now = 1000.0;
        // Captures now by reference, so the step in the loop header moves the recorder's clock.
        recorder.arrival.clockMs = [&now] { return now; };
        recorder.trigger.NowTrig();
        for (int k = 0; k <= 401; ++k, now += c.arrivalMs)
            recorder.PutSample(0, 0.0, 0.0f);
        ASSERT_FALSE(recorder.trigger.TraceRunning);
        EXPECT_NEAR(recorder.sampleMs, c.taken, 1e-9) << c.arrivalMs;
    }
}

} // namespace
