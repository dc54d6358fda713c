#pragma once

#include "platform/Twips.h"
#include "plot/PlotMapping.h"
#include "plot/PlotScale.h"
#include "plot/TimeAxis.h"
#include "plot/TraceSamples.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

/// What a line of the plot is drawn in; the window gives each ink its colour.
enum class PlotInk { Background, Grid, Centre, Marker, Rate, Error, ReferenceRate, ReferenceError, Mark };

/// A straight line on the plot, in twips from the drawing surface's top left corner.
struct PlotStroke {
    QPointF from;
    QPointF to;
    PlotInk ink;
    int widthPixels;
};

/// The store positions that a drawing or a rescale takes, first to last; none when last < first.
struct SampleSpan {
    int first = 0;
    int last = -1;
};

/// The two value labels of one inner grid line, in twips within the graph frame.
struct ValueLabels {
    float top;                   ///< both labels' top edge
    float rateRight;             ///< the rate label ends 20 twips left of the surface
    float errorLeft;             ///< the error label starts 20 twips right of it
    std::array<QString, 2> text; ///< channel 0, channel 1
};

/// What the tuning plot shows and where each part of it goes: the sample range across the surface and
/// each channel's value range over its height (the mapping), the grid's divisions and the value labels'
/// format, and from them every line and label of the plot in twips. It draws nothing itself.
class PlotFigure {
public:
    static constexpr int kValueLines = 9; ///< the inner horizontal grid lines, each labelled on both sides
    static constexpr float kPixel = Twips::kPerPixel; ///< in twips
    static constexpr float kMarkerNear = 80; ///< the marker's strokes run from this far from the middle line
    static constexpr float kMarkerFar = 200; ///< to this far, in twips
    static constexpr int kMarkerWidth = 2;   ///< pixels

    PlotMapping mapping;
    std::array<ChannelRange, 2> range{};
    std::array<float, 2> ScaleMax{}; ///< per channel, the largest sample the last automatic rescale found
    float HorizontalDivisions = 10;
    float VerticalDivisions = 10;
    float PlotLeft = 0; ///< the surface's left edge within the graph frame
    /// Part of a stopped trace is shown: the vertical grid lines then stand at the time labels.
    bool zoomed = false;
    /// The trace's rate, which the time labels count seconds at.
    float samplesPerSecond = TimeAxis::kSamplesPerSecond;

    /// The ink of a channel's trace.
    static PlotInk ink(int channel) { return channel == 0 ? PlotInk::Rate : PlotInk::Error; }
    /// The dimmed ink of a reference trace's channel.
    static PlotInk referenceInk(int channel) {
        return channel == 0 ? PlotInk::ReferenceRate : PlotInk::ReferenceError;
    }

    /// The grid: horizontal lines from the top down to the bottom edge, then vertical ones from the left
    /// out to the right edge, the middle one of each bright.
    std::vector<PlotStroke> grid() const;
    /// The border: a closed path of wide bright lines 2 twips inside the edges.
    std::array<PlotStroke, 4> border() const;
    /// The labels of inner grid line 1 (top) to 9 (bottom).
    ValueLabels valueLabels(int line) const;
    /// The line of a channel between two neighbouring samples, in the channel's ink; none when it lies
    /// outside the sample range.
    std::optional<PlotStroke> segment(int x1, int x2, float y1, float y2, int channel) const;
    /// The circular display's marker two samples beyond x + 6, white above and below the middle line;
    /// none where it would pass the end.
    std::optional<std::array<PlotStroke, 2>> cursor(int x) const;

    /// Inside the border: where the grid, the traces and the marker lie over one another.
    QRectF inside() const;
    /// Inside the border, the columns where the line between two neighbouring samples lies: from a
    /// pixel before the first sample to a pixel beyond the second, as far as a line reaches; none
    /// outside the sample range.
    std::optional<QRectF> strip(int x1, int x2) const;
    /// Where the strokes of a marker standing at column `at` (in twips) lie.
    QRectF markerArea(float at) const;
    /// Above and below the middle line, the columns from the marker standing at column `drawn` up to the
    /// next one's, or only its own when there is none or it stands before; half a pixel wider than the
    /// strokes on every side, for the pixels their edges cross.
    std::array<QRectF, 2> markerTrail(float drawn, std::optional<float> next) const;
    /// The segments (k - 1, k) whose lines may reach into an area, as the span of their k within 1 to
    /// last.
    SampleSpan segmentsReaching(const QRectF& area, int last) const;
    /// Whether any pixel of a stroke may lie inside an area.
    static bool mayReach(const PlotStroke& stroke, const QRectF& area);

    /// Where a channel's samples in the span land, one point each.
    void points(const TraceSamples& trace, int channel, SampleSpan span, std::vector<QPointF>& points) const;
    /// The same for samples of one channel held alone (a reference trace), as far as they reach.
    void points(std::span<const float> samples, int channel, SampleSpan span,
                std::vector<QPointF>& points) const;
    /// The zero line of both channels: their ranges are symmetric, so it is the middle horizontal line.
    PlotStroke zeroLine() const;
    /// The time labels under the sample range shown, each at its place across the surface in twips.
    std::vector<TimeAxis::Tick> timeLabels() const;

    /// The store positions shown: the whole sample range, or only those recorded before the write
    /// position.
    SampleSpan shown(const TraceSamples& trace, bool onlyRecorded) const;
    /// Rescales both channels to their samples in the span.
    void autoScale(const TraceSamples& trace, SampleSpan span);
};
