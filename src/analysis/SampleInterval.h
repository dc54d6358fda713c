#pragma once

#include <functional>
#include <optional>

/// The time from one sample of a trace to the next, measured from when the samples arrived: the
/// driver's telemetry rate, which the step figures and the time labels need.
class SampleInterval {
public:
    /// Intervals outside this, in milliseconds, are no telemetry rate (a flat-out replay, samples fed
    /// all at once) and leave the interval a trace is taken to have at 100 samples a second.
    static constexpr double kShortestMs = 2.0;
    static constexpr double kLongestMs = 50.0;
    /// Fewer samples timed than this say too little about the rate.
    static constexpr int kFewestTimed = 20;

    /// Milliseconds on a steady clock; the real one unless a test sets its own.
    std::function<double()> clockMs;

    SampleInterval();
    /// The sample at this trace index has just arrived and starts the timing.
    void start(int index);
    /// The sample at this trace index has just arrived.
    void arrived(int index);
    /// The interval the samples so far arrived at, if enough were timed at a rate a driver sends at.
    std::optional<double> measured() const;

private:
    std::optional<int> m_firstIndex;
    double m_firstMs = 0;
    int m_lastIndex = 0;
    double m_lastMs = 0;
};
