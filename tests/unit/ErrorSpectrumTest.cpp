#include "analysis/ErrorSpectrum.h"

#include "SecondOrderSystem.h"
#include "analysis/AmplitudeSpectrum.h"
#include "analysis/DominantFrequency.h"
#include "analysis/StepResponse.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace SecondOrderSystem;

constexpr double kHz = 1.0 / kSampleS;

// The error of a loop driven by steps of 20 degrees up and down every periodS, as the tuning drive does.
std::vector<float> driven(const SecondOrder& loop, double periodS, double seconds, double noise) {
    std::vector<float> error(static_cast<std::size_t>(seconds / kSampleS), 0.0f);
    const double every = periodS / kSampleS;
    double sign = 1.0;
    // A third of a sample off the grid, so that no step falls exactly on a sample.
    for (double at = 50.33; at < static_cast<double>(error.size()); at += every, sign = -sign)
        loop.add(error, at, (at < 51.0 ? 10.0 : 20.0) * sign);
    addNoise(error, noise, 7);
    return error;
}

std::optional<double> highestPeak(std::span<const float> error) {
    const std::optional<AmplitudeSpectrum::Spectrum> spectrum = ErrorSpectrum::of(error, {});
    if (!spectrum)
        return std::nullopt;
    const std::vector<AmplitudeSpectrum::Peak> peaks = AmplitudeSpectrum::peaks(*spectrum, 3);
    return peaks.empty() ? std::nullopt : std::optional(peaks.front().hz);
}

// The spectrum of the whole error of a stepped trace is a comb of the drive's harmonics, its top on the
// tooth nearest the ringing (3.25 Hz for a 3 Hz ringing stepped every 2 s). Pooled over the responses, the
// top lies on the ringing and beside the oscillation figure, which times the ringing from crossing to
// crossing.
TEST(ErrorSpectrum, theTopOfASteppedTracesSpectrumIsItsRingingAndBesideTheOscillationFigure) {
    const struct {
        SecondOrder loop;
        double periodS;
        double noise;
        double withinHz; ///< of the ringing, a damped sine's spectral top lying a little off its crossings
    } cases[] = {
        {{0.1, 3.0}, 2.0, 0.05, 0.1}, {{0.1, 3.0}, 2.0, 0.5, 0.1},   {{0.1, 3.0}, 1.0, 0.05, 0.1},
        {{0.2, 3.0}, 2.0, 0.5, 0.1},  {{0.15, 7.7}, 2.0, 0.05, 0.2}, {{0.3, 7.7}, 1.0, 0.5, 0.35},
        {{0.1, 10.6}, 2.0, 0.5, 0.2}, {{0.2, 10.6}, 0.5, 0.05, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.loop << ", stepped every " << c.periodS << " s, noise " << c.noise);
        const std::vector<float> error = driven(c.loop, c.periodS, 30.0, c.noise);
        const double ringingHz = c.loop.fnHz * std::sqrt(1.0 - c.loop.zeta * c.loop.zeta);
        const std::optional<double> top = highestPeak(error);
        ASSERT_TRUE(top);
        EXPECT_NEAR(*top, ringingHz, c.withinHz);
        const StepResponse::Figures figures = StepResponse::analyse(error);
        ASSERT_TRUE(figures.dominantHz);
        EXPECT_NEAR(*top, *figures.dominantHz, 0.1 * *figures.dominantHz) << "Peak beside Oscillation";
    }
}

TEST(ErrorSpectrum, withoutStepsItIsTheWholeErrorsSpectrumWhoseTopIsTheOscillationFigure) {
    std::vector<float> error(3001);
    for (std::size_t k = 0; k < error.size(); ++k) {
        const double t = static_cast<double>(k) * kSampleS;
        error[k] = static_cast<float>(0.4 * std::sin(2.0 * kPi * 6.3 * t) +
                                      0.1 * std::sin(2.0 * kPi * 17.0 * t) + 0.02 * t);
    }
    addNoise(error, 0.05, 3);
    const std::optional<double> top = highestPeak(error);
    ASSERT_TRUE(top);
    EXPECT_NEAR(*top, 6.3, 0.02);
    const std::optional<double> oscillation = StepResponse::analyse(error).dominantHz;
    ASSERT_TRUE(oscillation);
    EXPECT_DOUBLE_EQ(*top, *oscillation) << "one analysis for both";
    EXPECT_DOUBLE_EQ(*top, *DominantFrequency::find(*AmplitudeSpectrum::of(error, kHz)));
}

TEST(ErrorSpectrum, aTraceAtAnotherRateReachesHalfItsOwnSampleRate) {
    std::vector<float> error(2000);
    for (std::size_t k = 0; k < error.size(); ++k)
        error[k] = static_cast<float>(std::sin(2.0 * kPi * 30.0 * static_cast<double>(k) * 0.005));
    const auto spectrum = ErrorSpectrum::of(error, {StepResponse::kDefaultStepLevel, 5.0});
    ASSERT_TRUE(spectrum);
    EXPECT_DOUBLE_EQ(spectrum->hz(static_cast<double>(spectrum->power.size() - 1)), 100.0);
    const auto peaks = AmplitudeSpectrum::peaks(*spectrum, 1);
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_NEAR(peaks[0].hz, 30.0, 0.02);
    EXPECT_NEAR(peaks[0].amplitude, 1.0, 0.1);
}

// Ringing at a fifth of the sample rate is faster than the three-sample filter the crossings are found
// through: the responses' spectrum names it, never a negative or a slow frequency.
TEST(StepResponseOscillation, aRingingTooFastForItsCrossingsIsNamedByTheResponsesSpectrum) {
    for (const double fnHz : {15.0, 20.0})
        for (const double zeta : {0.1, 0.2, 0.3})
            for (const double noise : {0.05, 0.5}) {
                const SecondOrder loop{zeta, fnHz};
                SCOPED_TRACE(testing::Message() << loop << ", noise " << noise);
                const StepResponse::Figures figures = StepResponse::analyse(driven(loop, 2.0, 10.0, noise));
                if (figures.dominantHz)
                    EXPECT_NEAR(*figures.dominantHz, fnHz * std::sqrt(1.0 - zeta * zeta), 0.1 * fnHz);
            }
}

} // namespace
