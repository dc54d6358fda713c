#pragma once

#include "analysis/StepResponse.h"

#include <array>
#include <span>

/// A sample of the selected motor as the step trigger keeps it.
struct StepSample {
    float rate = 0.0f;
    float error = 0.0f;
};

/// The "Step" trigger: an armed trace ("Single" one, "Repeat" each) starts at the selected motor's next
/// step, an axis-error jump above the threshold, and begins with the tenth of a trace before it, so that
/// every run starts at the same moment relative to its step. The tuning drive's bit starts none: it rises
/// before the setpoint moves, and the first trace after the drive comes on would start seconds early.
class StepTrigger {
public:
    /// The most samples a trace keeps before its step: a tenth of the longest trace.
    static constexpr int kMostBefore = 600;

    bool enabled = false;                              ///< the "Step" button
    float threshold = StepResponse::kDefaultStepLevel; ///< degrees

    /// How many samples before its step a trace of this length keeps.
    static int samplesBefore(int traceLength) { return traceLength / 10; }

    /// Keeps one sample; at a step while a trace is armed returns the trace's first samples, this one
    /// last, and the caller starts the trace. While the display is stopped it keeps nothing.
    std::span<const StepSample> CheckStep(bool armed, bool stopped, int traceLength, int motor,
                                          const StepSample& sample);

private:
    bool isStep(int motor, const StepSample& sample) const;
    void keep(int motor, const StepSample& sample);
    int handOver(int before);

    std::array<StepSample, kMostBefore> m_recent{}; ///< a ring: m_next is where the next sample goes
    int m_next = 0;
    int m_kept = 0;
    int m_motor = -1; ///< whose samples the ring holds; -1 when it holds none
    StepSample m_last;
    std::array<StepSample, kMostBefore + 1> m_start{};
};
