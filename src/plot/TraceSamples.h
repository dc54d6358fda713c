#pragma once

#include <span>

/// A trace's samples as the plot reads them, held by their owner: channel 0 the axis rate, channel 1
/// the axis error, and how many the trace being recorded has so far.
struct TraceSamples {
    std::span<const float> rate;
    std::span<const float> error;
    int recorded = 0; ///< samples 0 to recorded - 1 are the trace being recorded

    std::span<const float> channel(int c) const { return c == 0 ? rate : error; }
};
