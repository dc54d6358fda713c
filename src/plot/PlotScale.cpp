/*
 * Works out the value range of a plot channel and turns it into axis label texts. Both autoScale
 * and defaultRange pass their limits through symmetricRange, which puts zero midway.
 */
#include "plot/PlotScale.h"

#include "platform/NumberFormat.h"

#include <cmath>

namespace PlotScale {

ChannelRange symmetricRange(float min, float max) {
    if (max < 1.0f)
        max = 1.0f;
    if (min > -1.0f)
        min = -1.0f;
    if (std::fabs(min) < max)
        min = -max;
    else
        max = -min;
    return {min, max};
}

AutoScaled autoScale(std::span<const float> samples) {
    float max = 0.0f;
    float min = 9999999.0f;
    for (float v : samples) {
        if (v < min)
            min = v;
        else if (v > max)
            max = v;
    }
    // Samples -4 and 6 give a margin of 1, so -5 and 7 become ±7, while scaleMax stays 6. With no
    // samples the start values end as ±1.
    const float margin = 0.2f * (max - min) / 2.0f;
    return {symmetricRange(min - margin, max + margin), max};
}

ChannelRange defaultRange(int channel) {
    return channel == 0 ? symmetricRange(-30.0f, 30.0f) : symmetricRange(-2.0f, 2.0f);
}

float labelValue(const ChannelRange& range, int line) {
    return range.min + static_cast<float>(10 - line) / 10.0f * (range.max - range.min);
}

QString labelText(float value, float scaleMax) {
    return NumberFormat::format(value, scaleMax >= 5.0f ? QStringLiteral("0") : QStringLiteral("0.0"));
}

} // namespace PlotScale
