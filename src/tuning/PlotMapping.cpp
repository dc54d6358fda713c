/*
 * Maps a trace segment to the surface, holding its values just inside the channel's range.
 */
#include "tuning/PlotMapping.h"

#include <algorithm>

std::optional<PlotMapping::Segment> PlotMapping::segment(float x1, float x2, float y1, float y2,
                                                         const ChannelRange& range) const {
    // A segment partly outside is dropped whole, not cut; x1 must not exceed x2.
    if (x1 < XMin || x2 > XMax)
        return std::nullopt;
    // 40 units of plot height expressed as a value: a range of -100 to 100 on a height of 4000
    // gives 2, so values are held within -98 to 98.
    const float margin = (range.max - range.min) * 40.0f / PlotHeight;
    const auto clip = [&](float y) {
        if (y < range.min + margin)
            return range.min + margin;
        if (y > range.max - margin)
            return range.max - margin;
        return y;
    };
    return Segment{{px(x1), py(clip(y1), range)}, {px(x2), py(clip(y2), range)}};
}
