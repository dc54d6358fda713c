#pragma once

#include "analysis/SampleInterval.h"
#include "analysis/StepTrigger.h"
#include "tuning/TraceStore.h"
#include "tuning/TraceTrigger.h"

/// What the recorder draws on: the tuning window's plot.
class TracePlot {
public:
    virtual ~TracePlot() = default;
    /// Prepares the surface for a new trace: cleared with its grid, or only relabelled (circular display).
    virtual void InitGraphFull() = 0;
    virtual void InitGraphPartial() = 0;
    /// The line of a channel between two neighbouring samples, in the channel's colour.
    virtual void DrawSegment(int x1, int x2, float y1, float y2, int channel) = 0;
    /// Takes away what the previous trace left where the segments between two neighbouring samples go
    /// (circular display).
    virtual void erasePreviousTrace(int x1, int x2) = 0;
    /// The marker just ahead of the newest sample, the one before taken away (circular display).
    virtual void DrawCursor(int x) = 0;
    /// Rescales when enabled, and in any case redraws the whole plot.
    virtual void AutoScale(bool enabled) = 0;
};

/// Takes the samples of the selected motor into the trace store while a trace runs, and tells the plot
/// what each sample changes, in the order the display needs: a new trace prepares the surface, the
/// circular display takes the previous trace away where the new segments go, each sample adds its two
/// segments, the circular display's marker moves on over them, and the middle and the end of a trace
/// rescale.
class TraceRecorder {
public:
    explicit TraceRecorder(TracePlot& plot) : m_plot(plot) {}

    TraceStore store;
    TraceTrigger trigger;
    StepTrigger step;
    int SelectedMotor = 0;
    bool DisplayClear = true; ///< false: circular display
    bool AutoScaleOn = false;

    /// One received sample of a motor's axis rate and axis error.
    void PutSample(int motor, double rate, float error);
    /// The same with the motor's tuning-drive bit; the step trigger waits for the error's own step.
    void PutSample(int motor, double rate, float error, bool tuningDrive);
    /// Forgets the traces, the trigger's state and the samples the step trigger keeps, as a new window
    /// has them; the display's settings (motor, duration, circular display, scaling, trigger kind) stay.
    void forgetTraces();
    /// Where the step that started the trace is in the store; -1 when no step started it.
    int stepIndex() const { return m_stepIndex; }
    /// When the samples of the trace arrived.
    SampleInterval arrival;
    /// Milliseconds from one sample of the trace in the store to the next: as they arrived, once a trace
    /// is complete, or as a tuning file says; 10 until then.
    double sampleMs = 10.0;

private:
    void AddSample(float rate, float error);
    void drawSegments(int i);

    TracePlot& m_plot;
    int m_stepIndex = -1;
};
