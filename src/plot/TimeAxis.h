#pragma once

#include <QString>
#include <vector>

/// The time labels under the plot: seconds at the trace's rate, 100 samples a second unless it was
/// measured otherwise, at a round step that keeps the labels apart across the stretch of samples shown.
namespace TimeAxis {

inline constexpr float kSamplesPerSecond = 100.0f;
/// Twips between two labels at the least: room for "10.55 s".
inline constexpr float kLeastSpacing = 900.0f;

struct Tick {
    float x = 0; ///< sample index
    QString text;
};

/// The labelled instants from first to last sample over a plot of the given width in twips.
std::vector<Tick> ticks(float first, float last, float plotWidth, float samplesPerSecond = kSamplesPerSecond);

} // namespace TimeAxis
