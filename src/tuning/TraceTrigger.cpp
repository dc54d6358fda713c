/*
 * Decides when a trace starts, through the mode and the running and pending flags.
 */
#include "tuning/TraceTrigger.h"

void TraceTrigger::CheckTrigger() {
    if (DisplayStopped || TraceRunning)
        return;
    if (TriggerMode == kRepeat) {
        TraceRunning = true;
        TraceStartPending = true;
    } else if (TriggerMode == kSingle) {
        TraceRunning = true;
        TraceStartPending = true;
        // Single is used up at the start, while Repeat stays set and starts another trace once
        // ResetTrigger clears TraceRunning.
        TriggerMode = kNoTrigger;
    }
}

void TraceTrigger::startArmed() {
    TraceRunning = true;
    TraceStartPending = true;
    if (TriggerMode == kSingle)
        TriggerMode = kNoTrigger;
}

void TraceTrigger::NowTrig() {
    if (TraceRunning) {
        // The running trace is recorded to its end and no further trace follows.
        TriggerMode = kNoTrigger;
        m_singleShown = false;
        return;
    }
    m_singleShown = true;
    TriggerMode = kSingle;
}

void TraceTrigger::RepeatTrig() {
    if (TriggerMode != kRepeat) {
        TriggerMode = kRepeat;
        m_singleShown = false;
    } else {
        // TraceRunning is left alone, so a trace under way still runs to its end.
        TriggerMode = kNoTrigger;
    }
}
