#pragma once

#include "analysis/StepResponse.h"
#include "platform/Failure.h"
#include "plot/TraceSamples.h"
#include "tuning/TraceStore.h"
#include "tuning/WorkingGains.h"

#include <vector>

class QIODevice;

/// A complete trace kept beside the live one: its samples, the gains that made it and its step figures.
/// The tuning window holds the last complete or loaded trace this way, and the reference drawn beneath
/// the live traces.
struct ReferenceTrace {
    std::vector<float> rate;
    std::vector<float> error;
    WorkingGains gains;
    double sampleMs = 10.0; ///< from one sample to the next
    StepResponse::Figures figures;

    /// The samples as the plot draws them.
    TraceSamples samples() const { return {rate, error, static_cast<int>(rate.size())}; }

    /// Samples 0 to last of the store, measured as the search says.
    static ReferenceTrace fromStore(const TraceStore& store, int last, const WorkingGains& gains,
                                    const StepResponse::Search& search);
    /// The trace, gains and interval of a tuning file, read from an open device, measured as the search
    /// says at the file's interval; the error text follows "Error reading file: ".
    static Result<ReferenceTrace> fromFile(QIODevice& device, const StepResponse::Search& search);
};
