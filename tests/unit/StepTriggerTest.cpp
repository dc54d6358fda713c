#include "tuning/TraceRecorder.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Counts the traces started; the drawing itself is the recorder's own test.
class CountingPlot : public TracePlot {
public:
    int tracesStarted = 0;
    // Full and partial starts both count, so the tests do not depend on which one the recorder
    // picks.
    void InitGraphFull() override { ++tracesStarted; }
    void InitGraphPartial() override { ++tracesStarted; }
    void DrawSegment(int, int, float, float, int) override {}
    void erasePreviousTrace(int, int) override {}
    void DrawCursor(int) override {}
    void AutoScale(bool) override {}
};

// A 4 s trace (401 samples) keeps 40 samples before its step; the threshold is 1 degree.
class StepTriggerTest : public ::testing::Test {
protected:
    static constexpr int kBefore = 40;

    void SetUp() override {
        recorder.store.TraceLength = 400;
        recorder.step.enabled = true;
        recorder.step.threshold = 1.0f;
    }
    // Sample n of a stream whose error creeps by 0.01 degrees a sample, so each sample can be told apart.
    void feed(int n, float jump = 0.0f, bool drive = false, int motor = 0) {
        // The rate argument carries the sample's number, which sampleAt reads back; a float holds
        // such small integers exactly.
        recorder.PutSample(motor, n, 0.01f * static_cast<float>(n) + jump, drive);
    }
    void feedRange(int from, int to, float jump = 0.0f, bool drive = false) {
        for (int n = from; n < to; ++n)
            feed(n, jump, drive);
    }
    // The stream's sample number stored at a trace position.
    int sampleAt(int index) const {
        return static_cast<int>(recorder.store.TraceRate[static_cast<std::size_t>(index)]);
    }

    // Declared before the recorder, which is constructed with it and destroyed first.
    CountingPlot plot;
    TraceRecorder recorder{plot};
};

TEST_F(StepTriggerTest, aJumpStartsTheTraceExactlyItsPreTriggerBeforeTheStep) {
    recorder.trigger.NowTrig();
    feedRange(0, 100);
    EXPECT_EQ(plot.tracesStarted, 0);
    // The error goes from 0.99 to 3.00, a jump of 2.01 against the threshold of 1.
    feedRange(100, 300, 2.0f);
    ASSERT_EQ(plot.tracesStarted, 1);
    EXPECT_EQ(recorder.stepIndex(), kBefore);
    EXPECT_EQ(sampleAt(kBefore), 100) << "the step's sample";
    EXPECT_FLOAT_EQ(recorder.store.TraceError[kBefore], 3.0f);
    // The 40 samples kept from before plus samples 100 to 299.
    EXPECT_EQ(recorder.store.SampleIndex, kBefore + 200);
    for (int i = 0; i < kBefore + 200; ++i)
        ASSERT_EQ(sampleAt(i), 100 - kBefore + i) << "position " << i;
}

// The drive's bit rises seconds before its first setpoint step moves the error: the trace waits for it.
TEST_F(StepTriggerTest, afterTheTuningDriveComesOnTheTraceStartsAtItsFirstErrorStep) {
    recorder.trigger.NowTrig();
    feedRange(0, 80, 0.0f, false);
    feedRange(80, 300, 0.0f, true);
    EXPECT_EQ(plot.tracesStarted, 0) << "the bit alone starts none";
    feedRange(300, 310, 5.0f, true);
    ASSERT_EQ(plot.tracesStarted, 1);
    EXPECT_EQ(sampleAt(kBefore), 300);
    EXPECT_EQ(sampleAt(0), 300 - kBefore);
}

TEST_F(StepTriggerTest, jumpsUpToTheThresholdADriveAlreadyOnAndTheOtherMotorNeverStartOne) {
    recorder.trigger.RepeatTrig();
    for (int n = 0; n < 2000; ++n) {
        // With the creep of 0.01 a jump up is 0.99 + 0.01 = 1.00, just the threshold, which has to
        // be exceeded. The drive is on from the first sample, so it never rises.
        const float exactlyThreshold = (n / 50) % 2 == 0 ? 0.0f : 1.0f - 0.01f;
        feed(n, exactlyThreshold, true);
        // The other motor jumps by 5 degrees and toggles its drive in between, which must not
        // disturb the selected motor's comparison.
        feed(n, (n / 7) % 2 == 0 ? 0.0f : 5.0f, n % 2 == 0, 1);
    }
    EXPECT_EQ(plot.tracesStarted, 0);
    EXPECT_FALSE(recorder.trigger.TraceRunning);
    EXPECT_EQ(recorder.trigger.TriggerMode, TraceTrigger::kRepeat) << "still armed";
}

TEST_F(StepTriggerTest, singleRecordsOneStepAndRepeatEveryStepAfterATraceEnds) {
    // Steps (the error jumps up, then back) every 250 samples; a trace lasts 361 samples past its step,
    // so a step during a trace is passed over and the one after the trace starts the next.
    const auto run = [this] {
        for (int n = 0; n < 2000; ++n) {
            feed(n, (n / 250) % 2 == 1 ? 3.0f : 0.0f);
            // True just after the step's sample is stored, with the 40 earlier ones in place.
            if (plot.tracesStarted > 0 && recorder.store.SampleIndex == kBefore + 1)
                EXPECT_EQ(sampleAt(kBefore) % 250, 0) << "trace " << plot.tracesStarted;
        }
    };
    recorder.trigger.NowTrig();
    run();
    EXPECT_EQ(plot.tracesStarted, 1);
    EXPECT_EQ(recorder.trigger.TriggerMode, TraceTrigger::kNoTrigger);
    EXPECT_FALSE(recorder.trigger.singleShown());

    plot.tracesStarted = 0;
    // The second run starts again at sample 0, so the error drops from 22.99 to 0 between the
    // runs; the count of 4 leaves no room for a trace from that drop.
    recorder.trigger.RepeatTrig();
    run();
    EXPECT_EQ(plot.tracesStarted, 4) << "steps at 250, 750, 1250 and 1750";
    EXPECT_EQ(recorder.trigger.TriggerMode, TraceTrigger::kRepeat);
}

TEST_F(StepTriggerTest, afterAStopTheTraceStartsWithOnlyTheSamplesSinceStart) {
    recorder.trigger.NowTrig();
    feedRange(0, 100);
    recorder.trigger.SetStopped(true);
    // These jump by 5 degrees, but while stopped they neither start a trace nor are kept.
    feedRange(100, 110, 5.0f);
    EXPECT_EQ(plot.tracesStarted, 0);
    recorder.trigger.SetStopped(false);
    feedRange(110, 120);
    feedRange(120, 130, 5.0f);
    ASSERT_EQ(plot.tracesStarted, 1);
    // Only samples 110 to 119 precede the step, so it sits at position 10 instead of 40.
    EXPECT_EQ(recorder.stepIndex(), 10);
    EXPECT_EQ(sampleAt(0), 110);
    EXPECT_EQ(sampleAt(10), 120);
}

TEST_F(StepTriggerTest, aChangeOfMotorKeepsNoneOfTheOtherMotorsSamplesBeforeTheStep) {
    recorder.trigger.NowTrig();
    feedRange(0, 100);
    recorder.SelectedMotor = 1;
    // Motor 1 begins at 10.00 while motor 0 ended at 0.99; the change between motors is not a
    // step, the jump at 1010 is.
    for (int n = 1000; n < 1020; ++n)
        feed(n, n < 1010 ? 0.0f : 4.0f, false, 1);
    ASSERT_EQ(plot.tracesStarted, 1);
    EXPECT_EQ(recorder.stepIndex(), 10);
    EXPECT_EQ(sampleAt(0), 1000);
    EXPECT_EQ(sampleAt(10), 1010);
}

TEST_F(StepTriggerTest, withTheStepTriggerOffTheNextSampleStartsTheTraceAsBefore) {
    recorder.step.enabled = false;
    recorder.trigger.NowTrig();
    feedRange(0, 3, 0.0f, false);
    EXPECT_EQ(plot.tracesStarted, 1);
    EXPECT_EQ(sampleAt(0), 0);
    // -1 stands for a trace without a step.
    EXPECT_EQ(recorder.stepIndex(), -1);
}

} // namespace
