/*
 * Draws the overlaid runs onto the canvas, both channels of a run in that run's colour. draw()
 * lays down whole traces over a span, while drawIn() puts back only the segments that may reach an
 * area. Both take their geometry from the figure and end with the zero line, because the overlays
 * may have covered it.
 */
#include "tuning/PlotOverlays.h"

#include "tuning/PlotCanvas.h"
#include "tuning/PlotRenderer.h"

const std::array<QColor, PlotOverlays::kMost>& PlotOverlays::colours() {
    // Three darker and one paler than the grey background, away from the cyan and yellow of the live
    // traces, the reference's dimmed ones, the marker's white and the grid's greens.
    static const std::array<QColor, kMost> kColours{QColor(0, 0, 0), QColor(160, 255, 120), QColor(0, 0, 170),
                                                    QColor(110, 0, 0)};
    return kColours;
}

void PlotOverlays::draw(const PlotFigure& figure, PlotCanvas& canvas, SampleSpan span,
                        std::vector<QPointF>& points) const {
    // One sample makes no line, so a span of a single sample is skipped too.
    if (m_overlays.empty() || span.last <= span.first)
        return;
    for (const Overlay& overlay : m_overlays)
        for (int c = 0; c < 2; ++c) {
            // The same buffer is refilled for each channel, so its points must be drawn before the
            // next turn.
            figure.points(c == 0 ? *overlay.rate : *overlay.error, c, span, points);
            canvas.polyline(points, overlay.colour, 1);
        }
    const PlotStroke zero = figure.zeroLine();
    canvas.line(zero.from, zero.to, PlotRenderer::colour(zero.ink), zero.widthPixels);
}

void PlotOverlays::drawIn(const PlotFigure& figure, PlotCanvas& canvas, const QRectF& area) const {
    if (m_overlays.empty())
        return;
    for (const Overlay& overlay : m_overlays) {
        const std::vector<float>* channels[] = {overlay.rate, overlay.error};
        // The last index comes from the rate alone, so the error must hold at least as many
        // samples.
        const SampleSpan under = figure.segmentsReaching(area, static_cast<int>(overlay.rate->size()) - 1);
        // k is the sample a segment ends at. The loop reads k - 1, so the span must start at 1 or
        // later.
        for (int k = under.first; k <= under.last; ++k) {
            const auto i = static_cast<std::size_t>(k);
            for (int c = 0; c < 2; ++c) {
                const std::vector<float>& v = *channels[c];
                const auto segment = figure.segment(k - 1, k, v[i - 1], v[i], c);
                // The span chose by sample; this tests the channel's own stroke. A stroke that
                // passes is drawn whole, even beyond the area.
                if (segment && PlotFigure::mayReach(*segment, area))
                    canvas.line(segment->from, segment->to, overlay.colour, segment->widthPixels);
            }
        }
    }
    const PlotStroke zero = figure.zeroLine();
    if (PlotFigure::mayReach(zero, area))
        canvas.line(zero.from, zero.to, PlotRenderer::colour(zero.ink), zero.widthPixels);
}
