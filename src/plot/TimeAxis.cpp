#include "plot/TimeAxis.h"

#include "platform/NumberFormat.h"

#include <array>
#include <cmath>

namespace TimeAxis {

std::vector<Tick> ticks(float first, float last, float plotWidth) {
    std::vector<Tick> out;
    if (!(last > first) || !(plotWidth > 0.0f))
        return out;
    // Steps in samples: 0.01 s to 20 s.
    constexpr std::array<int, 11> kSteps{1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000};
    const float perSample = plotWidth / (last - first);
    int step = kSteps.back();
    for (int s : kSteps)
        if (static_cast<float>(s) * perSample >= kLeastSpacing) {
            step = s;
            break;
        }
    const QString pattern = step < 10    ? QStringLiteral("0.00")
                            : step < 100 ? QStringLiteral("0.0")
                                         : QStringLiteral("0");
    for (long k = std::lround(std::ceil(first / static_cast<float>(step)));
         static_cast<float>(k * step) <= last; ++k) {
        const auto x = static_cast<float>(k * step);
        out.push_back({x, NumberFormat::format(x / kSamplesPerSecond, pattern) + QStringLiteral(" s")});
    }
    return out;
}

} // namespace TimeAxis
