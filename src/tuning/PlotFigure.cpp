/*
 * Turns the plot's mapping, channel ranges and division counts into strokes, points and label
 * texts, and draws nothing itself. Value mapping goes through the mapping with a range per
 * channel, channel 0 being the rate and channel 1 the error. autoScale replaces those ranges, so
 * strokes laid out before it no longer fit the ones laid out after. Sample spans include both
 * ends, and one whose last lies before its first is empty.
 */
#include "tuning/PlotFigure.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// A view into the store's own arrays, not a copy, so it lasts no longer than the store. The span
// must lie inside the arrays.
std::span<const float> samplesOf(const TraceStore& store, int channel, SampleSpan span) {
    const float* samples = channel == 0 ? store.TraceRate.data() : store.TraceError.data();
    // Tested before the cast below: {5, 2} would give -2, which as a size_t is a huge length.
    if (span.last < span.first)
        return {};
    // Both ends count, so {3, 7} gives 5 samples.
    return {samples + span.first, static_cast<std::size_t>(span.last - span.first + 1)};
}

} // namespace

std::vector<PlotStroke> PlotFigure::grid() const {
    const float w = mapping.PlotWidth;
    const float h = mapping.PlotHeight;
    // Rounded once for the loop and the reserve, while the spacing below divides by the unrounded
    // setting.
    const int horizontal = static_cast<int>(std::lround(HorizontalDivisions));
    const int vertical = static_cast<int>(std::lround(VerticalDivisions));
    std::vector<PlotStroke> lines;
    lines.reserve(static_cast<std::size_t>(std::max(0, horizontal) + std::max(0, vertical)));
    const float dy = h / HorizontalDivisions;
    for (int i = 1; i <= horizontal; ++i)
        lines.push_back({{0, i * dy},
                         {w, i * dy},
                         i == static_cast<int>(HorizontalDivisions / 2) ? PlotInk::Centre : PlotInk::Grid,
                         1});
    // Zoomed, the upright lines stand at the time axis's ticks instead of at even divisions, and
    // none is a centre line. timeLabels() asks for the same ticks, so labels and lines agree.
    if (zoomed) {
        for (const TimeAxis::Tick& tick : TimeAxis::ticks(mapping.XMin, mapping.XMax, w))
            lines.push_back({{mapping.px(tick.x), 0}, {mapping.px(tick.x), h}, PlotInk::Grid, 1});
        return lines;
    }
    const float dx = w / VerticalDivisions;
    for (int i = 1; i <= vertical; ++i)
        lines.push_back({{i * dx, 0},
                         {i * dx, h},
                         i == static_cast<int>(VerticalDivisions / 2) ? PlotInk::Centre : PlotInk::Grid,
                         1});
    return lines;
}

std::array<PlotStroke, 4> PlotFigure::border() const {
    const float w = mapping.PlotWidth;
    const float h = mapping.PlotHeight;
    // Five corners for four strokes: the first is repeated to close the frame, which is why
    // corners[i + 1] stays in bounds.
    const QPointF corners[] = {{2, 2}, {2, h - 2}, {w - 2, h - 2}, {w - 2, 2}, {2, 2}};
    std::array<PlotStroke, 4> path;
    for (std::size_t i = 0; i < path.size(); ++i)
        path[i] = {corners[i], corners[i + 1], PlotInk::Centre, 4};
    return path;
}

ValueLabels PlotFigure::valueLabels(int line) const {
    const float dy = mapping.PlotHeight / HorizontalDivisions;
    ValueLabels labels{
        static_cast<float>(line) * dy + 125.0f, PlotLeft - 20.0f, PlotLeft + mapping.PlotWidth + 20.0f, {}};
    // The text index is the channel, so each text is made from that channel's own range and scale
    // maximum.
    for (std::size_t c = 0; c < labels.text.size(); ++c)
        labels.text[c] = PlotScale::labelText(PlotScale::labelValue(range[c], line), ScaleMax[c]);
    return labels;
}

// Gives no stroke when the mapping finds the segment outside the window. An erasing stroke has the
// same ends and width as the drawn one, so it covers it only while the mapping and range are
// unchanged.
std::optional<PlotStroke> PlotFigure::segment(int x1, int x2, float y1, float y2, int channel,
                                              bool erase) const {
    const auto s = mapping.segment(static_cast<float>(x1), static_cast<float>(x2), y1, y2,
                                   range[static_cast<std::size_t>(channel)]);
    if (!s)
        return std::nullopt;
    return PlotStroke{s->from, s->to, erase ? PlotInk::Background : ink(channel), 1};
}

// The wipe runs two samples behind the mark: for x = 100 it falls on 106, where the mark for x =
// 98 was drawn. The wipes come first and are wider, so drawn in this order they cannot cover the
// new mark. If either position is outside the window, all four strokes are dropped.
std::optional<std::array<PlotStroke, 4>> PlotFigure::cursor(int x) const {
    const int a = x + 6;
    const int b = a + 2;
    if (static_cast<float>(a) < mapping.XMin || static_cast<float>(b) > mapping.XMax)
        return std::nullopt;
    const float middle = mapping.PlotHeight / 2;
    const float wipe = mapping.px(static_cast<float>(a));
    const float mark = mapping.px(static_cast<float>(b));
    return std::array<PlotStroke, 4>{{
        {{wipe, middle - 200}, {wipe, middle - 80}, PlotInk::Background, 5},
        {{wipe, middle + 80}, {wipe, middle + 200}, PlotInk::Background, 5},
        {{mark, middle - 200}, {mark, middle - 80}, PlotInk::Marker, 2},
        {{mark, middle + 80}, {mark, middle + 200}, PlotInk::Marker, 2},
    }};
}

// The caller's vector is resized and overwritten, so its memory serves again. Nothing is clamped
// here: the span must lie within the store, as shown() makes it.
void PlotFigure::points(const TraceStore& store, int channel, SampleSpan span,
                        std::vector<QPointF>& points) const {
    const std::span<const float> samples = samplesOf(store, channel, span);
    const ChannelRange& r = range[static_cast<std::size_t>(channel)];
    points.resize(samples.size());
    for (std::size_t k = 0; k < samples.size(); ++k)
        points[k] = mapping.point(static_cast<float>(span.first + static_cast<int>(k)), samples[k], r);
}

void PlotFigure::points(const std::vector<float>& samples, int channel, SampleSpan span,
                        std::vector<QPointF>& points) const {
    const ChannelRange& r = range[static_cast<std::size_t>(channel)];
    // Clamped because these samples may end before the span does; an empty vector gives -1 and so
    // no points. The span's first must not be negative.
    const int last = std::min(span.last, static_cast<int>(samples.size()) - 1);
    points.clear();
    for (int k = span.first; k <= last; ++k)
        points.push_back(mapping.point(static_cast<float>(k), samples[static_cast<std::size_t>(k)], r));
}

// Lies at half the height whatever the ranges are, so one line serves both channels.
PlotStroke PlotFigure::zeroLine() const {
    const float middle = mapping.PlotHeight / 2;
    return {{0, middle}, {mapping.PlotWidth, middle}, PlotInk::Centre, 1};
}

std::vector<TimeAxis::Tick> PlotFigure::timeLabels() const {
    std::vector<TimeAxis::Tick> ticks = TimeAxis::ticks(mapping.XMin, mapping.XMax, mapping.PlotWidth);
    // Each tick's x changes here from a sample position to a position on the surface.
    for (TimeAxis::Tick& tick : ticks)
        tick.x = mapping.px(tick.x);
    return ticks;
}

// The cast takes XMin down to a whole sample, so 12.7 starts at 12 and the trace enters from the
// left edge. With nothing recorded SampleIndex is 0, last becomes -1 and the span is empty.
SampleSpan PlotFigure::shown(const TraceStore& store, bool onlyRecorded) const {
    const int last = onlyRecorded ? store.SampleIndex - 1 : static_cast<int>(std::lround(mapping.XMax));
    return {std::max(0, static_cast<int>(mapping.XMin)), std::min(last, TraceStore::kSamples - 1)};
}

// Range and scale maximum are replaced together because valueLabels() combines them; each channel
// is fitted on its own.
void PlotFigure::autoScale(const TraceStore& store, SampleSpan span) {
    for (int c = 0; c < 2; ++c) {
        const PlotScale::AutoScaled scaled = PlotScale::autoScale(samplesOf(store, c, span));
        range[static_cast<std::size_t>(c)] = scaled.range;
        ScaleMax[static_cast<std::size_t>(c)] = scaled.scaleMax;
    }
}
