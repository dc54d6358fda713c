/*
 * Feeds TraceRecorder one sample at a time and checks both what it stores and the order of its
 * calls to the plot. RecordingPlot turns each call into a short text, and take() hands over the
 * texts since the last take, so a comparison covers just the samples in between. The fixture arms
 * the repeat trigger with a trace length of 10, so the first sample already starts a trace. The
 * length is the last index: a trace holds eleven samples, 0 to 10.
 */
#include "tuning/TraceRecorder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Writes down what the recorder asks of the plot, one short line a call.
class RecordingPlot : public TracePlot {
public:
    std::vector<std::string> calls;
    void InitGraphFull() override { calls.push_back("full"); }
    void InitGraphPartial() override { calls.push_back("partial"); }
    void DrawSegment(int x1, int x2, float y1, float y2, int channel) override {
        // The values are cut to whole numbers to keep the texts short, so a fraction in a sample
        // would not show in a comparison.
        calls.push_back("draw " + std::to_string(channel) + " " + std::to_string(x1) + "-" +
                        std::to_string(x2) + " " + std::to_string(static_cast<int>(y1)) + ">" +
                        std::to_string(static_cast<int>(y2)));
    }
    void erasePreviousTrace(int x1, int x2) override {
        calls.push_back("erase " + std::to_string(x1) + "-" + std::to_string(x2));
    }
    void DrawCursor(int x) override { calls.push_back("cursor " + std::to_string(x)); }
    void AutoScale(bool enabled) override { calls.push_back(enabled ? "autoscale" : "redraw"); }
    // Returns the collected calls and leaves the list empty in one step.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

class TraceRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder.store.TraceLength = 10;
        recorder.trigger.RepeatTrig();
    }
    void sample(float rate, float error = 0, int motor = 0) { recorder.PutSample(motor, rate, error); }

    // Must stay declared before the recorder: members are built in this order, and the recorder is
    // given the plot when it is built.
    RecordingPlot plot;
    TraceRecorder recorder{plot};
};

TEST_F(TraceRecorderTest, aTraceStartsAtIndexZeroOnAClearedSurfaceThenDrawsBothChannels) {
    recorder.store.SampleIndex = 7; // left from an earlier trace
    sample(5, 1);
    // A single point gives no segment, so the first sample only prepares the surface. The sample
    // is stored at the old index 7 before the start sets the index to 0, where it is stored again.
    EXPECT_EQ(plot.take(), (std::vector<std::string>{"full"}));
    EXPECT_EQ(recorder.store.SampleIndex, 1);
    EXPECT_FLOAT_EQ(recorder.store.TraceRate[0], 5);
    EXPECT_FLOAT_EQ(recorder.store.TraceRate[7], 5) << "the first sample is also stored where the index was";
    sample(8, 2);
    EXPECT_EQ(plot.take(), (std::vector<std::string>{"draw 0 0-1 5>8", "draw 1 0-1 1>2"}));
}

TEST_F(TraceRecorderTest, circularDisplayErasesThePreviousTraceFirstAndMovesItsMarkerLast) {
    recorder.DisplayClear = false;
    sample(5);
    EXPECT_EQ(plot.take(), (std::vector<std::string>{"partial"}));
    sample(6);
    // The erased span 0-1 is the one the new segments cover, so erasing after drawing would remove
    // them again.
    EXPECT_EQ(plot.take(),
              (std::vector<std::string>{"erase 0-1", "draw 0 0-1 5>6", "draw 1 0-1 0>0", "cursor 1"}));
}

TEST_F(TraceRecorderTest, theMiddleAndTheSampleBeforeTheLastRescale) {
    recorder.AutoScaleOn = true;
    std::vector<std::size_t> rescaledAt;
    for (int n = 0; n <= 10; ++n) {
        sample(static_cast<float>(n));
        // Taken after each sample, so the index read belongs to the call. It has already moved on
        // by then: sample 4 leaves 5, half the length, and sample 8 leaves 9, one less than the
        // length.
        for (const std::string& call : plot.take())
            if (call == "autoscale")
                rescaledAt.push_back(static_cast<std::size_t>(recorder.store.SampleIndex));
    }
    EXPECT_EQ(rescaledAt, (std::vector<std::size_t>{5, 9}));
}

TEST_F(TraceRecorderTest, aCompletedTraceIsKeptAndRepeatStartsTheNextWithTheFollowingSample) {
    // Eleven samples, the whole trace from index 0 to 10. The last one ends it and copies it to
    // the previous trace.
    for (int n = 0; n <= 10; ++n)
        sample(static_cast<float>(n));
    EXPECT_FALSE(recorder.trigger.TraceRunning);
    EXPECT_EQ(recorder.store.SampleIndex, 10) << "the index stays at the end until the next trace";
    EXPECT_FLOAT_EQ(recorder.store.PrevRate[10], 10);
    plot.take();
    sample(99);
    EXPECT_EQ(plot.take(), (std::vector<std::string>{"full"}));
    EXPECT_FLOAT_EQ(recorder.store.TraceRate[0], 99);
}

TEST_F(TraceRecorderTest, onlyTheSelectedMotorIsStoredButEitherStartsTheTrace) {
    recorder.SelectedMotor = 1;
    // A sample of motor 0 while motor 1 is selected: it starts the trace but is neither stored nor
    // drawn, so index 0 is still free for the first sample of motor 1.
    sample(5, 0, 0);
    EXPECT_TRUE(recorder.trigger.TraceRunning);
    EXPECT_TRUE(plot.take().empty());
    sample(7, 0, 1);
    EXPECT_EQ(plot.take(), (std::vector<std::string>{"full"}));
    EXPECT_FLOAT_EQ(recorder.store.TraceRate[0], 7);
}

TEST_F(TraceRecorderTest, aShorterDurationEndsARunningTraceWithItsNextSample) {
    recorder.store.TraceLength = 20;
    // Sixteen samples leave the index at 16, already past the new length of 10. A check for the
    // index being equal to the length would miss the end and let the trace run on.
    for (int n = 0; n <= 15; ++n)
        sample(static_cast<float>(n));
    recorder.store.TraceLength = 10;
    sample(50);
    EXPECT_FLOAT_EQ(recorder.store.TraceRate[16], 50) << "stored at its current index";
    EXPECT_FALSE(recorder.trigger.TraceRunning);
}

TEST_F(TraceRecorderTest, whileStoppedSamplesAreLostAndTheTraceGoesOnAfterwards) {
    sample(1);
    sample(2);
    recorder.trigger.SetStopped(true);
    sample(3);
    EXPECT_EQ(recorder.store.SampleIndex, 2);
    recorder.trigger.SetStopped(false);
    plot.take();
    sample(4);
    // The lost sample leaves no gap: the value 4 takes index 2, and the segment joins it directly
    // to the 2 at index 1.
    EXPECT_EQ(plot.take(), (std::vector<std::string>{"draw 0 1-2 2>4", "draw 1 1-2 0>0"}));
}

TEST_F(TraceRecorderTest, forgettingTracesKeepsTheSettingsAndTheNextSampleStartsAnewAtZero) {
    recorder.DisplayClear = false;
    recorder.AutoScaleOn = true;
    recorder.step.threshold = 3;
    // Of the fifteen samples eleven fill the first trace and four belong to the next. The values
    // start at 1 and the error is 1 throughout, so the zeros checked below can only come from the
    // clearing.
    for (int n = 0; n <= 14; ++n) // one trace complete, the next one running
        sample(static_cast<float>(n + 1), 1);
    recorder.trigger.SetStopped(true);
    // Any value other than 10 serves here, so that the return to 10 can be seen.
    recorder.sampleMs = 4;
    recorder.forgetTraces();

    const TraceStore& store = recorder.store;
    EXPECT_EQ(store.SampleIndex, 0);
    EXPECT_TRUE(std::all_of(store.TraceRate.begin(), store.TraceRate.end(), [](float v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(store.PrevError.begin(), store.PrevError.end(), [](float v) { return v == 0; }));
    EXPECT_FALSE(recorder.trigger.TraceRunning);
    EXPECT_FALSE(recorder.trigger.singleShown());
    EXPECT_EQ(recorder.stepIndex(), -1);
    EXPECT_DOUBLE_EQ(recorder.sampleMs, 10.0);
    // What the user chose stays: length, trigger kind, circular display, scaling, the step level, STOP.
    EXPECT_EQ(store.TraceLength, 10);
    EXPECT_TRUE(recorder.trigger.repeatShown());
    EXPECT_FALSE(recorder.DisplayClear);
    EXPECT_TRUE(recorder.AutoScaleOn);
    EXPECT_FLOAT_EQ(recorder.step.threshold, 3);
    EXPECT_TRUE(recorder.trigger.DisplayStopped);

    // STOP outlasted the clearing, so without this the sample below would be lost.
    recorder.trigger.SetStopped(false);
    plot.take();
    sample(42);
    // The display is still circular, hence a partial start and not a full one.
    EXPECT_EQ(plot.take(), (std::vector<std::string>{"partial"}));
    EXPECT_FLOAT_EQ(store.TraceRate[0], 42);
    EXPECT_EQ(store.SampleIndex, 1);
}

} // namespace
