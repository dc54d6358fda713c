/*
 * Holds a sample's value inside the margins before scaling it to twips; the x position is scaled
 * without a limit.
 */
#include "plot/PlotMapping.h"

#include <algorithm>

QPointF PlotMapping::point(float x, float y, const ChannelRange& range) const {
    // For a range of -100 to 100 over 4000 twips the margin is 2, so a value of 150 is drawn as
    // 98, at y = 40.
    const float margin = (range.max - range.min) * 40.0f / PlotHeight;
    if (y < range.min + margin)
        y = range.min + margin;
    else if (y > range.max - margin)
        y = range.max - margin;
    return {px(x), py(y, range)};
}

std::optional<PlotMapping::Segment> PlotMapping::segment(float x1, float x2, float y1, float y2,
                                                         const ChannelRange& range) const {
    if (x1 < XMin || x2 > XMax)
        return std::nullopt;
    return Segment{point(x1, y1, range), point(x2, y2, range)};
}
