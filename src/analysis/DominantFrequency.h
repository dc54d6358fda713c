#pragma once

#include "analysis/AmplitudeSpectrum.h"

#include <optional>
#include <span>
#include <vector>

/// The frequency of the strongest oscillation in evenly spaced samples, for the step figures: the top of
/// their amplitude spectrum, where it stands out of the rest.
namespace DominantFrequency {

/// The spectral peak from two cycles over the samples to half the sample rate; empty if none stands out.
std::optional<double> find(std::span<const float> samples, double sampleHz);
/// The same of a spectrum already made.
std::optional<double> find(const AmplitudeSpectrum::Spectrum& spectrum);

/// Stretches of samples whose spectra are pooled, so that an oscillation they share stands out of
/// noise that none of them alone would rise above.
class Pool {
public:
    explicit Pool(double sampleHz) : m_sampleHz(sampleHz) {}
    /// One more stretch; one too short to show a frequency, or one that barely moves, is left out.
    void add(std::span<const float> samples);
    /// The peak of the pooled spectra, from two cycles over a typical stretch to half the sample rate.
    std::optional<double> find() const;

private:
    double m_sampleHz;
    std::vector<AmplitudeSpectrum::Stretch> m_stretches;
};

} // namespace DominantFrequency
