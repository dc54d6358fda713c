#pragma once

#include "plot/TraceSamples.h"

#include <array>
#include <cstdint>

/// The samples of the trace being recorded or shown, channel 0 the axis rate and channel 1 the axis
/// error, and a copy of the last completed trace.
struct TraceStore {
    static constexpr int kSamples = 6001;

    std::array<float, kSamples> TraceRate{};
    std::array<float, kSamples> TraceError{};
    std::array<float, kSamples> PrevRate{};
    std::array<float, kSamples> PrevError{};
    std::int16_t SampleIndex = 0;
    std::int16_t TraceLength = 400; ///< index of a trace's last sample: 400, 1000, 3000 or 6000

    /// Keeps samples 0 to TraceLength of the completed trace as the previous one.
    void keepAsPrevious();
    /// Forgets the previous trace, as loading a tuning file does.
    void ClearPreviousTrace();
    /// Forgets both traces, as a new window has them; the trace length stays.
    void ClearTraces();
    /// The trace being recorded or shown, as the plot reads it.
    operator TraceSamples() const { return {TraceRate, TraceError, SampleIndex}; }
};
