/*
 * Builds self-contained traces from a store or a tuning file. The file path reads into a store of
 * its own and then goes through fromStore, so both kinds are measured alike.
 */
#include "tuning/ReferenceTrace.h"

#include "tuning/TuningFile.h"

#include <algorithm>
#include <memory>

ReferenceTrace ReferenceTrace::fromStore(const TraceStore& store, int last, const WorkingGains& gains,
                                         const StepResponse::Search& search) {
    // last is an index, so -1 gives an empty trace, and one past the end is cut to the store's
    // size.
    const auto count = static_cast<std::size_t>(std::clamp(last + 1, 0, TraceStore::kSamples));
    ReferenceTrace trace;
    trace.rate.assign(store.TraceRate.begin(), store.TraceRate.begin() + static_cast<std::ptrdiff_t>(count));
    trace.error.assign(store.TraceError.begin(),
                       store.TraceError.begin() + static_cast<std::ptrdiff_t>(count));
    trace.gains = gains;
    trace.sampleMs = search.sampleMs;
    // Measured on the copied samples only, so nothing in the store after last can affect the
    // figures.
    trace.figures = StepResponse::analyse(trace.error, search);
    return trace;
}

Result<ReferenceTrace> ReferenceTrace::fromFile(QIODevice& device, const StepResponse::Search& search) {
    // Read aside, so that neither the live trace nor its store changes.
    auto scratch = std::make_unique<TraceStore>();
    const Result<TuningFile::ReadOutcome> read = TuningFile::read(device, *scratch);
    Result<ReferenceTrace> out;
    if (!read.ok()) {
        // The value stays a default trace here, so callers must check the result first.
        out.error = read.error;
        return out;
    }
    // Only the interval is replaced; the caller's other settings hold. fromStore then records this
    // interval in the trace.
    StepResponse::Search atItsRate = search;
    atItsRate.sampleMs = read.value.sampleMs;
    out.value = fromStore(*scratch, read.value.samplesStored - 1, read.value.gains, atItsRate);
    return out;
}
