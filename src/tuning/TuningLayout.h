#pragma once

#include <QRect>
#include <QSize>

/// Where the tuning window's frames go for a window size, all in twips. The plot fills the frame above a
/// row of control frames along its bottom: controls, memories, gains, then the full-width button with
/// the load and save frame above it. Where the window is narrower than that row, the row wraps into two.
/// A column beside the plot, right of its value labels, and a band of time labels under it take their
/// room from the plot.
namespace TuningLayout {

struct Sizes {
    int width;  ///< the window's outer width
    int height; ///< the window's outer height
    QSize controls;
    QSize memory;
    QSize gain;
    QSize fullWidth;
    QSize loadSave;
    QSize side;       ///< the column beside the plot; its height is the least the plot keeps for it
    int timeAxis = 0; ///< the band of time labels under the plot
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
    QRect side; ///< as high as the plot
    QRect timeAxis;
    bool wrapped = false; ///< the frames stand in two rows
};

/// The lowest plot a window may have, so that the plot never has an empty or negative height.
inline constexpr int kMinimumPlotHeight = 600;

Placement place(const Sizes& sizes);

/// The lowest outer height at which the plot keeps its minimum height above the frames, at the sizes'
/// width.
int minimumHeight(const Sizes& sizes);

/// The narrowest outer width at which every frame is seen, in two rows.
int minimumWidth(const Sizes& sizes);

/// The line above the plot, in any one unit: the cursor readout from the plot's left edge, the
/// reference's legend as wide as its text and ending at right (the column's right edge beside the plot).
struct AbovePlot {
    QRect readout;
    QRect legend;
};
AbovePlot abovePlot(const QRect& plot, int right, int legendWidth, int height, int gap);

} // namespace TuningLayout
