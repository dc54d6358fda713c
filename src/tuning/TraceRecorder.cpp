#include "tuning/TraceRecorder.h"

void TraceRecorder::PutSample(int motor, double rate, float error) {
    trigger.CheckTrigger();
    if (motor == SelectedMotor && trigger.TraceRunning)
        AddSample(static_cast<float>(rate), error);
}

void TraceRecorder::PutSample(int motor, double rate, float error, bool /*tuningDrive*/) {
    if (!step.enabled) {
        PutSample(motor, rate, error);
        return;
    }
    // Only the selected motor's steps start a trace, and only its samples are stored.
    if (motor != SelectedMotor)
        return;
    const StepSample sample{static_cast<float>(rate), error};
    const std::span<const StepSample> start =
        step.CheckStep(trigger.armed(), trigger.DisplayStopped, store.TraceLength, motor, sample);
    if (start.empty()) {
        if (trigger.TraceRunning)
            AddSample(sample.rate, sample.error);
        return;
    }
    trigger.startArmed();
    for (const StepSample& s : start)
        AddSample(s.rate, s.error);
    m_stepIndex = static_cast<int>(start.size()) - 1;
    // The samples before the step arrived earlier; the timing starts with this one.
    arrival.start(m_stepIndex);
}

void TraceRecorder::drawSegments(int i) {
    const auto k = static_cast<std::size_t>(i);
    m_plot.DrawSegment(i - 1, i, store.TraceRate[k - 1], store.TraceRate[k], 0);
    m_plot.DrawSegment(i - 1, i, store.TraceError[k - 1], store.TraceError[k], 1);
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
        arrival.start(0);
    } else {
        arrival.arrived(i);
        // At index 0 no sample precedes, and a segment from it would lie outside the plot anyway.
        if (i > 0) {
            if (!DisplayClear)
                m_plot.erasePreviousTrace(i - 1, i);
            drawSegments(i);
        }
        // After the segments, so that the marker shows where a sample is less than a pixel wide.
        if (!DisplayClear)
            m_plot.DrawCursor(i);
    }
    if (store.SampleIndex < store.TraceLength) {
        ++store.SampleIndex;
        if (store.SampleIndex == store.TraceLength / 2 || store.SampleIndex == store.TraceLength - 1)
            m_plot.AutoScale(AutoScaleOn);
        return;
    }
    trigger.ResetTrigger();
    store.keepAsPrevious();
    sampleMs = arrival.measured().value_or(10.0);
}

void TraceRecorder::forgetTraces() {
    store.ClearTraces();
    trigger.ResetTrigger();
    trigger.TraceStartPending = false;
    const StepTrigger settings = step;
    step = StepTrigger{};
    step.enabled = settings.enabled;
    step.threshold = settings.threshold;
    std::function<double()> clock = std::move(arrival.clockMs);
    arrival = SampleInterval{};
    arrival.clockMs = std::move(clock);
    sampleMs = 10.0;
    m_stepIndex = -1;
}
