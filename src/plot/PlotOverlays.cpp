#include "plot/PlotOverlays.h"

#include "plot/PlotCanvas.h"
#include "plot/PlotRenderer.h"

#include <cmath>

namespace {

// Where several samples fall into one column of pixels, their first, lowest, highest and last point in
// the order they come draw the same column: a 60 s run is some ten samples a column.
void thinnedOut(std::vector<QPointF>& points) {
    std::size_t out = 0;
    std::size_t k = 0;
    while (k < points.size()) {
        const double column = std::floor(points[k].x() / Twips::kPerPixel);
        std::size_t end = k + 1;
        std::size_t low = k;
        std::size_t high = k;
        while (end < points.size() && std::floor(points[end].x() / Twips::kPerPixel) == column) {
            if (points[end].y() < points[low].y())
                low = end;
            if (points[end].y() > points[high].y())
                high = end;
            ++end;
        }
        std::size_t kept[] = {k, std::min(low, high), std::max(low, high), end - 1};
        std::size_t last = points.size();
        for (std::size_t i : kept)
            if (i != last) {
                points[out++] = points[i];
                last = i;
            }
        k = end;
    }
    points.resize(out);
}

} // namespace

const std::array<QColor, PlotOverlays::kMost>& PlotOverlays::colours() {
    // Three darker and one paler than the grey background, away from the cyan and yellow of the live
    // traces, the reference's dimmed ones, the marker's white and the grid's greens.
    static const std::array<QColor, kMost> kColours{QColor(0, 0, 0), QColor(160, 255, 120), QColor(0, 0, 170),
                                                    QColor(110, 0, 0)};
    return kColours;
}

void PlotOverlays::draw(const PlotFigure& figure, PlotCanvas& canvas, SampleSpan span,
                        std::vector<QPointF>& points) const {
    if (m_overlays.empty() || span.last <= span.first)
        return;
    for (const Overlay& overlay : m_overlays)
        for (int c = 0; c < 2; ++c) {
            figure.points(c == 0 ? *overlay.rate : *overlay.error, c, span, points);
            thinnedOut(points);
            canvas.thinPolyline(points, overlay.colour);
        }
    const PlotStroke zero = figure.zeroLine();
    canvas.line(zero.from, zero.to, PlotRenderer::colour(zero.ink), zero.widthPixels);
}

void PlotOverlays::drawIn(const PlotFigure& figure, PlotCanvas& canvas, const QRectF& area) const {
    if (m_overlays.empty())
        return;
    for (const Overlay& overlay : m_overlays) {
        const std::vector<float>* channels[] = {overlay.rate, overlay.error};
        const SampleSpan under = figure.segmentsReaching(area, static_cast<int>(overlay.rate->size()) - 1);
        for (int k = under.first; k <= under.last; ++k) {
            const auto i = static_cast<std::size_t>(k);
            for (int c = 0; c < 2; ++c) {
                const std::vector<float>& v = *channels[c];
                const auto segment = figure.segment(k - 1, k, v[i - 1], v[i], c);
                if (segment && PlotFigure::mayReach(*segment, area))
                    canvas.line(segment->from, segment->to, overlay.colour, segment->widthPixels);
            }
        }
    }
    const PlotStroke zero = figure.zeroLine();
    if (PlotFigure::mayReach(zero, area))
        canvas.line(zero.from, zero.to, PlotRenderer::colour(zero.ink), zero.widthPixels);
}
