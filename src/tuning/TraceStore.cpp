/*
 * Keeps a finished trace as the previous one and zeroes the stored samples.
 */
#include "tuning/TraceStore.h"

#include <algorithm>

void TraceStore::keepAsPrevious() {
    // TraceLength is the last index, so 400 copies 401 samples; the clamp keeps the copy inside
    // the arrays.
    const auto end = static_cast<std::ptrdiff_t>(std::clamp<int>(TraceLength, 0, kSamples - 1)) + 1;
    std::copy(TraceRate.begin(), TraceRate.begin() + end, PrevRate.begin());
    std::copy(TraceError.begin(), TraceError.begin() + end, PrevError.begin());
}

void TraceStore::ClearPreviousTrace() {
    PrevRate.fill(0.0f);
    PrevError.fill(0.0f);
}

void TraceStore::ClearTraces() {
    TraceRate = {};
    TraceError = {};
    PrevRate = {};
    PrevError = {};
    SampleIndex = 0;
}
