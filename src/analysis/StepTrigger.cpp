#include "analysis/StepTrigger.h"

#include <algorithm>
#include <cmath>

// A step is one of the same motor as the sample before; a stopped display forgets the samples kept, since
// those that arrive meanwhile are lost.
std::span<const StepSample> StepTrigger::CheckStep(bool armed, bool stopped, int traceLength, int motor,
                                                   const StepSample& sample) {
    if (stopped) {
        m_kept = 0;
        return {};
    }
    if (!armed || !isStep(motor, sample)) {
        keep(motor, sample);
        return {};
    }
    const int before = handOver(std::clamp(samplesBefore(traceLength), 0, kMostBefore));
    m_start[static_cast<std::size_t>(before)] = sample;
    keep(motor, sample);
    return std::span<const StepSample>(m_start).first(static_cast<std::size_t>(before) + 1);
}

bool StepTrigger::isStep(int motor, const StepSample& sample) const {
    if (motor != m_motor || m_kept == 0)
        return false;
    return std::fabs(sample.error - m_last.error) > threshold;
}

void StepTrigger::keep(int motor, const StepSample& sample) {
    if (motor != m_motor) {
        m_motor = motor;
        m_kept = 0;
    }
    m_recent[static_cast<std::size_t>(m_next)] = sample;
    m_next = (m_next + 1) % kMostBefore;
    m_kept = std::min(m_kept + 1, kMostBefore);
    m_last = sample;
}

int StepTrigger::handOver(int before) {
    // Straight after a stop or a change of motor fewer samples may be at hand: the trace then starts later.
    const int count = std::min(before, m_kept);
    for (int i = 0; i < count; ++i) {
        const int from = (m_next - count + i + kMostBefore) % kMostBefore;
        m_start[static_cast<std::size_t>(i)] = m_recent[static_cast<std::size_t>(from)];
    }
    return count;
}
