#include "analysis/DominantFrequency.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace DominantFrequency {

namespace {

// A peak this many times the median power is an oscillation; white noise stays well below it.
constexpr double kStandsOut = 20.0;
// Degrees: a wobble smaller than this is no oscillation worth naming.
constexpr double kSmallestSwing = 1e-3;

} // namespace

std::optional<double> find(std::span<const float> samples, double sampleHz) {
    Pool pool(sampleHz);
    pool.add(samples);
    return pool.find();
}

std::optional<double> find(const AmplitudeSpectrum::Spectrum& spectrum) {
    const std::size_t first = spectrum.firstBin;
    const std::size_t last = spectrum.power.size() - 1;
    if (first + 2 > last || spectrum.swing < kSmallestSwing)
        return std::nullopt;
    const auto from = spectrum.power.begin() + static_cast<std::ptrdiff_t>(first);
    const auto top = std::max_element(from, spectrum.power.end());
    const double peak = *top;
    std::vector<double> sorted(from, spectrum.power.end());
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    if (peak <= 0.0 || peak < kStandsOut * *middle)
        return std::nullopt;
    // Highest at the slow end is the flank of something slower than two cycles: no frequency to name.
    const auto at = static_cast<std::size_t>(top - spectrum.power.begin());
    if (at == first)
        return std::nullopt;
    return spectrum.hz(AmplitudeSpectrum::refinedBin(spectrum.power, at, first, last));
}

void Pool::add(std::span<const float> samples) {
    if (samples.size() < AmplitudeSpectrum::kFewestSamples)
        return;
    const std::vector<double> level = AmplitudeSpectrum::detrended(samples);
    if (std::ranges::any_of(level, [](double v) { return std::fabs(v) >= kSmallestSwing; }))
        m_stretches.push_back({samples, AmplitudeSpectrum::Window::Steady, 0.0});
}

std::optional<double> Pool::find() const {
    const std::optional<AmplitudeSpectrum::Spectrum> spectrum =
        AmplitudeSpectrum::pooled(m_stretches, m_sampleHz);
    return spectrum ? DominantFrequency::find(*spectrum) : std::nullopt;
}

} // namespace DominantFrequency
