#pragma once

#include <QString>
#include <span>

/// The value range of one plot channel, always symmetric about 0 and at least ±1.
struct ChannelRange {
    float min = -1.0f;
    float max = 1.0f;
};

namespace PlotScale {

/// The range a channel takes for the given limits: symmetric, ±max(|min|, max, 1).
ChannelRange symmetricRange(float min, float max);

/// What an automatic rescale finds in a channel's samples.
struct AutoScaled {
    ChannelRange range;
    float scaleMax = 0.0f; ///< the largest sample found, which chooses the label format
};

/// The automatic rescale of one channel over the samples shown. The scan starts from a minimum of
/// 9 999 999 and a maximum of 0, and a sample that lowers the minimum is not compared with the maximum,
/// so a channel whose first sample is its largest keeps a maximum of 0; a tenth of the span is added on
/// each side.
AutoScaled autoScale(std::span<const float> samples);

/// The default ranges: ±30 for the axis rate (channel 0) and ±2 for the axis error (channel 1).
ChannelRange defaultRange(int channel);

/// The value at inner grid line 1 (top) to 9 (bottom) of a channel's axis labels.
float labelValue(const ChannelRange& range, int line);

/// A label's text: a whole number when the last rescale found a sample of 5 or more, else one decimal.
QString labelText(float value, float scaleMax);

} // namespace PlotScale
