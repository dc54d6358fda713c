#pragma once

#include <optional>
#include <span>
#include <vector>

/// How the axis error answers each step in a trace, and the error figures of the whole trace.
/// Samples are in degrees, evenly spaced. With L the error's level before a step and A the size of its
/// jump, the response is y = 1 - (error - L) / A: 0 at the step, 1 once the error is back at L.
namespace StepResponse {

/// The interval of a trace at 100 samples a second, and of a tuning file that names none.
inline constexpr double kSampleMs = 10.0;
/// Degrees: the size a change of the error's level must reach to be a step, unless told otherwise.
inline constexpr float kDefaultStepLevel = 1.0f;

/// How the trace is read.
struct Search {
    /// Degrees: a change of level smaller than this is no step.
    float stepLevel = kDefaultStepLevel;
    /// Milliseconds from one sample to the next.
    double sampleMs = kSampleMs;
};

/// Where the error jumped and by how much.
struct Step {
    int index = 0;        ///< the sample at which the error has made its jump
    double amplitude = 0; ///< A, degrees; negative for a step down
};

/// One step of a trace and what its response shows. Positions are in samples, between samples where
/// they are interpolated.
struct StepMeasure {
    Step step;
    double before = 0;     ///< L, degrees: the level the error held before the step, and returns to
    double at = 0;         ///< where the step came, between the sample before the jump and step.index
    int end = 0;           ///< the response's last sample: the one before the next step, or the trace's last
    bool measured = false; ///< started from a steady level; a step out of an unsettled response is not
    std::optional<double> rise10, rise90; ///< where y first reached 0.1 and 0.9
    std::optional<double> peak;           ///< where y was highest, once the response turned back from it
    double peakY = 0;
    std::optional<double> settled; ///< from here on the error stays within the band around L
    double bandDeg = 0;            ///< half the width of the settling band
    std::optional<double> riseMs;
    std::optional<double> overshootPercent; ///< (peak y - 1) in percent, 0 when y stays below 1
    std::optional<double> settlingMs;       ///< from the step to where the error stays in the band
};

/// The median of one figure over the steps it was measured on, with its extremes.
struct Spread {
    double median = 0;
    double lowest = 0;
    double highest = 0;
    int count = 0;
};

/// The figures of a group of steps: all of them, or those up or down.
struct Group {
    int steps = 0; ///< measured steps
    std::optional<Spread> rise, overshoot, settling;
    std::optional<double> bandDeg; ///< the median settling band of the settled steps
};

/// The figures of one trace; an empty one could not be measured (no step, or the trace ends first).
struct Figures {
    /// The step the figures describe: the measured one nearest to their medians, else the first.
    std::optional<Step> step;
    std::optional<double> riseMs; ///< the medians over the measured steps
    std::optional<double> overshootPercent;
    std::optional<double> settlingMs;
    Group all;
    /// Set, both, only where up and down steps differ by more than their spread.
    std::optional<Group> up, down;
    std::vector<StepMeasure> steps; ///< every step found, in order
    int described = -1;             ///< which of steps the step above is; -1 for none
    double sampleMs = kSampleMs;
    double rmsError = 0;              ///< degrees, the whole trace
    double peakError = 0;             ///< degrees, the largest magnitude in the whole trace
    std::optional<double> dominantHz; ///< of the error after each response, pooled; the trace without steps
};

/// Finds every step and measures each response up to the next step or the trace's end.
Figures analyse(std::span<const float> error, const Search& search = {});

} // namespace StepResponse
