#include "tuning/PlotCanvas.h"

#include "platform/DisplayRefresh.h"
#include "platform/Twips.h"

#include <QPainter>
#include <QResizeEvent>

namespace {

QPointF toPixels(QPointF twips) {
    return twips / static_cast<qreal>(Twips::kPerPixel);
}

} // namespace

PlotCanvas::PlotCanvas(QWidget* parent) : QWidget(parent), m_background(Qt::gray) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

float PlotCanvas::plotWidth() const {
    return static_cast<float>(Twips::fromPixels(width()));
}

float PlotCanvas::plotHeight() const {
    return static_cast<float>(Twips::fromPixels(height()));
}

const QImage& PlotCanvas::picture() const {
    finishDrawing();
    return m_picture;
}

void PlotCanvas::clear(const QColor& colour) {
    finishDrawing();
    m_background = colour;
    m_picture.fill(colour);
    m_wholeChanged = true;
    update();
}

void PlotCanvas::line(QPointF from, QPointF to, const QColor& colour, int widthPixels) {
    if (m_picture.isNull())
        return;
    usePen(colour, widthPixels);
    const QPointF a = toPixels(from);
    const QPointF b = toPixels(to);
    m_painter.drawLine(a, b);
    const int grow = widthPixels + 1;
    // After a clear the whole surface is to be shown anyway; otherwise only the lines' own area.
    if (!m_wholeChanged)
        changed(QRectF(a, b).normalized().toAlignedRect().adjusted(-grow, -grow, grow, grow));
}

void PlotCanvas::changed(const QRect& area) {
    m_changed |= area;
    if (m_repaintAsked)
        return;
    // The lines of several samples arrive between two refreshes; the refresh repaints them together.
    DisplayRefresh* refresh = DisplayRefresh::current();
    m_repaintAsked = refresh && refresh->repaintSoon(this, [this] { showChanged(); });
    if (!m_repaintAsked)
        showChanged();
}

void PlotCanvas::showChanged() {
    update(m_changed);
    m_changed = QRect();
    m_repaintAsked = false;
}

void PlotCanvas::polyline(std::span<const QPointF> points, const QColor& colour, int widthPixels) {
    if (m_picture.isNull() || points.size() < 2)
        return;
    usePen(colour, widthPixels);
    m_pixelPoints.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        m_pixelPoints[i] = toPixels(points[i]);
    m_painter.drawPolyline(m_pixelPoints.data(), static_cast<int>(m_pixelPoints.size()));
    if (!m_wholeChanged)
        update();
}

void PlotCanvas::usePen(const QColor& colour, int widthPixels) {
    // One painter serves every line until the picture is shown: a full redraw of a long trace is
    // thousands of lines, and a painter of its own for each would cost more than the lines.
    if (!m_painter.isActive()) {
        m_painter.begin(&m_picture);
        m_penWidth = -1;
    }
    if (colour == m_penColour && widthPixels == m_penWidth)
        return;
    m_penColour = colour;
    m_penWidth = widthPixels;
    // The plot uses a handful of pens, alternating with every sample: each is made once.
    for (const Pen& pen : m_pens)
        if (pen.colour == colour && pen.width == widthPixels) {
            m_painter.setPen(pen.pen);
            return;
        }
    m_pens.push_back({colour, widthPixels, QPen(colour, widthPixels, Qt::SolidLine, Qt::FlatCap)});
    m_painter.setPen(m_pens.back().pen);
}

void PlotCanvas::finishDrawing() const {
    if (m_painter.isActive())
        m_painter.end();
}

void PlotCanvas::paintEvent(QPaintEvent* event) {
    // The drawing painter stays open: it writes straight into the picture, which is shown as it is.
    m_wholeChanged = false;
    QPainter painter(this);
    painter.drawImage(event->rect(), m_picture, event->rect());
}

void PlotCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    finishDrawing();
    m_picture = QImage(event->size(), QImage::Format_RGB32);
    m_picture.fill(m_background);
    m_wholeChanged = false;
    emit resized();
}
