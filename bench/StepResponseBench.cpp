#include "analysis/AmplitudeSpectrum.h"
#include "analysis/ErrorSpectrum.h"
#include "analysis/StepResponse.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int kSamples = 6001; // a 60 s trace
constexpr double kSampleS = 0.01;

// The error of an axis with 30 % overshoot at 2 Hz after a setpoint step at each of the given samples,
// each step reversing the one before, under 0.02 degrees of sensor noise.
std::vector<float> trace(const std::vector<int>& steps, double amplitude) {
    const double zeta = 0.36;
    const double w = 2.0 * std::numbers::pi * 2.0;
    const double wd = w * std::sqrt(1.0 - zeta * zeta);
    const auto y = [&](double t) {
        return 1.0 - std::exp(-zeta * w * t) *
                         (std::cos(wd * t) + zeta / std::sqrt(1.0 - zeta * zeta) * std::sin(wd * t));
    };
    std::vector<double> error(kSamples, 0.0);
    double size = amplitude;
    for (int step : steps) {
        for (int k = step; k < kSamples; ++k)
            error[static_cast<std::size_t>(k)] += size * (1.0 - y((k - step) * kSampleS));
        size = -2.0 * std::copysign(amplitude, size);
    }
    std::mt19937 random(60);
    std::normal_distribution<double> noise(0.0, 0.02);
    std::vector<float> out(kSamples);
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = static_cast<float>(error[k] + noise(random));
    return out;
}

void analyse(benchmark::State& state, const std::vector<float>& error, bool hasStep) {
    const StepResponse::Figures once = StepResponse::analyse(error);
    if (once.step.has_value() != hasStep || (hasStep && !once.settlingMs)) {
        state.SkipWithError("the trace does not measure as built");
        return;
    }
    for (auto _ : state) {
        const StepResponse::Figures figures = StepResponse::analyse(error);
        benchmark::DoNotOptimize(figures);
    }
}

// The longest settled part: one step at a tenth of the trace, as the Step trigger records it.
void oneStepIn60s(benchmark::State& state) {
    analyse(state, trace({600}, -5.0), true);
}
BENCHMARK(oneStepIn60s)->Unit(benchmark::kMicrosecond);

// The tuning drive's steps every 2 s.
void tuningDriveIn60s(benchmark::State& state) {
    std::vector<int> steps;
    for (int k = 600; k < kSamples; k += 200)
        steps.push_back(k);
    analyse(state, trace(steps, -5.0), true);
}
BENCHMARK(tuningDriveIn60s)->Unit(benchmark::kMicrosecond);

// The figure to meet: a 60 s trace with 30 steps of the tuning drive, every one found and measured, in at
// most 2 ms.
void thirtyStepsIn60s(benchmark::State& state) {
    std::vector<int> steps;
    for (int k = 100; k < kSamples && steps.size() < 30; k += 200)
        steps.push_back(k);
    const std::vector<float> error = trace(steps, -5.0);
    const StepResponse::Figures once = StepResponse::analyse(error);
    if (once.steps.size() != 30 || once.all.steps < 29) {
        state.SkipWithError("the trace does not measure as built");
        return;
    }
    for (auto _ : state) {
        const StepResponse::Figures figures = StepResponse::analyse(error);
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(thirtyStepsIn60s)->Unit(benchmark::kMicrosecond);

// No step: the whole trace is searched for its oscillation.
void noStepIn60s(benchmark::State& state) {
    analyse(state, trace({}, 0.0), false);
}
BENCHMARK(noStepIn60s)->Unit(benchmark::kMicrosecond);

// The amplitude spectrum the tuning window draws for a 60 s trace, and its largest peaks marked: of the
// whole error without steps, pooled over the responses of the tuning drive's 30 steps.
void spectrumOf60s(benchmark::State& state, const std::vector<float>& error) {
    for (auto _ : state) {
        const auto spectrum = ErrorSpectrum::of(error, {});
        const auto peaks = AmplitudeSpectrum::peaks(*spectrum, 3);
        benchmark::DoNotOptimize(peaks);
    }
}
void spectrumOf60sNoStep(benchmark::State& state) {
    spectrumOf60s(state, trace({}, 0.0));
}
BENCHMARK(spectrumOf60sNoStep)->Unit(benchmark::kMicrosecond);
void spectrumOf60sThirtySteps(benchmark::State& state) {
    std::vector<int> steps;
    for (int k = 100; k < kSamples && steps.size() < 30; k += 200)
        steps.push_back(k);
    spectrumOf60s(state, trace(steps, -5.0));
}
BENCHMARK(spectrumOf60sThirtySteps)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
