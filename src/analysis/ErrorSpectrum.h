#pragma once

#include "analysis/AmplitudeSpectrum.h"
#include "analysis/StepFinder.h"
#include "analysis/StepResponse.h"

#include <optional>
#include <span>
#include <vector>

/// The amplitude spectrum of a trace's axis error as the tuning window shows it. Where the error holds
/// steps, each step's response, from its jump to the next step and less the level it returns to, is a
/// stretch of its own and their spectra are pooled: the spectrum of the whole error would show the
/// drive's steps as a comb of their own harmonics, its top on whichever tooth lay nearest the ringing.
/// Without steps, the whole error, as the oscillation figure reads it.
namespace ErrorSpectrum {

std::optional<AmplitudeSpectrum::Spectrum> of(std::span<const float> error,
                                              const StepResponse::Search& search);
/// The responses to the steps found, pooled.
std::optional<AmplitudeSpectrum::Spectrum>
ofResponses(std::span<const float> error, const std::vector<StepFinder::Found>& found, double sampleHz);

} // namespace ErrorSpectrum
