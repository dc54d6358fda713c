#include "analysis/DominantFrequency.h"

#include "analysis/AmplitudeSpectrum.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace DominantFrequency {

using AmplitudeSpectrum::detrended;
using AmplitudeSpectrum::transform;

namespace {

constexpr std::size_t kFewestSamples = 16;
// A peak this many times the median power is an oscillation; white noise stays well below it.
constexpr double kStandsOut = 20.0;
// Degrees: a wobble smaller than this is no oscillation worth naming.
constexpr double kSmallestSwing = 1e-3;

// The power spectrum of the samples less their trend, Hann-windowed and zero-padded to bins, from
// bin first to bin last, added to power.
void addSpectrum(const std::vector<double>& level, std::size_t bins, std::size_t first,
                 std::vector<double>& power, std::vector<std::complex<double>>& spectrum) {
    const std::size_t m = level.size();
    spectrum.assign(bins, {});
    for (std::size_t i = 0; i < m; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                                 static_cast<double>(m - 1));
        spectrum[i] = level[i] * hann;
    }
    transform(spectrum);
    for (std::size_t k = 0; k < power.size(); ++k)
        power[k] += std::norm(spectrum[first + k]);
}

// The peak of the power spectrum from bin first on, refined between bins; none if it does not stand out
// of the spectrum (noise) or lies at the slow end of the range.
std::optional<double> peakOf(const std::vector<double>& power, std::size_t first, std::size_t bins,
                             double sampleHz) {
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

    // A Hann window's main lobe is close to a Gaussian: a parabola through the log powers finds its top.
    double offset = 0.0;
    if (peakAt + 1 < power.size() && power[peakAt - 1] > 0.0 && power[peakAt + 1] > 0.0) {
        const double below = std::log(power[peakAt - 1]);
        const double at = std::log(peak);
        const double above = std::log(power[peakAt + 1]);
        const double curvature = below - 2.0 * at + above;
        if (curvature < 0.0)
            offset = 0.5 * (below - above) / curvature;
    }
    return (static_cast<double>(first + peakAt) + offset) * sampleHz / static_cast<double>(bins);
}

// Bins enough that a peak is refined well between them: four times the samples, at least 1024, and at
// most 8192 unless the samples are more.
std::size_t binsFor(std::size_t samples) {
    return std::bit_ceil(
        std::clamp<std::size_t>(4 * samples, 1024, std::max<std::size_t>(kMinimumBins * 2, samples)));
}

} // namespace

std::optional<double> find(std::span<const float> samples, double sampleHz) {
    Pool pool(sampleHz);
    pool.add(samples);
    return pool.find();
}

void Pool::add(std::span<const float> samples) {
    if (samples.size() >= kFewestSamples)
        m_stretches.push_back(samples);
}

// The Hann-windowed spectra of the stretches less their straight-line trends, added up. Stretches that
// barely move add nothing.
std::optional<double> Pool::find() const {
    std::vector<std::vector<double>> levels;
    std::vector<std::size_t> lengths;
    std::size_t longest = 0;
    for (const std::span<const float> stretch : m_stretches) {
        std::vector<double> level = detrended(stretch);
        const double swing = std::ranges::max(level, {}, [](double v) { return std::fabs(v); });
        if (std::fabs(swing) < kSmallestSwing)
            continue;
        longest = std::max(longest, level.size());
        lengths.push_back(level.size());
        levels.push_back(std::move(level));
    }
    if (levels.empty())
        return std::nullopt;
    const std::size_t bins = binsFor(longest);
    // Below two cycles over a typical stretch lies the window's own main lobe around the removed trend.
    std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2),
                     lengths.end());
    const std::size_t m = lengths[lengths.size() / 2];
    const std::size_t first = std::max<std::size_t>(1, (2 * bins + m - 1) / m);
    const std::size_t last = bins / 2;
    if (first + 2 > last)
        return std::nullopt;
    std::vector<double> power(last - first + 1, 0.0);
    std::vector<std::complex<double>> spectrum;
    for (const std::vector<double>& level : levels)
        addSpectrum(level, bins, first, power, spectrum);
    return peakOf(power, first, bins, m_sampleHz);
}

} // namespace DominantFrequency
