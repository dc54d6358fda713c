#include "plot/PlotRenderer.h"

#include "platform/Controls.h"
#include "platform/Twips.h"
#include "plot/PlotCanvas.h"
#include "plot/PlotOverlays.h"

#include <QLabel>
#include <cmath>

namespace {

// In the order of PlotInk.
const QColor kInkColours[] = {
    QColor(128, 128, 128), // background, and erasing
    QColor(43, 138, 11),   // ordinary grid lines
    QColor(65, 214, 15),   // the middle grid lines and the border
    QColor(255, 255, 255), // the circular display's marker
    QColor(0, 255, 255),   // channel 0, the axis rate
    QColor(255, 255, 1),   // channel 1, the axis error
    // A reference in dark shades of the channels' colours: three times darker than the background at
    // least, so that it stands out of it, and far from the bright live traces over it.
    QColor(0, 56, 56),    // a reference's axis rate
    QColor(52, 52, 0),    // a reference's axis error
    QColor(255, 96, 255), // the marks of where the step figures come from
};

int pixels(float twips) {
    return static_cast<int>(std::lround(twips / Twips::kPerPixel));
}

} // namespace

PlotRenderer::PlotRenderer(PlotFigure& figure, PlotCanvas& canvas, const Labels& rateLabels,
                           const Labels& errorLabels)
    : m_figure(figure), m_canvas(canvas), m_rateLabels(rateLabels), m_errorLabels(errorLabels) {}

const QColor& PlotRenderer::colour(PlotInk ink) {
    return kInkColours[static_cast<std::size_t>(ink)];
}

void PlotRenderer::draw(const PlotStroke& stroke) {
    m_canvas.line(stroke.from, stroke.to, colour(stroke.ink), stroke.widthPixels);
}

void PlotRenderer::prepareSurface(bool clearAndGrid) {
    m_figure.PlotLeft = static_cast<float>(Twips::fromPixels(m_canvas.x()));
    m_figure.mapping.PlotWidth = m_canvas.plotWidth();
    m_figure.mapping.PlotHeight = m_canvas.plotHeight();
    if (clearAndGrid) {
        m_canvas.clear(colour(PlotInk::Background));
        m_markerAt.reset();
        m_grid = m_figure.grid();
        for (const PlotStroke& line : m_grid)
            draw(line);
    }
    m_erasedTo = 0; // a new trace begins, or the surface was drawn whole
    LabelYAxes();
    for (const PlotStroke& side : m_figure.border())
        draw(side);
}

void PlotRenderer::InitGraphFull() {
    if (m_held)
        return;
    prepareSurface(true);
}

void PlotRenderer::InitGraphPartial() {
    if (m_held)
        return;
    prepareSurface(false);
}

void PlotRenderer::LabelYAxes() {
    for (int line = 1; line <= PlotFigure::kValueLines; ++line) {
        const auto k = static_cast<std::size_t>(line - 1);
        const ValueLabels labels = m_figure.valueLabels(line);
        const int top = pixels(labels.top);
        // The rate label's right edge stays where the designed size puts it, however wide the label is.
        m_rateLabels[k]->move(pixels(labels.rateRight) - m_rateLabels[k]->width(), top);
        m_errorLabels[k]->move(pixels(labels.errorLeft), top);
        m_rateLabels[k]->setText(labels.text[0]);
        m_errorLabels[k]->setText(labels.text[1]);
    }
}

void PlotRenderer::DrawSegment(int x1, int x2, float y1, float y2, int channel) {
    if (m_held)
        return;
    if (const auto segment = m_figure.segment(x1, x2, y1, y2, channel))
        draw(*segment);
}

void PlotRenderer::erasePreviousTrace(const TraceSamples& trace, int x1, int x2) {
    if (m_held)
        return;
    // The previous trace may have been drawn at another scale, from other samples or by a redraw's
    // joined lines, and erasing it in the background colour would cut the grid lines it crosses.
    // Where a strip has been drawn again since the surface was last drawn whole, none of it is left.
    const auto strip = m_figure.strip(x1, x2);
    if (!strip)
        return;
    QRectF area = *strip;
    area.setLeft(std::max(area.left(), m_erasedTo));
    if (area.width() <= 0)
        return;
    m_erasedTo = area.right();
    drawAgain(trace, area, x1);
}

void PlotRenderer::DrawCursor(const TraceSamples& trace, int x) {
    if (m_held)
        return;
    const auto strokes = m_figure.cursor(x);
    const std::optional<float> next =
        strokes ? std::optional<float>(static_cast<float>((*strokes)[0].from.x())) : std::nullopt;
    // The marker before goes whatever it stood on and however far it was, unless the new one takes
    // the same pixels, as it does for several samples where a sample is narrower than a pixel.
    const bool moved = !m_markerAt || !next ||
                       m_canvas.devicePixels(m_figure.markerArea(*m_markerAt)) !=
                           m_canvas.devicePixels(m_figure.markerArea(*next));
    if (m_markerAt && moved)
        for (const QRectF& area : m_figure.markerTrail(*m_markerAt, next))
            drawAgain(trace, area, x);
    m_markerAt = next;
    if (strokes)
        for (const PlotStroke& stroke : *strokes)
            draw(stroke);
}

void PlotRenderer::drawAgain(const TraceSamples& trace, QRectF area, int last) {
    area &= QRectF(0, 0, m_figure.mapping.PlotWidth, m_figure.mapping.PlotHeight);
    if (area.isEmpty() || !m_canvas.clipTo(area))
        return;
    m_canvas.fill(area, colour(PlotInk::Background));
    for (const PlotStroke& line : m_grid)
        if (PlotFigure::mayReach(line, area))
            draw(line);
    if (!m_figure.inside().contains(area))
        for (const PlotStroke& side : m_figure.border())
            draw(side);
    if (m_overlays)
        m_overlays->drawIn(m_figure, m_canvas, area);
    if (m_reference) {
        // Beneath the trace, as a full redraw draws it.
        const int referenceLast = static_cast<int>(m_reference->rate.size()) - 1;
        const SampleSpan under = m_figure.segmentsReaching(area, referenceLast);
        for (int k = under.first; k <= under.last; ++k) {
            const auto i = static_cast<std::size_t>(k);
            for (int c = 0; c < 2; ++c) {
                const std::span<const float> v = m_reference->channel(c);
                auto segment = m_figure.segment(k - 1, k, v[i - 1], v[i], c);
                if (segment && PlotFigure::mayReach(*segment, area)) {
                    segment->ink = PlotFigure::referenceInk(c);
                    draw(*segment);
                }
            }
        }
        const PlotStroke zero = m_figure.zeroLine();
        if (PlotFigure::mayReach(zero, area))
            draw(zero);
    }
    const SampleSpan span = m_figure.segmentsReaching(area, last);
    for (int k = span.first; k <= span.last; ++k) {
        const auto i = static_cast<std::size_t>(k);
        for (const auto& segment : {m_figure.segment(k - 1, k, trace.rate[i - 1], trace.rate[i], 0),
                                    m_figure.segment(k - 1, k, trace.error[i - 1], trace.error[i], 1)})
            if (segment && PlotFigure::mayReach(*segment, area))
                draw(*segment);
    }
    m_canvas.unclip();
}

void PlotRenderer::drawTrace(const TraceSamples& trace, SampleSpan span) {
    if (m_held)
        return;
    if (span.last <= span.first)
        return;
    // Neighbouring segments share their ends, so each channel is one line through its samples.
    for (int c = 0; c < 2; ++c) {
        m_figure.points(trace, c, span, m_points);
        m_canvas.polyline(m_points, colour(PlotFigure::ink(c)), 1);
    }
}

void PlotRenderer::drawReference(SampleSpan span) {
    if (m_held)
        return;
    if (m_overlays)
        m_overlays->draw(m_figure, m_canvas, span, m_points);
    if (!m_reference || span.last <= span.first)
        return;
    for (int c = 0; c < 2; ++c) {
        m_figure.points(m_reference->channel(c), c, span, m_points);
        m_canvas.polyline(m_points, colour(PlotFigure::referenceInk(c)), 1);
    }
    draw(m_figure.zeroLine());
}

void PlotRenderer::drawStrokes(const std::vector<PlotStroke>& strokes) {
    if (m_held)
        return;
    for (const PlotStroke& stroke : strokes)
        draw(stroke);
}

void PlotRenderer::LabelTimeAxis(QWidget* parent) {
    if (m_held)
        return;
    const std::vector<TimeAxis::Tick> ticks = m_figure.timeLabels();
    while (m_timeLabels.size() < ticks.size()) {
        auto* label = named(new QLabel(parent), indexedName("Timelb", static_cast<int>(m_timeLabels.size())));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_timeLabels.push_back(label);
    }
    const int top = m_canvas.y() + m_canvas.height() + 1;
    const int left = m_canvas.x();
    for (std::size_t k = 0; k < m_timeLabels.size(); ++k) {
        QLabel* label = m_timeLabels[k];
        if (k >= ticks.size()) {
            label->hide();
            continue;
        }
        // A redraw mostly labels the same times again: a label is sized only when its text or font asks.
        label->setText(ticks[k].text);
        if (label->size() != label->sizeHint())
            label->adjustSize();
        label->move(left + pixels(ticks[k].x) - label->width() / 2, top);
        label->show();
    }
}
