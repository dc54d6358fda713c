#pragma once

#include <span>
#include <vector>

/// Where the axis error changes its level in a step: a jump that completes within three samples, stands
/// clear of the noise just before it, reaches the step level and does not come straight back.
namespace StepFinder {

/// Samples before a jump whose spread is the noise it must stand out of, and whose median is its level.
inline constexpr int kNoiseWindow = 20;

struct Found {
    int first = 0;      ///< the first sample of the jump
    int index = 0;      ///< the sample at which the jump is complete
    double before = 0;  ///< the level before the jump
    double top = 0;     ///< the level the error jumped to, where the step came
    double at = 0;      ///< where the step came: between first - 1 and index
    int steadyFrom = 0; ///< the first sample of the stretch before the jump that its level is taken from
};

/// Every step of the samples, in order; a glitch, a ramp, a drift and noise are none.
std::vector<Found> find(std::span<const float> error, double stepLevel);

/// A robust spread of the sample-to-sample changes of samples first to last: what noise moves it.
double jumpSpread(std::span<const float> error, int first, int last);

} // namespace StepFinder
