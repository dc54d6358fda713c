/*
 * Feeds synthetic signals of known frequency and size through AmplitudeSpectrum::of and
 * AmplitudeSpectrum::peaks, and compares what comes back with the numbers the signals were built
 * from. For a decaying swing, the first peak must also agree with DominantFrequency::find on the
 * same samples, so two separate calculations check each other. The last test leaves signals aside
 * and checks how SpectrumScale turns amplitudes into fractions of an axis and peaks into text.
 */
#include "analysis/AmplitudeSpectrum.h"

#include "QStringPrinter.h"
#include "analysis/DominantFrequency.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

// Samples per second of the generated signals: sample k lies at k / 100 s, and spectra end at 50
// Hz.
constexpr double kHz = 100.0;

// The error of an axis ringing after a step: a decaying swing at hz, on a little drift.
std::vector<float> ringing(double hz, std::size_t samples, double decayPerSecond) {
    std::vector<float> out(samples);
    for (std::size_t k = 0; k < samples; ++k) {
        const double t = static_cast<double>(k) / kHz;
        out[k] = static_cast<float>(
            2.0 * std::exp(-decayPerSecond * t) * std::cos(2 * std::numbers::pi * hz * t) + 0.01 * t);
    }
    return out;
}

TEST(AmplitudeSpectrum, theHighestPeakOfARingingLiesAtItsFrequencyAsTheOscillationFigureSays) {
    const struct {
        double hz;
        std::size_t samples;
        double decay;
    } cases[] = {{3.0, 401, 0.5}, {3.0, 6001, 0.1}, {2.9, 1001, 0.3}, {11.5, 3001, 0.2}};
    for (const auto& c : cases) {
        const std::vector<float> error = ringing(c.hz, c.samples, c.decay);
        const auto spectrum = AmplitudeSpectrum::of(error, kHz);
        ASSERT_TRUE(spectrum);
        // The index of the last power entry, not the entry count, has to map to 50 Hz.
        EXPECT_DOUBLE_EQ(spectrum->hz(static_cast<double>(spectrum->power.size() - 1)), kHz / 2)
            << "up to half the sample rate";
        const auto peaks = AmplitudeSpectrum::peaks(*spectrum, 3);
        ASSERT_FALSE(peaks.empty());
        EXPECT_NEAR(peaks.front().hz, c.hz, 0.1) << c.hz << " Hz over " << c.samples;
        const std::optional<double> oscillation = DominantFrequency::find(error, kHz);
        ASSERT_TRUE(oscillation);
        // The oscillation pools the spectra of every step's ringing, padded to its own length.
        EXPECT_NEAR(peaks.front().hz, *oscillation, 0.01) << "the spectrum's peak is the oscillation figure";
    }
}

// 1000 samples hold exactly 50 cycles of the 5 Hz sine. Of the two constant signals, 15 samples
// give no spectrum at all, while 400 give one without peaks, so callers have two different empty
// results to handle.
TEST(AmplitudeSpectrum, aSteadySineShowsItsAmplitudeAndNoiseFreeSilenceShowsNoPeak) {
    std::vector<float> sine(1000);
    for (std::size_t k = 0; k < sine.size(); ++k)
        sine[k] =
            static_cast<float>(1.5 * std::sin(2 * std::numbers::pi * 5.0 * static_cast<double>(k) / kHz));
    const auto peaks = AmplitudeSpectrum::peaks(*AmplitudeSpectrum::of(sine, kHz), 3);
    ASSERT_EQ(peaks.size(), 1u) << "side lobes stay below a tenth";
    EXPECT_NEAR(peaks[0].hz, 5.0, 0.02);
    EXPECT_NEAR(peaks[0].amplitude, 1.5, 0.15);

    EXPECT_FALSE(AmplitudeSpectrum::of(std::vector<float>(15, 1.0f), kHz)) << "too few samples";
    const auto flat = AmplitudeSpectrum::of(std::vector<float>(400, 1.0f), kHz);
    ASSERT_TRUE(flat);
    EXPECT_TRUE(AmplitudeSpectrum::peaks(*flat, 3).empty());
}

TEST(AmplitudeSpectrum, peaksAreMarkedLargestFirstAndNoneBesideALargerOne) {
    std::vector<float> mixed(1001);
    // At 0.45 the 5.6 Hz part is nearly as large as the one at 12 Hz, so it is dropped for its
    // nearness to 5 Hz, not for its size.
    for (std::size_t k = 0; k < mixed.size(); ++k) {
        const double t = static_cast<double>(k) / kHz;
        mixed[k] = static_cast<float>(1.0 * std::sin(2 * std::numbers::pi * 5.0 * t) +
                                      0.45 * std::sin(2 * std::numbers::pi * 5.6 * t) +
                                      0.5 * std::sin(2 * std::numbers::pi * 12.0 * t));
    }
    const auto peaks = AmplitudeSpectrum::peaks(*AmplitudeSpectrum::of(mixed, kHz), 3);
    ASSERT_EQ(peaks.size(), 2u) << "5.6 Hz stands within a hertz of 5 Hz";
    EXPECT_NEAR(peaks[0].hz, 5.0, 0.1);
    EXPECT_NEAR(peaks[1].hz, 12.0, 0.1);
}

TEST(SpectrumScale, linearAndLogarithmicAmplitudesLieBetweenTheEdges) {
    const SpectrumScale::Scale linear{2.0, 0.0, false};
    // The logarithmic scale spans three decades, 0.002 to 2.0, so 0.02 is one decade up and lies
    // at 1/3. Zero, which has no logarithm, and 0.0001 below the edge both give 0.
    const SpectrumScale::Scale log{2.0, 0.002, true};
    const struct {
        const SpectrumScale::Scale* scale;
        double amplitude;
        double fraction;
    } cases[] = {{&linear, 0.0, 0.0},   {&linear, 1.0, 0.5}, {&linear, 5.0, 1.0}, {&log, 2.0, 1.0},
                 {&log, 0.02, 1.0 / 3}, {&log, 0.0, 0.0},    {&log, 0.0001, 0.0}, {&log, 0.2, 2.0 / 3}};
    for (const auto& c : cases) {
        EXPECT_NEAR(SpectrumScale::fraction(c.amplitude, *c.scale), c.fraction, 1e-12)
            << c.amplitude << (c.scale->log ? " log" : " linear");
        // The way back is checked only strictly between the edges, since clamping loses the
        // amplitude: 5.0 on the linear scale gives 1.0, the same as 2.0 would.
        if (c.fraction > 0 && c.fraction < 1)
            EXPECT_NEAR(SpectrumScale::amplitudeAt(c.fraction, *c.scale), c.amplitude, 1e-12);
    }
    EXPECT_EQ(SpectrumScale::peakText(AmplitudeSpectrum::Peak{2.904, 1}), QStringLiteral("Peak 2.90 Hz"));
    EXPECT_EQ(SpectrumScale::peakText(std::nullopt), QStringLiteral("Peak none"));
}

} // namespace
