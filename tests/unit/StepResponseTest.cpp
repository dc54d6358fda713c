#include "analysis/StepResponse.h"

#include "SecondOrderSystem.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace {

using StepResponse::Figures;
using namespace SecondOrderSystem;

class SecondOrderStep : public ::testing::TestWithParam<SecondOrder> {};

// Sampling every 10 ms bounds what can be measured: the crossings of 0.1 and 0.9 are interpolated
// between samples, the peak is the top of a parabola through the samples around it, and the settling
// time is interpolated to where the error enters the band.
TEST_P(SecondOrderStep, figuresMatchTheAnalyticResponseWithinTheSampling) {
    const SecondOrder system = GetParam();
    constexpr int kStep = 100;
    const Figures f = StepResponse::analyse(system.trace(1001, kStep, 2.0));

    ASSERT_TRUE(f.step);
    ASSERT_EQ(f.steps.size(), 1u);
    EXPECT_EQ(f.step->index, kStep);
    EXPECT_NEAR(f.step->amplitude, 2.0, 0.05);

    const double rise = (system.firstReaching(0.9) - system.firstReaching(0.1)) * 1000.0;
    ASSERT_TRUE(f.riseMs);
    EXPECT_NEAR(*f.riseMs, rise, std::max(3.0, 0.02 * rise));

    ASSERT_TRUE(f.overshootPercent);
    EXPECT_NEAR(*f.overshootPercent, system.overshootPercent(), 0.8);

    const double settling = system.settlingS(9.0) * 1000.0;
    ASSERT_TRUE(f.settlingMs);
    EXPECT_NEAR(*f.settlingMs, settling, 10.0);

    EXPECT_NEAR(f.peakError, 2.0, 1e-6);
    if (system.zeta >= 0.7)
        EXPECT_FALSE(f.dominantHz) << "a response that hardly swings back does not oscillate";
}

INSTANTIATE_TEST_SUITE_P(DampingAndFrequency, SecondOrderStep,
                         ::testing::Values(SecondOrder{0.2, 2.0}, SecondOrder{0.3, 5.0},
                                           SecondOrder{0.4, 1.5}, SecondOrder{0.6, 1.0},
                                           SecondOrder{0.7, 3.0}, SecondOrder{1.0, 2.0},
                                           SecondOrder{1.5, 1.0}));

// With noise of 2 % of the step, and the step anywhere within a sample, the figures stay within the
// tuner's reading of them; settling is compared with the analytic time into the band the figure names.
// None of these responses swings back to just the edge of the band, where noise alone decides whether
// that swing is outside it.
TEST(StepResponse, underNoiseAndAtAnyPhaseWithinASampleTheFiguresStayClose) {
    const SecondOrder systems[] = {{0.2, 2.0}, {0.3, 2.0}, {0.3, 5.0}, {0.4, 1.5},
                                   {0.6, 1.0}, {0.8, 3.0}, {1.0, 2.0}, {1.5, 1.0}};
    unsigned seed = 1;
    for (const SecondOrder& system : systems) {
        const double rise = (system.firstReaching(0.9) - system.firstReaching(0.1)) * 1000.0;
        for (const double phase : {0.0, 0.25, 0.5, 0.75}) {
            std::vector<float> error(1001, 0.0f);
            system.add(error, 100.0 - phase, 2.0);
            addNoise(error, 0.02 * 2.0, seed++);
            const Figures f = StepResponse::analyse(error);
            SCOPED_TRACE(::testing::Message() << system << ", phase " << phase);
            ASSERT_EQ(f.steps.size(), 1u);
            ASSERT_TRUE(f.riseMs && f.overshootPercent && f.settlingMs);
            EXPECT_NEAR(*f.overshootPercent, system.overshootPercent(), 3.0);
            EXPECT_NEAR(*f.riseMs, rise, 0.15 * rise);
            const double band = f.steps[0].bandDeg / std::fabs(f.steps[0].step.amplitude);
            EXPECT_GE(band, 0.05);
            const double settling = system.settlingS(9.0, band) * 1000.0;
            EXPECT_NEAR(*f.settlingMs, settling, 0.25 * settling);
        }
    }
}

// The size of a step is that of the level the error jumped to, wherever within a sample the step came:
// a response that has moved on by the first sample does not make its step smaller.
TEST(StepResponse, theOvershootDoesNotDependOnWhereTheStepFellWithinASample) {
    const SecondOrder fast{0.2, 10.0};
    for (const double phase : {0.0, 0.25, 0.5, 0.75, 0.9}) {
        std::vector<float> error(1001, 0.0f);
        fast.add(error, 100.0 - phase, 5.0);
        const Figures f = StepResponse::analyse(error);
        ASSERT_TRUE(f.overshootPercent) << phase;
        EXPECT_NEAR(*f.overshootPercent, fast.overshootPercent(), 1.0) << phase;
        EXPECT_NEAR(f.step->amplitude, 5.0, 0.05) << phase;
    }
}

TEST(StepResponse, aStepDownMeasuresAsTheSameStepUp) {
    const SecondOrder system{0.4, 1.5};
    const Figures up = StepResponse::analyse(system.trace(1001, 100, 3.0));
    const Figures down = StepResponse::analyse(system.trace(1001, 100, -3.0));
    ASSERT_TRUE(down.step);
    EXPECT_NEAR(down.step->amplitude, -3.0, 0.05);
    EXPECT_EQ(down.step->index, 100);
    ASSERT_TRUE(up.riseMs && down.riseMs && down.overshootPercent && down.settlingMs);
    EXPECT_NEAR(*down.riseMs, *up.riseMs, 1e-3);
    EXPECT_NEAR(*down.overshootPercent, *up.overshootPercent, 1e-3);
    EXPECT_GT(*down.overshootPercent, 20.0);
    EXPECT_NEAR(*down.settlingMs, *up.settlingMs, 1e-3);
    EXPECT_NEAR(down.rmsError, up.rmsError, 1e-6);
    EXPECT_NEAR(down.peakError, 3.0, 1e-6);
}

TEST(StepResponse, aFlatTraceHasNoStepAndNoOscillation) {
    // A constant offset counts fully in the RMS and peak errors, yet is not an oscillation.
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
    std::vector<float> error(6001, 0.0f);
    addNoise(error, 0.3, 21);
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

// Changes of the error that are no step: each trace is flat but for what it names.
TEST(StepResponse, aGlitchARampADriftAndARippleAreNoStep) {
    struct Case {
        const char* name;
        std::vector<float> error;
    };
    std::vector<Case> cases;
    std::vector<float> glitch(401, 0.0f);
    glitch[100] = 5.0f;
    cases.push_back({"a one-sample glitch", glitch});
    std::vector<float> wide(401, 0.0f);
    wide[100] = wide[101] = 5.0f;
    cases.push_back({"a two-sample glitch", wide});
    std::vector<float> ramp(401, 0.0f);
    for (std::size_t k = 100; k < ramp.size(); ++k)
        ramp[k] = static_cast<float>(1.5 * std::min<double>(static_cast<double>(k - 99), 10.0));
    cases.push_back({"a ramp of ten 1.5 deg jumps", ramp});
    std::vector<float> drift(1001, 0.0f);
    for (std::size_t k = 0; k < drift.size(); ++k)
        drift[k] = static_cast<float>(0.02 * static_cast<double>(k));
    cases.push_back({"a drift to 20 deg", drift});
    std::vector<float> ripple(1001, 0.0f);
    for (std::size_t k = 0; k < ripple.size(); ++k)
        ripple[k] = static_cast<float>(std::sin(2.0 * kPi * 20.0 * static_cast<double>(k) * kSampleS));
    cases.push_back({"a 1 deg ripple at 20 Hz", ripple});
    for (Case& c : cases) {
        addNoise(c.error, 0.01, 5);
        EXPECT_TRUE(StepResponse::analyse(c.error).steps.empty()) << c.name;
    }
}

// The noise guard is the noise just before the jump: a ripple elsewhere in the trace hides no step.
TEST(StepResponse, aRippleElsewhereInTheTraceNeitherHidesTheStepNorMovesItsFigures) {
    const SecondOrder system{0.5, 2.0};
    std::vector<float> clean = system.trace(1001, 500, 5.0);
    std::vector<float> rippled = clean;
    for (std::size_t k = 0; k < 300; ++k)
        rippled[k] += static_cast<float>(std::sin(2.0 * kPi * 20.0 * static_cast<double>(k) * kSampleS));
    const Figures alone = StepResponse::analyse(clean);
    const Figures f = StepResponse::analyse(rippled);
    ASSERT_EQ(f.steps.size(), 1u);
    EXPECT_EQ(f.step->index, 500);
    ASSERT_TRUE(f.riseMs && f.overshootPercent && f.settlingMs);
    EXPECT_DOUBLE_EQ(*f.riseMs, *alone.riseMs);
    EXPECT_DOUBLE_EQ(*f.overshootPercent, *alone.overshootPercent);
    EXPECT_DOUBLE_EQ(*f.settlingMs, *alone.settlingMs);
}

// A trace that ends soon after an overdamped response entered the 5 % band: settled, yet its highest
// sample is still short of the final value, which reads as no overshoot rather than a negative one.
TEST(StepResponse, anOverdampedStepThatEndsShortOfItsFinalValueHasNoOvershoot) {
    for (const double zeta : {1.0, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(testing::Message() << "damping " << zeta);
        const SecondOrder system{zeta, 1.0};
        constexpr int kStep = 100;
        const int end = kStep + static_cast<int>(std::ceil(system.firstReaching(0.985) / kSampleS));
        ASSERT_LT(system.y((end - kStep) * kSampleS), 0.99) << "the trace ends short of the final value";
        const Figures f = StepResponse::analyse(system.trace(end + 1, kStep, 2.0));
        ASSERT_TRUE(f.settlingMs) << "the response is inside the band when the trace ends";
        ASSERT_TRUE(f.overshootPercent);
        EXPECT_EQ(*f.overshootPercent, 0.0);
    }
}

TEST(StepResponse, aSteadyOffsetBeforeTheStepIsTheLevelTheResponseIsReferencedTo) {
    const SecondOrder system{0.4, 1.5};
    const Figures plain = StepResponse::analyse(system.trace(1001, 100, 3.0));
    std::vector<float> offset = system.trace(1001, 100, 3.0);
    for (float& v : offset)
        v += 0.8f;
    const Figures f = StepResponse::analyse(offset);
    ASSERT_EQ(f.steps.size(), 1u);
    EXPECT_NEAR(f.steps[0].before, 0.8, 1e-6);
    EXPECT_NEAR(f.step->amplitude, plain.step->amplitude, 1e-4);
    ASSERT_TRUE(f.riseMs && f.overshootPercent && f.settlingMs);
    EXPECT_NEAR(*f.riseMs, *plain.riseMs, 0.01);
    EXPECT_NEAR(*f.overshootPercent, *plain.overshootPercent, 0.01);
    EXPECT_NEAR(*f.settlingMs, *plain.settlingMs, 0.01);
}

// A response that the trace's end cuts off has not settled, and has no overshoot before it turned back.
TEST(StepResponse, aResponseCutOffByTheTracesEndIsNotSettled) {
    struct Case {
        SecondOrder system;
        int step;
        bool overshootKnown;
    };
    for (const Case& c : {Case{{0.3, 2.0}, 385, false}, Case{{0.5, 1.0}, 397, false},
                          Case{{0.2, 2.0}, 300, true}, Case{{0.1, 0.5}, 100, true}}) {
        const Figures f = StepResponse::analyse(c.system.trace(401, c.step, 2.0));
        SCOPED_TRACE(::testing::Message() << c.system << " at " << c.step);
        ASSERT_TRUE(f.step);
        EXPECT_EQ(f.step->index, c.step);
        EXPECT_FALSE(f.settlingMs);
        EXPECT_EQ(f.overshootPercent.has_value(), c.overshootKnown);
        if (f.overshootPercent)
            EXPECT_NEAR(*f.overshootPercent, c.system.overshootPercent(), 1.0);
    }
}

// Lightly damped responses that are still ringing when the drive's next step comes, 2 s later.
TEST(StepResponse, aResponseStillRingingAtTheNextStepIsNotSettled) {
    for (const SecondOrder system : {SecondOrder{0.05, 2.0}, SecondOrder{0.08, 1.5}, SecondOrder{0.1, 1.2}}) {
        std::vector<float> error(1001, 0.0f);
        system.add(error, 100, 5.0);
        system.add(error, 300, -10.0);
        const Figures f = StepResponse::analyse(error);
        ASSERT_EQ(f.steps.size(), 2u) << system;
        EXPECT_FALSE(f.steps[0].settlingMs) << system;
        EXPECT_FALSE(f.steps[1].measured) << system << ": it starts from no steady level";
    }
}

// A later step ends the response before it; a step from an unsettled response is not measured.
TEST(StepResponse, aLaterSmallerStepEndsTheResponseBeforeIt) {
    const SecondOrder ringing{0.2, 1.0};
    std::vector<float> early(1001, 0.0f);
    ringing.add(early, 100, 5.0);
    ringing.add(early, 140, -3.0);
    const Figures f = StepResponse::analyse(early);
    ASSERT_EQ(f.steps.size(), 2u);
    EXPECT_EQ(f.steps[0].end, 139);
    EXPECT_FALSE(f.steps[1].measured);
    EXPECT_FALSE(f.overshootPercent) << "the first response never reached its peak";
    EXPECT_FALSE(f.settlingMs);

    const SecondOrder damped{0.6, 1.5};
    std::vector<float> settled = damped.trace(1001, 100, 2.0);
    damped.add(settled, 400, -1.2);
    const Figures both = StepResponse::analyse(settled);
    const Figures first = StepResponse::analyse(std::span<const float>(settled).first(400));
    ASSERT_EQ(both.steps.size(), 2u);
    EXPECT_TRUE(both.steps[1].measured);
    EXPECT_EQ(both.all.steps, 2);
    ASSERT_TRUE(both.steps[0].overshootPercent && first.overshootPercent);
    EXPECT_DOUBLE_EQ(*both.steps[0].overshootPercent, *first.overshootPercent);
    EXPECT_DOUBLE_EQ(*both.steps[0].riseMs, *first.riseMs);
    EXPECT_DOUBLE_EQ(*both.steps[0].settlingMs, *first.settlingMs);
}

TEST(StepResponse, aTraceThatOpensInTheRecoveryFromAnEarlierStepFindsTheNextStep) {
    const SecondOrder fast{0.7, 10.0};
    std::vector<float> error = fast.trace(1001, 300, 5.0);
    // Continues a 5 degree step that came two samples before the trace begins. The error falls
    // towards 0 in large jumps, so a jump's size alone does not make it a step.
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
    ASSERT_EQ(split.steps.size(), 1u);
    ASSERT_TRUE(split.riseMs && split.overshootPercent && split.settlingMs);
    EXPECT_EQ(split.step->index, 101);
    EXPECT_NEAR(split.step->amplitude, 2.0, 0.02);
    EXPECT_NEAR(*split.riseMs, *whole.riseMs, 3.0);
    EXPECT_NEAR(*split.overshootPercent, *whole.overshootPercent, 0.5);
}

// The tuning drive: a setpoint step every 2 s, up and down in turn, the first from rest at half size.
std::vector<float> driveTrace(int samples, const SecondOrder& up, const SecondOrder& down, double noise) {
    std::vector<float> error(static_cast<std::size_t>(samples), 0.0f);
    double setpoint = 0.0;
    int k = 0;
    for (int step = 100; step < samples; step += 200, ++k) {
        const double next = k % 2 == 0 ? 5.0 : -5.0;
        (next > setpoint ? up : down).add(error, step - 0.3, next - setpoint);
        setpoint = next;
    }
    addNoise(error, noise, 30);
    return error;
}

TEST(StepResponse, aDriveTraceOf30sHasItsFifteenStepsMeasuredAndTheirMedianShown) {
    const SecondOrder system{0.4, 1.5};
    const Figures f = StepResponse::analyse(driveTrace(3001, system, system, 0.2));
    ASSERT_EQ(f.steps.size(), 15u);
    EXPECT_NEAR(f.steps[0].step.amplitude, 5.0, 0.3) << "the first step starts from rest";
    EXPECT_NEAR(f.steps[1].step.amplitude, -10.0, 0.5);
    EXPECT_GE(f.all.steps, 14);
    ASSERT_TRUE(f.all.overshoot && f.all.rise && f.all.settling);
    EXPECT_NEAR(f.all.overshoot->median, system.overshootPercent(), 3.0);
    EXPECT_LE(f.all.overshoot->lowest, f.all.overshoot->median);
    EXPECT_GE(f.all.overshoot->highest, f.all.overshoot->median);
    EXPECT_GE(f.all.settling->count, 13);
    EXPECT_FALSE(f.up || f.down) << "up and down steps of one system do not differ";
    ASSERT_TRUE(f.dominantHz);
    EXPECT_NEAR(*f.dominantHz, 1.5 * std::sqrt(1.0 - 0.16), 0.05 * 1.5);
    ASSERT_GE(f.described, 0);
    EXPECT_TRUE(f.steps[static_cast<std::size_t>(f.described)].measured);
}

TEST(StepResponse, upAndDownStepsAreShownApartWhereTheyDifferByMoreThanTheirSpread) {
    const Figures f = StepResponse::analyse(driveTrace(3001, {0.3, 1.5}, {0.7, 1.5}, 0.05));
    ASSERT_TRUE(f.up && f.down);
    ASSERT_TRUE(f.up->overshoot && f.down->overshoot);
    const SecondOrder up{0.3, 1.5};
    const SecondOrder down{0.7, 1.5};
    EXPECT_NEAR(f.up->overshoot->median, up.overshootPercent(), 3.0);
    EXPECT_NEAR(f.down->overshoot->median, down.overshootPercent(), 3.0);
    EXPECT_EQ(f.up->steps + f.down->steps, f.all.steps);
}

// A ringing that goes on beyond 5 % of the step is not settled however wide noise makes the band, and
// its frequency is what the tuner needs.
TEST(StepResponse, aSustainedRingingIsNotSettledAndGivesItsFrequency) {
    std::vector<float> error = SecondOrder{0.5, 3.0}.trace(1001, 100, 5.0);
    for (std::size_t k = 100; k < error.size(); ++k)
        error[k] +=
            static_cast<float>(0.5 * std::sin(2.0 * kPi * 8.0 * static_cast<double>(k - 100) * kSampleS));
    addNoise(error, 0.1, 8);
    const Figures f = StepResponse::analyse(error);
    ASSERT_EQ(f.steps.size(), 1u);
    EXPECT_FALSE(f.settlingMs);
    ASSERT_TRUE(f.dominantHz);
    EXPECT_NEAR(*f.dominantHz, 8.0, 0.4);
}

TEST(StepResponse, singleNoiseSamplesOutsideTheBandDoNotUnsettleASettledResponse) {
    const SecondOrder system{0.5, 2.0};
    std::vector<float> error = system.trace(1001, 100, 2.0);
    const Figures clean = StepResponse::analyse(error);
    for (const std::size_t k : {500u, 650u, 900u})
        error[k] += 0.3f;
    const Figures f = StepResponse::analyse(error);
    ASSERT_TRUE(clean.settlingMs && f.settlingMs);
    EXPECT_NEAR(*f.settlingMs, *clean.settlingMs, 1.0);
}

// Time is the trace's own: the same samples 4.26 ms apart rise and settle in 0.426 of the time.
TEST(StepResponse, theFiguresTakeTheTracesOwnSampleInterval) {
    const std::vector<float> error = SecondOrder{0.4, 1.5}.trace(1001, 100, 3.0);
    const Figures tenMs = StepResponse::analyse(error);
    const Figures fast = StepResponse::analyse(error, {StepResponse::kDefaultStepLevel, 4.26});
    ASSERT_TRUE(tenMs.riseMs && fast.riseMs && tenMs.settlingMs && fast.settlingMs && tenMs.dominantHz);
    EXPECT_NEAR(*fast.riseMs, *tenMs.riseMs * 0.426, 1e-6);
    EXPECT_NEAR(*fast.settlingMs, *tenMs.settlingMs * 0.426, 1e-6);
    EXPECT_NEAR(*fast.overshootPercent, *tenMs.overshootPercent, 1e-9);
    ASSERT_TRUE(fast.dominantHz);
    EXPECT_NEAR(*fast.dominantHz, *tenMs.dominantHz / 0.426, 1e-6);
}

// A Hann-windowed spectrum zero-padded to four times the samples, its peak refined between bins: a
// steady oscillation over 10 s is found within 0.01 Hz.
TEST(StepResponse, theDominantFrequencyOfASteadyOscillation) {
    // All lie below 50 Hz, the highest frequency that 10 ms sampling can tell apart.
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
        // Half a sample is a phase of pi * hz * 0.01: at 0.8 Hz the bound is almost 0.4, at 47.3
        // Hz only about 0.034.
        EXPECT_GE(f.peakError, 0.4 * std::cos(kPi * hz * kSampleS)) << hz;
        EXPECT_NEAR(f.rmsError, 0.4 / std::sqrt(2.0), 0.01) << hz;
    }
}

TEST(StepResponse, aRippleThatOutlastsAWellDampedStepIsItsOscillation) {
    std::vector<float> error = SecondOrder{0.7, 1.5}.trace(1001, 100, 4.0);
    for (std::size_t k = 0; k < error.size(); ++k)
        error[k] += static_cast<float>(0.05 * std::sin(2.0 * kPi * 9.0 * static_cast<double>(k) * kSampleS));
    const Figures f = StepResponse::analyse(error);
    ASSERT_TRUE(f.settlingMs);
    ASSERT_TRUE(f.dominantHz);
    EXPECT_NEAR(*f.dominantHz, 9.0, 0.3);
}

} // namespace
