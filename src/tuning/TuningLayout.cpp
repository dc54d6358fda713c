#include "tuning/TuningLayout.h"

#include <algorithm>
#include <array>

namespace TuningLayout {

namespace {

constexpr int kGap = 40;          ///< between frames, and from the graph frame's left edge
constexpr int kRightMargin = 200; ///< the window's outer width beyond the graph frame
constexpr int kDecoration = 850;  ///< the window's outer height beyond the graph frame
constexpr int kBelowRow = 100;    ///< from the lowest row to the graph frame's bottom
constexpr int kAbovePlot = 250;   ///< from the plot's top edge to the highest row, less the plot

/// The frames of the row in their order; the last is the full-width button under the load and save frame.
std::array<QSize, 4> rowFrames(const Sizes& s) {
    return {s.controls, s.memory, s.gain,
            QSize(std::max(s.fullWidth.width(), s.loadSave.width()),
                  s.loadSave.height() + 100 + s.fullWidth.height())};
}

/// How far right of the graph frame's left edge the frames first..last-1 reach, set in one row.
int rowReach(const std::array<QSize, 4>& frames, std::size_t first, std::size_t last) {
    int reach = 0;
    for (std::size_t i = first; i < last; ++i)
        reach += kGap + frames[i].width();
    return reach;
}

int rowHeight(const std::array<QSize, 4>& frames, std::size_t first, std::size_t last) {
    int height = 0;
    for (std::size_t i = first; i < last; ++i)
        height = std::max(height, frames[i].height());
    return height;
}

/// How many frames the upper row takes: as many as fit the graph frame's width, at least one; all four
/// where they fit in one row.
std::size_t upperRowCount(const std::array<QSize, 4>& frames, int graphFrameWidth) {
    if (rowReach(frames, 0, 4) <= graphFrameWidth)
        return 4;
    std::size_t count = 1;
    while (count < 3 && rowReach(frames, 0, count + 1) <= graphFrameWidth)
        ++count;
    return count;
}

/// The rows' tops, measured up from the graph frame's bottom: the single row stands by the Gain
/// frame's height, two rows by their tallest frames.
struct Rows {
    std::size_t upperCount;
    int upperRise; ///< from the upper row's top to the graph frame's bottom
    int lowerRise;
};

Rows rows(const Sizes& s) {
    const auto frames = rowFrames(s);
    const std::size_t upper = upperRowCount(frames, s.width - kRightMargin);
    if (upper == 4) {
        const int rise = s.gain.height() + kBelowRow;
        return {upper, rise, rise};
    }
    const int lowerRise = rowHeight(frames, upper, 4) + kBelowRow;
    return {upper, lowerRise + kGap + rowHeight(frames, 0, upper), lowerRise};
}

int lowestPlot(const Sizes& s) {
    return std::max(kMinimumPlotHeight, s.side.height());
}

} // namespace

Placement place(const Sizes& s) {
    Placement p;
    p.graphFrame = QRect(0, 20, s.width - kRightMargin, s.height - kDecoration);
    const auto frames = rowFrames(s);
    const Rows r = rows(s);
    p.wrapped = r.upperCount < 4;
    std::array<QPoint, 4> at{};
    int left = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i == r.upperCount)
            left = 0;
        left += kGap;
        at[i] = QPoint(left, p.graphFrame.height() - (i < r.upperCount ? r.upperRise : r.lowerRise));
        left += frames[i].width();
    }
    // Bottom-aligned with the Gain frame in one row, with the tallest frame of its row in two.
    const int columnRowHeight = p.wrapped ? r.lowerRise - kBelowRow : s.gain.height();
    const int fullWidthTop = at[3].y() + columnRowHeight - s.fullWidth.height();
    p.controls = QRect(at[0], s.controls);
    p.memory = QRect(at[1], s.memory);
    p.gain = QRect(at[2], s.gain);
    p.fullWidth = QRect(QPoint(at[3].x(), fullWidthTop), s.fullWidth);
    p.loadSave = QRect(QPoint(at[3].x(), fullWidthTop - s.loadSave.height() - 100), s.loadSave);
    const int sideRoom = s.side.width() > 0 ? s.side.width() + kGap : 0;
    p.plot = QRect(p.graphFrame.left() + 500, 240, std::max(1000, p.graphFrame.width() - 1000 - sideRoom),
                   std::max(lowestPlot(s), p.graphFrame.height() - r.upperRise - kAbovePlot - s.timeAxis));
    // Right of the error labels, which take the 500 twips beyond the plot.
    p.side = QRect(p.plot.right() + 1 + 500, p.plot.top(), s.side.width(), p.plot.height());
    p.timeAxis = QRect(p.plot.left(), p.plot.bottom() + 1, p.plot.width(), s.timeAxis);
    return p;
}

int minimumHeight(const Sizes& s) {
    return kDecoration + rows(s).upperRise + kAbovePlot + s.timeAxis + lowestPlot(s);
}

int minimumWidth(const Sizes& s) {
    const auto frames = rowFrames(s);
    int narrowest = rowReach(frames, 0, 4);
    for (std::size_t upper = 1; upper < 4; ++upper)
        narrowest = std::min(narrowest, std::max(rowReach(frames, 0, upper), rowReach(frames, upper, 4)));
    // The plot at its narrowest with its labels' margins and the column beside it.
    if (s.side.width() > 0)
        narrowest = std::max(narrowest, 500 + 1000 + 500 + s.side.width() + kGap);
    return narrowest + kRightMargin;
}

AbovePlot abovePlot(const QRect& plot, int right, int legendWidth, int height, int gap) {
    const int legendLeft = std::max(plot.left(), right + 1 - legendWidth);
    const QRect legend(legendLeft, 0, right + 1 - legendLeft, height);
    const int readoutRight = legendWidth > 0 ? legend.left() - gap : right + 1;
    return {QRect(plot.left(), 0, std::max(0, readoutRight - plot.left()), height), legend};
}

} // namespace TuningLayout
