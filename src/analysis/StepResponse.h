#pragma once

#include <optional>
#include <span>

/// How the axis error answers the first step in a trace, and the error figures of the whole trace.
/// Samples are in degrees, 10 ms apart. With A the error's jump at the step, the response is
/// y = 1 - error / A: 0 at the step, 1 once the error is back at zero.
namespace StepResponse {

inline constexpr double kSampleMs = 10.0;
/// Degrees: the jump from one sample to the next that a step must pass, unless told otherwise.
inline constexpr float kDefaultStepLevel = 1.0f;

/// Where the step is looked for.
struct Search {
    /// Degrees: a jump from one sample to the next must be larger than this to be a step.
    float stepLevel = kDefaultStepLevel;
    /// Where the step is known to come (the tuning drive's rise): the largest jump there or just after.
    std::optional<int> near;
};

/// Where the error jumped and by how much.
struct Step {
    int index = 0;        ///< the sample at which the error has made its jump
    double amplitude = 0; ///< A, degrees; negative for a step down
};

/// The figures of one trace; an empty one could not be measured (no step, or the trace ends first).
struct Figures {
    std::optional<Step> step;
    std::optional<double> riseMs;           ///< from y first reaching 0.1 to y first reaching 0.9
    std::optional<double> overshootPercent; ///< the largest y - 1 after the step, 0 when y never passes 1
    std::optional<double> settlingMs;       ///< from the step to the last sample where |1 - y| > 0.05
    double rmsError = 0;                    ///< degrees, the whole trace
    double peakError = 0;                   ///< degrees, the largest magnitude in the whole trace
    std::optional<double> dominantHz;       ///< of the error once settled (the whole trace without a step)
};

/// Finds the first step and measures the response to it up to the next step or the trace's end.
Figures analyse(std::span<const float> error, const Search& search = {});

} // namespace StepResponse
