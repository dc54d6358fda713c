#pragma once

/// When traces are recorded: no trigger, one trace ("Single") or trace after trace ("Repeat"), and the
/// STOP/START freeze during which no sample counts.
class TraceTrigger {
public:
    enum Mode { kNoTrigger = 0, kRepeat = 2, kSingle = 3 };

    int TriggerMode = kNoTrigger;
    bool TraceRunning = false;
    bool TraceStartPending = false; ///< the next stored sample starts a new trace at index 0
    bool DisplayStopped = false;

    /// Every sample, of either motor, first arms a waiting trace.
    void CheckTrigger();
    /// "Single": ends a running sweep's successors, or arms one trace.
    void NowTrig();
    /// "Repeat": arms trace after trace, or disarms.
    void RepeatTrig();
    /// The end of a trace, and the window's load.
    void ResetTrigger() {
        TraceRunning = false;
        m_singleShown = false;
    }
    void SetStopped(bool stop) { DisplayStopped = stop; }

    /// A trace waits for its start: "Single" or "Repeat", and none running.
    bool armed() const { return !TraceRunning && (TriggerMode == kRepeat || TriggerMode == kSingle); }
    /// Starts the armed trace as CheckTrigger does, for the step trigger.
    void startArmed();

    /// The "Single" button is green while one trace is armed or, once armed, until it has been recorded.
    bool singleShown() const { return m_singleShown; }
    /// The "Repeat" button is green while repeat is armed.
    bool repeatShown() const { return TriggerMode == kRepeat; }

private:
    bool m_singleShown = false;
};
