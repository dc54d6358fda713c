#pragma once

#include "plot/PlotScale.h"

#include <QPointF>
#include <optional>

/// Where samples land on the drawing surface, in twips from its top left corner: the sample index range
/// across the full width, a channel's value range over the full height with larger values higher up.
struct PlotMapping {
    float XMin = 0.0f;
    float XMax = 400.0f;
    float PlotWidth = 0.0f;  ///< twips
    float PlotHeight = 0.0f; ///< twips

    float px(float x) const { return PlotWidth * (x - XMin) / (XMax - XMin); }
    float py(float y, const ChannelRange& range) const {
        return PlotHeight - PlotHeight * (y - range.min) / (range.max - range.min);
    }

    struct Segment {
        QPointF from;
        QPointF to;
    };
    /// Where a sample lands, a value beyond the range 40 twips inside the top or bottom edge.
    QPointF point(float x, float y, const ChannelRange& range) const;
    /// The line between two neighbouring samples of a channel, or none when it lies outside the index
    /// range. Values beyond the range run along a line 40 twips inside the top or bottom edge.
    std::optional<Segment> segment(float x1, float x2, float y1, float y2, const ChannelRange& range) const;
};
