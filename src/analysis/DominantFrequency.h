#pragma once

#include "analysis/AmplitudeSpectrum.h"

#include <optional>
#include <span>
#include <vector>

/// The frequency of the strongest oscillation in evenly spaced samples, for the step figures.
namespace DominantFrequency {

/// Spectral bins are at most sampleHz / kMinimumBins apart for a stretch of 1024 samples or more: the
/// samples are zero-padded to four times their number.
inline constexpr int kMinimumBins = 4096;

/// The spectral peak from two cycles over the samples to half the sample rate; empty if none stands out.
std::optional<double> find(std::span<const float> samples, double sampleHz);

/// Stretches of samples whose spectra are added up, so that an oscillation they share stands out of
/// noise that none of them alone would rise above.
class Pool {
public:
    explicit Pool(double sampleHz) : m_sampleHz(sampleHz) {}
    /// One more stretch; one too short to show a frequency is left out.
    void add(std::span<const float> samples);
    /// The peak of the added spectra, from two cycles over a typical stretch to half the sample rate.
    std::optional<double> find() const;

private:
    double m_sampleHz;
    std::vector<std::span<const float>> m_stretches;
};

} // namespace DominantFrequency
