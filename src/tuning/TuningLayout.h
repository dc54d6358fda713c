#pragma once

#include <QRect>
#include <QSize>

/// Where the tuning window's frames go for a window size, all in twips. The plot fills the frame above a
/// row of control frames along its bottom: controls, memories, gains, then the full-width button with
/// the load and save frame above it.
namespace TuningLayout {

struct Sizes {
    int width;  ///< the window's outer width
    int height; ///< the window's outer height
    QSize controls;
    QSize memory;
    QSize gain;
    QSize fullWidth;
    QSize loadSave;
};

/// Positions inside the window (the graph frame) and inside the graph frame (everything else).
struct Placement {
    QRect graphFrame;
    QRect controls;
    QRect memory;
    QRect gain;
    QRect fullWidth;
    QRect loadSave;
    QRect plot;
};

/// The lowest plot a window may have, so that the plot never has an empty or negative height.
inline constexpr int kMinimumPlotHeight = 600;

Placement place(const Sizes& sizes);

} // namespace TuningLayout
