#include "tuning/TraceRecorder.h"

void TraceRecorder::PutSample(int motor, double rate, float error) {
    trigger.CheckTrigger();
    if (motor == SelectedMotor && trigger.TraceRunning)
        AddSample(static_cast<float>(rate), error);
}

void TraceRecorder::PutSample(int motor, double rate, float error, bool tuningDrive) {
    if (!step.enabled) {
        PutSample(motor, rate, error);
        return;
    }
    // Only the selected motor's steps start a trace, and only its samples are stored.
    if (motor != SelectedMotor)
        return;
    const StepSample sample{static_cast<float>(rate), error};
    const std::span<const StepSample> start =
        step.CheckStep(trigger, store.TraceLength, motor, sample, tuningDrive);
    if (start.empty()) {
        if (trigger.TraceRunning)
            AddSample(sample.rate, sample.error);
        return;
    }
    for (const StepSample& s : start)
        AddSample(s.rate, s.error);
    m_stepIndex = static_cast<int>(start.size()) - 1;
}

void TraceRecorder::drawSegments(const std::array<float, TraceStore::kSamples>& rate,
                                 const std::array<float, TraceStore::kSamples>& error, int i, bool erase) {
    const auto at = [](const std::array<float, TraceStore::kSamples>& samples, int k) {
        return samples[static_cast<std::size_t>(k)];
    };
    m_plot.DrawSegment(i - 1, i, at(rate, i - 1), at(rate, i), 0, erase);
    m_plot.DrawSegment(i - 1, i, at(error, i - 1), at(error, i), 1, erase);
}

void TraceRecorder::AddSample(float rate, float error) {
    if (trigger.DisplayStopped)
        return;
    const int i = store.SampleIndex;
    store.TraceRate[static_cast<std::size_t>(i)] = rate;
    store.TraceError[static_cast<std::size_t>(i)] = error;
    if (trigger.TraceStartPending) {
        store.SampleIndex = 0;
        store.TraceRate[0] = rate;
        store.TraceError[0] = error;
        if (DisplayClear)
            m_plot.InitGraphFull();
        else
            m_plot.InitGraphPartial();
        trigger.TraceStartPending = false;
        m_stepIndex = -1;
    } else {
        if (!DisplayClear)
            m_plot.DrawCursor(i);
        // At index 0 no sample precedes, and a segment from it would lie outside the plot anyway.
        if (i > 0) {
            if (!DisplayClear)
                drawSegments(store.PrevRate, store.PrevError, i, true);
            drawSegments(store.TraceRate, store.TraceError, i, false);
        }
    }
    if (store.SampleIndex < store.TraceLength) {
        ++store.SampleIndex;
        if (store.SampleIndex == store.TraceLength / 2 || store.SampleIndex == store.TraceLength - 1)
            m_plot.AutoScale(AutoScaleOn);
        return;
    }
    trigger.ResetTrigger();
    store.keepAsPrevious();
}
