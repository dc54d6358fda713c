/*
 * Cuts the error at the steps that StepFinder reports and pools one spectrum per response, or
 * takes a single spectrum when no step is found.
 */
#include "analysis/ErrorSpectrum.h"

#include <vector>

namespace ErrorSpectrum {

std::optional<AmplitudeSpectrum::Spectrum> of(std::span<const float> error,
                                              const StepResponse::Search& search) {
    // A zero or negative interval gives no usable rate below, so the default interval stands in
    // for it.
    const double sampleMs = search.sampleMs > 0.0 ? search.sampleMs : StepResponse::kSampleMs;
    const double sampleHz = 1000.0 / sampleMs;
    const std::vector<StepFinder::Found> found = StepFinder::find(error, search.stepLevel);
    if (found.empty())
        return AmplitudeSpectrum::of(error, sampleHz);
    return ofResponses(error, found, sampleHz);
}

std::optional<AmplitudeSpectrum::Spectrum>
ofResponses(std::span<const float> error, const std::vector<StepFinder::Found>& found, double sampleHz) {
    std::vector<AmplitudeSpectrum::Stretch> responses;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto from = static_cast<std::size_t>(found[i].index);
        // A stretch stops before the next jump begins: steps with index 101 and then first 300
        // give samples 101 to 299.
        const std::size_t to =
            i + 1 < found.size() ? static_cast<std::size_t>(found[i + 1].first) : error.size();
        if (to > from)
            responses.push_back(
                {error.subspan(from, to - from), AmplitudeSpectrum::Window::Response, found[i].before});
    }
    return AmplitudeSpectrum::pooled(responses, sampleHz);
}

} // namespace ErrorSpectrum
