#pragma once

#include "analysis/AmplitudeSpectrum.h"

#include <optional>
#include <span>

/// The frequency of the strongest oscillation in evenly spaced samples, for the step figures.
namespace DominantFrequency {

/// Spectral bins are at most sampleHz / kMinimumBins apart: the samples are zero-padded to at least this.
inline constexpr int kMinimumBins = AmplitudeSpectrum::kMinimumBins;

/// The spectral peak from two cycles over the samples to half the sample rate; empty if none stands out.
std::optional<double> find(std::span<const float> samples, double sampleHz);

} // namespace DominantFrequency
