/*
 * Turns a trace's samples and the plot's mapping into strokes, areas and labels for a drawing
 * surface to show; nothing is painted here. Geometry is worked out afresh from the mapping, and
 * the channel ranges place the samples vertically. autoScale() replaces those ranges, so it has to
 * run before the points and value labels that should follow the new scale. Strips and marker areas
 * tell a caller what to draw again, and segmentsReaching() and mayReach() narrow down which lines
 * that takes.
 */
#include "plot/PlotFigure.h"

#include "plot/NotCounted.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// The points of count samples from sample number first on.
QMT_NOT_COUNTED void mapSamples(const PlotMapping& mapping, const ChannelRange& range, const float* samples,
                                std::size_t count, int first, QPointF* points) {
    // A point's x is the sample's number in the trace, not its place in the array: first 100 and k
    // 3 give 103.
    for (std::size_t k = 0; k < count; ++k)
        points[k] = mapping.point(static_cast<float>(first + static_cast<int>(k)), samples[k], range);
}

// A view into the trace's memory, not a copy. Both ends of the span count, so 5 to 9 is five
// samples; the caller keeps them within the channel.
std::span<const float> samplesOf(const TraceSamples& trace, int channel, SampleSpan span) {
    const float* samples = trace.channel(channel).data();
    if (span.last < span.first)
        return {};
    return {samples + span.first, static_cast<std::size_t>(span.last - span.first + 1)};
}

} // namespace

std::vector<PlotStroke> PlotFigure::grid() const {
    const float w = mapping.PlotWidth;
    const float h = mapping.PlotHeight;
    const int horizontal = static_cast<int>(std::lround(HorizontalDivisions));
    const int vertical = static_cast<int>(std::lround(VerticalDivisions));
    std::vector<PlotStroke> lines;
    // A negative count cast to size_t would ask for an enormous reserve; the loops simply draw
    // nothing for it.
    lines.reserve(static_cast<std::size_t>(std::max(0, horizontal) + std::max(0, vertical)));
    const float dy = h / HorizontalDivisions;
    for (int i = 1; i <= horizontal; ++i)
        lines.push_back({{0, i * dy},
                         {w, i * dy},
                         i == static_cast<int>(HorizontalDivisions / 2) ? PlotInk::Centre : PlotInk::Grid,
                         1});
    // Zoomed, the vertical lines stand at the time ticks instead of at equal divisions, and none
    // is inked as the centre.
    if (zoomed) {
        for (const TimeAxis::Tick& tick : TimeAxis::ticks(mapping.XMin, mapping.XMax, w, samplesPerSecond))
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
    // The first corner is repeated to close the path, so five corners give four strokes. inside()
    // relies on the 2 twips here and the 4 pixels below.
    const QPointF corners[] = {{2, 2}, {2, h - 2}, {w - 2, h - 2}, {w - 2, 2}, {2, 2}};
    std::array<PlotStroke, 4> path;
    for (std::size_t i = 0; i < path.size(); ++i)
        path[i] = {corners[i], corners[i + 1], PlotInk::Centre, 4};
    return path;
}

// Unlike the strokes, which start at 0, these positions count the plot's left edge as PlotLeft.
// Each channel's text comes from its own range and scale.
ValueLabels PlotFigure::valueLabels(int line) const {
    const float dy = mapping.PlotHeight / HorizontalDivisions;
    ValueLabels labels{
        static_cast<float>(line) * dy + 125.0f, PlotLeft - 20.0f, PlotLeft + mapping.PlotWidth + 20.0f, {}};
    for (std::size_t c = 0; c < labels.text.size(); ++c)
        labels.text[c] = PlotScale::labelText(PlotScale::labelValue(range[c], line), ScaleMax[c]);
    return labels;
}

// Empty when the mapping yields no segment, so the caller must test the result before drawing.
std::optional<PlotStroke> PlotFigure::segment(int x1, int x2, float y1, float y2, int channel) const {
    const auto s = mapping.segment(static_cast<float>(x1), static_cast<float>(x2), y1, y2,
                                   range[static_cast<std::size_t>(channel)]);
    if (!s)
        return std::nullopt;
    return PlotStroke{s->from, s->to, ink(channel), 1};
}

std::optional<std::array<PlotStroke, 2>> PlotFigure::cursor(int x) const {
    const int a = x + 6;
    const int b = a + 2;
    // Both a and b must be in view: with XMax 500, x 492 still gives a cursor (b is 500), while
    // 493 gives none.
    if (static_cast<float>(a) < mapping.XMin || static_cast<float>(b) > mapping.XMax)
        return std::nullopt;
    const float middle = mapping.PlotHeight / 2;
    const float mark = mapping.px(static_cast<float>(b));
    return std::array<PlotStroke, 2>{{
        {{mark, middle - kMarkerFar}, {mark, middle - kMarkerNear}, PlotInk::Marker, kMarkerWidth},
        {{mark, middle + kMarkerNear}, {mark, middle + kMarkerFar}, PlotInk::Marker, kMarkerWidth},
    }};
}

QRectF PlotFigure::inside() const {
    // The border's lines run 2 twips inside the edges, 4 pixels wide.
    constexpr float edge = 2 + 2 * kPixel;
    return {QPointF(edge, edge), QPointF(mapping.PlotWidth - edge, mapping.PlotHeight - edge)};
}

std::optional<QRectF> PlotFigure::strip(int x1, int x2) const {
    if (static_cast<float>(x1) < mapping.XMin || static_cast<float>(x2) > mapping.XMax)
        return std::nullopt;
    const QRectF columns(QPointF(mapping.px(static_cast<float>(x1)) - kPixel, 0),
                         QPointF(mapping.px(static_cast<float>(x2)) + kPixel, mapping.PlotHeight));
    // Cutting to the inside keeps a redraw of the strip off the border. The result can be an empty
    // rectangle, which is not the same as nullopt.
    return columns & inside();
}

// Takes a place in twips, not a sample number, and spans both marker strokes with the gap between
// them.
QRectF PlotFigure::markerArea(float at) const {
    constexpr float half = kMarkerWidth * kPixel / 2;
    const float middle = mapping.PlotHeight / 2;
    return {QPointF(at - half, middle - kMarkerFar), QPointF(at + half, middle + kMarkerFar)};
}

std::array<QRectF, 2> PlotFigure::markerTrail(float drawn, std::optional<float> next) const {
    constexpr float half = kMarkerWidth * kPixel / 2 + kPixel / 2;
    const float left = drawn - half;
    // The trail reaches right up to the next marker's near edge, but never ends short of the drawn
    // one. With half at 30, drawn 1000 and next 1100 give 1070; next 900 gives 1030.
    const float right = std::max(drawn + half, next.value_or(drawn) - half);
    const float middle = mapping.PlotHeight / 2;
    const float near = kMarkerNear - kPixel / 2;
    const float far = kMarkerFar + kPixel / 2;
    return {QRectF(QPointF(left, middle - far), QPointF(right, middle - near)),
            QRectF(QPointF(left, middle + near), QPointF(right, middle + far))};
}

SampleSpan PlotFigure::segmentsReaching(const QRectF& area, int last) const {
    if (mapping.PlotWidth <= 0 || area.isEmpty())
        return {};
    // A line reaches up to a pixel beyond its ends; a sample more on each side spares the rounding.
    // Places beyond the trace count as just beyond it, so that the sample numbers stay small.
    const double perTwip = (mapping.XMax - mapping.XMin) / mapping.PlotWidth;
    // Raising last to at least 0 keeps the upper bound above -1, as std::clamp requires.
    const double beyond = static_cast<double>(std::max(last, 0)) + 1.0;
    const auto sampleAt = [&](double twips) {
        return std::clamp(mapping.XMin + twips * perTwip, -1.0, beyond);
    };
    const int first = static_cast<int>(std::floor(sampleAt(area.left() - kPixel)));
    const int end = static_cast<int>(std::ceil(sampleAt(area.right() + kPixel))) + 1;
    // A line goes by the sample it ends at, so the lowest is 1. With XMin 10.5 the first is 12,
    // joining 11 and 12. A first beyond last means no lines.
    return {std::max({first, 1, static_cast<int>(std::ceil(mapping.XMin)) + 1}), std::min(end, last)};
}

// Compares bounding boxes only: false is certain, but a slanting line may pass the test and still
// miss the area.
bool PlotFigure::mayReach(const PlotStroke& stroke, const QRectF& area) {
    const qreal grow = (stroke.widthPixels + 1) * kPixel;
    return std::max(stroke.from.x(), stroke.to.x()) + grow >= area.left() &&
           std::min(stroke.from.x(), stroke.to.x()) - grow <= area.right() &&
           std::max(stroke.from.y(), stroke.to.y()) + grow >= area.top() &&
           std::min(stroke.from.y(), stroke.to.y()) - grow <= area.bottom();
}

void PlotFigure::points(const TraceSamples& trace, int channel, SampleSpan span,
                        std::vector<QPointF>& points) const {
    const std::span<const float> samples = samplesOf(trace, channel, span);
    points.resize(samples.size());
    mapSamples(mapping, range[static_cast<std::size_t>(channel)], samples.data(), samples.size(), span.first,
               points.data());
}

// Cuts the span's end to the samples there are, but not its start, which must not be negative: 50
// samples and a span of 40 to 80 give ten points.
void PlotFigure::points(std::span<const float> samples, int channel, SampleSpan span,
                        std::vector<QPointF>& points) const {
    const int last = std::min(span.last, static_cast<int>(samples.size()) - 1);
    const std::size_t count = last >= span.first ? static_cast<std::size_t>(last - span.first + 1) : 0;
    points.resize(count);
    // With no points, first may lie past the end of the samples, where even forming the pointer is
    // not allowed.
    if (count > 0)
        mapSamples(mapping, range[static_cast<std::size_t>(channel)], samples.data() + span.first, count,
                   span.first, points.data());
}

PlotStroke PlotFigure::zeroLine() const {
    const float middle = mapping.PlotHeight / 2;
    return {{0, middle}, {mapping.PlotWidth, middle}, PlotInk::Centre, 1};
}

std::vector<TimeAxis::Tick> PlotFigure::timeLabels() const {
    std::vector<TimeAxis::Tick> ticks =
        TimeAxis::ticks(mapping.XMin, mapping.XMax, mapping.PlotWidth, samplesPerSecond);
    // Changes x from sample number to twips, so callers must not map it again. In a zoomed grid
    // the labels meet the lines, as both use the same ticks.
    for (TimeAxis::Tick& tick : ticks)
        tick.x = mapping.px(tick.x);
    return ticks;
}

SampleSpan PlotFigure::shown(const TraceSamples& trace, bool onlyRecorded) const {
    const int last = onlyRecorded ? trace.recorded - 1 : static_cast<int>(std::lround(mapping.XMax));
    // XMin is cut down to a whole sample, so 10.7 starts at 10. With nothing recorded last is -1,
    // which makes the span empty.
    return {std::max(0, static_cast<int>(mapping.XMin)),
            std::min(last, static_cast<int>(trace.rate.size()) - 1)};
}

// Range and scale maximum are replaced together, so points made earlier no longer match the labels
// and must be made again.
void PlotFigure::autoScale(const TraceSamples& trace, SampleSpan span) {
    for (int c = 0; c < 2; ++c) {
        const PlotScale::AutoScaled scaled = PlotScale::autoScale(samplesOf(trace, c, span));
        range[static_cast<std::size_t>(c)] = scaled.range;
        ScaleMax[static_cast<std::size_t>(c)] = scaled.scaleMax;
    }
}
