#include "analysis/StepResponse.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace {

using StepResponse::Figures;

constexpr double kPi = std::numbers::pi;
constexpr double kSampleS = 0.01;

// The unit step response of a second-order system.
struct SecondOrder {
    double zeta;
    double fnHz;

    double omega() const { return 2.0 * kPi * fnHz; }
    double y(double t) const {
        if (t <= 0.0)
            return 0.0;
        const double w = omega();
        if (zeta < 1.0) {
            const double root = std::sqrt(1.0 - zeta * zeta);
            const double wd = w * root;
            return 1.0 - std::exp(-zeta * w * t) * (std::cos(wd * t) + zeta / root * std::sin(wd * t));
        }
        if (zeta == 1.0)
            return 1.0 - std::exp(-w * t) * (1.0 + w * t);
        const double root = std::sqrt(zeta * zeta - 1.0);
        const double s1 = -w * (zeta - root);
        const double s2 = -w * (zeta + root);
        return 1.0 - (s2 * std::exp(s1 * t) - s1 * std::exp(s2 * t)) / (s2 - s1);
    }
    double overshootPercent() const {
        return zeta < 1.0 ? 100.0 * std::exp(-zeta * kPi / std::sqrt(1.0 - zeta * zeta)) : 0.0;
    }
    double peakS() const { return kPi / (omega() * std::sqrt(1.0 - zeta * zeta)); }

    // Fine-step references, in seconds after the step.
    double firstReaching(double level) const {
        double lo = 0.0;
        double hi = 0.0;
        while (y(hi) < level) {
            lo = hi;
            hi += 1e-4;
        }
        for (int i = 0; i < 60; ++i) {
            const double mid = (lo + hi) / 2;
            (y(mid) < level ? lo : hi) = mid;
        }
        return hi;
    }
    double settlingS(double until) const {
        double last = 0.0;
        for (double t = 0.0; t < until; t += 1e-5)
            if (std::fabs(1.0 - y(t)) > 0.05)
                last = t;
        return last;
    }

    // The axis error of a trace whose step of amplitude a comes at sample step.
    std::vector<float> trace(int samples, int step, double a) const {
        std::vector<float> error(static_cast<std::size_t>(samples), 0.0f);
        for (int k = step; k < samples; ++k)
            error[static_cast<std::size_t>(k)] = static_cast<float>(a * (1.0 - y((k - step) * kSampleS)));
        return error;
    }
};

std::ostream& operator<<(std::ostream& os, const SecondOrder& s) {
    return os << "zeta " << s.zeta << ", " << s.fnHz << " Hz";
}

class SecondOrderStep : public ::testing::TestWithParam<SecondOrder> {};

// Sampling every 10 ms bounds what can be measured: the crossings of 0.1 and 0.9 are interpolated
// between samples, so the rise time is within 2 ms; the highest sample can miss the true peak by at most
// the response's fall within half a sample of its peak; the last sample outside the 5 % band lies less
// than one sample before the true settling time.
TEST_P(SecondOrderStep, figuresMatchTheAnalyticResponseWithinTheSampling) {
    const SecondOrder system = GetParam();
    constexpr int kStep = 100;
    const Figures f = StepResponse::analyse(system.trace(1001, kStep, 2.0));

    ASSERT_TRUE(f.step);
    EXPECT_EQ(f.step->index, kStep);
    EXPECT_NEAR(f.step->amplitude, 2.0, 1e-6);

    const double rise = (system.firstReaching(0.9) - system.firstReaching(0.1)) * 1000.0;
    ASSERT_TRUE(f.riseMs);
    EXPECT_NEAR(*f.riseMs, rise, 2.0);

    ASSERT_TRUE(f.overshootPercent);
    const double overshoot = system.overshootPercent();
    const double sampledPeakLoss =
        system.zeta < 1.0 ? 100.0 * (system.y(system.peakS()) - system.y(system.peakS() + kSampleS / 2))
                          : 0.0;
    EXPECT_LE(*f.overshootPercent, overshoot + 1e-4);
    EXPECT_GE(*f.overshootPercent, overshoot - sampledPeakLoss - 1e-4);

    const double settling = system.settlingS(9.0) * 1000.0;
    ASSERT_TRUE(f.settlingMs);
    EXPECT_LE(*f.settlingMs, settling);
    EXPECT_GT(*f.settlingMs, settling - 10.0);

    EXPECT_NEAR(f.peakError, 2.0, 1e-6);
    if (system.zeta >= 1.0)
        EXPECT_FALSE(f.dominantHz) << "a creeping tail does not oscillate";
}

INSTANTIATE_TEST_SUITE_P(DampingAndFrequency, SecondOrderStep,
                         ::testing::Values(SecondOrder{0.2, 2.0}, SecondOrder{0.3, 5.0},
                                           SecondOrder{0.4, 1.5}, SecondOrder{0.6, 1.0},
                                           SecondOrder{0.7, 3.0}, SecondOrder{1.0, 2.0},
                                           SecondOrder{1.5, 1.0}));

TEST(StepResponse, aStepDownMeasuresAsTheSameStepUp) {
    const SecondOrder system{0.4, 1.5};
    const Figures up = StepResponse::analyse(system.trace(1001, 100, 3.0));
    const Figures down = StepResponse::analyse(system.trace(1001, 100, -3.0));
    ASSERT_TRUE(down.step);
    EXPECT_NEAR(down.step->amplitude, -3.0, 1e-6);
    EXPECT_EQ(down.step->index, 100);
    ASSERT_TRUE(up.riseMs && down.riseMs && down.overshootPercent && down.settlingMs);
    EXPECT_NEAR(*down.riseMs, *up.riseMs, 1e-3);
    EXPECT_NEAR(*down.overshootPercent, *up.overshootPercent, 1e-3);
    EXPECT_GT(*down.overshootPercent, 20.0);
    EXPECT_EQ(*down.settlingMs, *up.settlingMs);
    EXPECT_NEAR(down.rmsError, up.rmsError, 1e-6);
    EXPECT_NEAR(down.peakError, 3.0, 1e-6);
}

TEST(StepResponse, aFlatTraceHasNoStepAndNoOscillation) {
    const std::vector<float> error(1001, 0.25f);
    const Figures f = StepResponse::analyse(error);
    EXPECT_FALSE(f.step);
    EXPECT_FALSE(f.riseMs);
    EXPECT_FALSE(f.overshootPercent);
    EXPECT_FALSE(f.settlingMs);
    EXPECT_FALSE(f.dominantHz);
    EXPECT_NEAR(f.rmsError, 0.25, 1e-6);
    EXPECT_NEAR(f.peakError, 0.25, 1e-6);
}

TEST(StepResponse, noiseAloneIsNoStepEvenWhereItJumpsPastTheStepLevel) {
    std::mt19937 random(21);
    std::normal_distribution<float> noise(0.0f, 0.3f);
    std::vector<float> error(6001);
    for (float& v : error)
        v = noise(random);
    float largestJump = 0.0f;
    for (std::size_t k = 1; k < error.size(); ++k)
        largestJump = std::max(largestJump, std::fabs(error[k] - error[k - 1]));
    ASSERT_GT(largestJump, StepResponse::kDefaultStepLevel);

    const Figures f = StepResponse::analyse(error);
    EXPECT_FALSE(f.step);
    EXPECT_FALSE(f.riseMs);
    EXPECT_FALSE(f.settlingMs);
    EXPECT_NEAR(f.rmsError, 0.3, 0.015);
    EXPECT_FALSE(f.dominantHz) << "nothing stands out of white noise";
}

TEST(StepResponse, aStepNearTheEndGivesItsSizeButNoFiguresTheTraceCutsShort) {
    const SecondOrder system{0.5, 1.0};
    const Figures f = StepResponse::analyse(system.trace(1001, 997, 2.0));
    ASSERT_TRUE(f.step);
    EXPECT_EQ(f.step->index, 997);
    EXPECT_FALSE(f.riseMs);
    EXPECT_FALSE(f.overshootPercent);
    EXPECT_FALSE(f.settlingMs);
    EXPECT_FALSE(f.dominantHz);
}

TEST(StepResponse, anOvershootThatHasComeBackIsMeasuredBeforeTheResponseSettles) {
    const SecondOrder system{0.2, 2.0};
    const Figures f = StepResponse::analyse(system.trace(1001, 900, 2.0));
    ASSERT_TRUE(f.riseMs);
    EXPECT_FALSE(f.settlingMs);
    ASSERT_TRUE(f.overshootPercent);
    EXPECT_NEAR(*f.overshootPercent, system.overshootPercent(), 1.0);
}

// A trace that ends soon after an overdamped response entered the 5 % band: settled, yet its highest
// sample is still short of the final value, which reads as no overshoot rather than a negative one.
TEST(StepResponse, anOverdampedStepThatEndsShortOfItsFinalValueHasNoOvershoot) {
    for (const double zeta : {1.0, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(testing::Message() << "damping " << zeta);
        const SecondOrder system{zeta, 1.0};
        constexpr int kStep = 100;
        const int end = kStep + static_cast<int>(std::ceil(system.firstReaching(0.97) / kSampleS));
        ASSERT_LT(system.y((end - kStep) * kSampleS), 0.99) << "the trace ends short of the final value";
        const Figures f = StepResponse::analyse(system.trace(end + 1, kStep, 2.0));
        ASSERT_TRUE(f.settlingMs) << "the response is inside the band when the trace ends";
        ASSERT_TRUE(f.overshootPercent);
        EXPECT_EQ(*f.overshootPercent, 0.0);
    }
}

TEST(StepResponse, theNextStepEndsTheFirstStepsResponse) {
    const SecondOrder system{0.6, 1.5};
    std::vector<float> error = system.trace(1001, 100, 2.0);
    const std::vector<float> reversed = system.trace(1001, 400, -4.0);
    for (std::size_t k = 400; k < error.size(); ++k)
        error[k] += reversed[k];

    const Figures both = StepResponse::analyse(error);
    const Figures first = StepResponse::analyse(std::span<const float>(error).first(400));
    ASSERT_TRUE(both.step && both.riseMs && both.overshootPercent && both.settlingMs);
    EXPECT_EQ(both.step->index, 100);
    EXPECT_EQ(*both.riseMs, *first.riseMs);
    EXPECT_EQ(*both.overshootPercent, *first.overshootPercent);
    EXPECT_EQ(*both.settlingMs, *first.settlingMs);
}

TEST(StepResponse, aTraceThatOpensInTheRecoveryFromAnEarlierStepFindsTheNextStep) {
    const SecondOrder fast{0.7, 10.0};
    std::vector<float> error = fast.trace(1001, 300, 5.0);
    for (int k = 0; k < 300; ++k)
        error[static_cast<std::size_t>(k)] = static_cast<float>(5.0 * (1.0 - fast.y((k + 2) * kSampleS)));
    ASSERT_GT(error[0] - error[1], StepResponse::kDefaultStepLevel) << "the recovery jumps too";
    const Figures f = StepResponse::analyse(error);
    ASSERT_TRUE(f.step);
    EXPECT_EQ(f.step->index, 300);
}

TEST(StepResponse, aStepThatTheSamplingSplitsCountsWhole) {
    const SecondOrder system{0.6, 1.0};
    const Figures whole = StepResponse::analyse(system.trace(1001, 101, 2.0));
    std::vector<float> error = system.trace(1001, 101, 2.0);
    error[100] = 1.2f;
    const Figures split = StepResponse::analyse(error);
    ASSERT_TRUE(split.step && split.riseMs && split.overshootPercent && split.settlingMs);
    EXPECT_EQ(split.step->index, 101);
    EXPECT_NEAR(split.step->amplitude, 2.0, 1e-6);
    EXPECT_EQ(*split.riseMs, *whole.riseMs);
    EXPECT_EQ(*split.overshootPercent, *whole.overshootPercent);
}

TEST(StepResponse, theTuningDrivesRiseFindsItsStepPastAnEarlierKnock) {
    std::vector<float> error = SecondOrder{0.5, 2.0}.trace(1001, 300, 3.0);
    for (int k = 50; k < 120; ++k)
        error[static_cast<std::size_t>(k)] = static_cast<float>(1.5 * std::exp(-(k - 50) / 5.0));

    const Figures unaided = StepResponse::analyse(error);
    ASSERT_TRUE(unaided.step);
    EXPECT_EQ(unaided.step->index, 50);

    const Figures f = StepResponse::analyse(error, {StepResponse::kDefaultStepLevel, 299});
    ASSERT_TRUE(f.step);
    EXPECT_EQ(f.step->index, 300);
    EXPECT_NEAR(f.step->amplitude, 3.0, 1e-6);
}

// A Hann-windowed spectrum zero-padded to 4096 bins or more, its peak refined between bins: a steady
// oscillation over 10 s is found within 0.01 Hz.
TEST(StepResponse, theDominantFrequencyOfASteadyOscillation) {
    for (const double hz : {0.8, 3.7, 12.5, 31.0, 47.3}) {
        std::vector<float> error(1001);
        for (std::size_t k = 0; k < error.size(); ++k)
            error[k] =
                static_cast<float>(0.4 * std::sin(2.0 * kPi * hz * static_cast<double>(k) * kSampleS + 0.3));
        const Figures f = StepResponse::analyse(error);
        EXPECT_FALSE(f.step) << hz;
        ASSERT_TRUE(f.dominantHz) << hz;
        EXPECT_NEAR(*f.dominantHz, hz, 0.01);
        // The samples fall within half a sample of the sine's crests.
        EXPECT_LE(f.peakError, 0.4 + 1e-6) << hz;
        EXPECT_GE(f.peakError, 0.4 * std::cos(kPi * hz * kSampleS)) << hz;
        EXPECT_NEAR(f.rmsError, 0.4 / std::sqrt(2.0), 0.01) << hz;
    }
}

TEST(StepResponse, theDominantFrequencyIsTheSettledPartsNotTheStepsOwn) {
    std::vector<float> error = SecondOrder{0.7, 1.5}.trace(1001, 100, 4.0);
    for (std::size_t k = 0; k < error.size(); ++k)
        error[k] += static_cast<float>(0.05 * std::sin(2.0 * kPi * 9.0 * static_cast<double>(k) * kSampleS));
    const Figures f = StepResponse::analyse(error);
    ASSERT_TRUE(f.settlingMs);
    ASSERT_TRUE(f.dominantHz);
    EXPECT_NEAR(*f.dominantHz, 9.0, 0.05);
}

} // namespace
