#include "analysis/DominantFrequency.h"

#include "analysis/AmplitudeSpectrum.h"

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

// The peak of the amplitude spectrum (the Hann-windowed samples less their straight-line trend), refined
// between bins. None for fewer than 16 samples, samples that barely move, a peak that does not stand out
// of the spectrum (noise), or one at the slow end of the range.
std::optional<double> find(std::span<const float> samples, double sampleHz) {
    const std::optional<AmplitudeSpectrum::Spectrum> spectrum = AmplitudeSpectrum::of(samples, sampleHz);
    if (!spectrum || spectrum->swing < kSmallestSwing)
        return std::nullopt;
    const std::size_t first = spectrum->firstBin;
    const std::size_t last = spectrum->power.size() - 1;
    if (first + 2 > last)
        return std::nullopt;
    const std::vector<double> power(spectrum->power.begin() + static_cast<std::ptrdiff_t>(first),
                                    spectrum->power.end());

    const auto peakAt = static_cast<std::size_t>(std::ranges::max_element(power) - power.begin());
    const double peak = power[peakAt];
    std::vector<double> sorted = power;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                     sorted.end());
    const double median = sorted[sorted.size() / 2];
    if (peak <= 0.0 || peak < kStandsOut * median)
        return std::nullopt;
    // Highest at the slow end is the flank of something slower than two cycles: no frequency to name.
    if (peakAt == 0)
        return std::nullopt;
    return spectrum->hz(AmplitudeSpectrum::refinedBin(spectrum->power, first + peakAt, first, last));
}

} // namespace DominantFrequency
