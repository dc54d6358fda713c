/*
 * Chooses the time step for the labels and lists the labelled instants. The step is the smallest
 * in the table whose labels lie far enough apart, or the largest when none does.
 */
#include "plot/TimeAxis.h"

#include "platform/NumberFormat.h"

#include <array>
#include <cmath>

namespace TimeAxis {

std::vector<Tick> ticks(float first, float last, float plotWidth, float samplesPerSecond) {
    std::vector<Tick> out;
    // The negated comparisons also turn away NaN, which would pass a plain "last <= first".
    if (!(last > first) || !(plotWidth > 0.0f) || !(samplesPerSecond > 0.0f))
        return out;
    // Steps in hundredths of a second: 0.01 s to 20 s.
    constexpr std::array<int, 11> kSteps{1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000};
    const float perSample = plotWidth / (last - first);
    const float samplesPerStep = samplesPerSecond / 100.0f;
    int step = kSteps.back();
    // At 100 samples a second, 400 samples over 8000 twips give 20 twips a sample, so 50 is the
    // first step to reach 900, with 1000.
    for (int s : kSteps)
        if (static_cast<float>(s) * samplesPerStep * perSample >= kLeastSpacing) {
            step = s;
            break;
        }
    const QString pattern = step < 10    ? QStringLiteral("0.00")
                            : step < 100 ? QStringLiteral("0.0")
                                         : QStringLiteral("0");
    const float stepSamples = static_cast<float>(step) * samplesPerStep;
    // Each instant is a multiple of the step counted from sample 0, so labels keep round times
    // when the stretch is panned.
    for (long k = std::lround(std::ceil(first / stepSamples)); static_cast<float>(k) * stepSamples <= last;
         ++k) {
        const auto x = static_cast<float>(k) * stepSamples;
        out.push_back(
            {x, NumberFormat::format(static_cast<double>(k * step) / 100.0, pattern) + QStringLiteral(" s")});
    }
    return out;
}

} // namespace TimeAxis
