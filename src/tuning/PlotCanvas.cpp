#include "tuning/PlotCanvas.h"

#include "platform/DirectPixels.h"
#include "platform/DisplayRefresh.h"
#include "platform/Twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QPointF toPixels(QPointF twips) {
    return twips / static_cast<qreal>(Twips::kPerPixel);
}

// A pixel position as a whole number, held within a range that no picture reaches so that a position
// far outside (or none at all) cannot overflow.
int wholePixels(qreal v) {
    constexpr qreal kFar = 1 << 24;
    return std::isnan(v) ? -static_cast<int>(kFar) : static_cast<int>(std::clamp(v, -kFar, kFar));
}

// The first and last pixel whose centre lies in [from, to).
std::pair<int, int> centresWithin(qreal from, qreal to) {
    return {wholePixels(std::ceil(from - 0.5)), wholePixels(std::ceil(to - 0.5)) - 1};
}

// A line one pixel wide: along its longer direction, each pixel whose centre lies between the ends takes
// the pixel the line crosses at that centre, as the toolkit draws a thin line without smoothing.
void thinLine(QImage& picture, QPointF a, QPointF b, QRgb colour) {
    const bool steep = std::abs(b.y() - a.y()) > std::abs(b.x() - a.x());
    if (steep) {
        a = a.transposed();
        b = b.transposed();
    }
    if (b.x() < a.x())
        std::swap(a, b);
    const int along = steep ? picture.height() : picture.width();
    const int across = steep ? picture.width() : picture.height();
    auto [first, last] = centresWithin(a.x(), b.x());
    first = std::max(first, 0);
    last = std::min(last, along - 1);
    const qreal slope = (b.y() - a.y()) / (b.x() - a.x());
    uchar* const pixels = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    for (int i = first; i <= last; ++i) {
        const int j = wholePixels(std::floor(a.y() + (i + 0.5 - a.x()) * slope));
        if (j < 0 || j >= across)
            continue;
        const int x = steep ? j : i;
        const int y = steep ? i : j;
        reinterpret_cast<QRgb*>(pixels + y * stride)[x] = colour;
    }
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

void PlotCanvas::clear(const QColor& colour) {
    m_background = colour;
    m_picture.fill(colour);
    m_wholeChanged = true;
    update();
}

void PlotCanvas::line(QPointF from, QPointF to, const QColor& colour, int widthPixels) {
    if (m_picture.isNull())
        return;
    const QRect area = drawLine(toPixels(from), toPixels(to), colour.rgb(), widthPixels);
    // After a clear the whole surface is to be shown anyway; otherwise only the line's own area.
    if (!m_wholeChanged)
        changed(area);
}

QRect PlotCanvas::drawLine(QPointF a, QPointF b, QRgb colour, int widthPixels) {
    const int grow = std::clamp(widthPixels, 0, 1000) + 1;
    const QRect area = QRect(QPoint(wholePixels(std::floor(std::min(a.x(), b.x()))) - grow,
                                    wholePixels(std::floor(std::min(a.y(), b.y()))) - grow),
                             QPoint(wholePixels(std::ceil(std::max(a.x(), b.x()))) + grow,
                                    wholePixels(std::ceil(std::max(a.y(), b.y()))) + grow))
                           .intersected(m_picture.rect());
    if (widthPixels <= 1) {
        thinLine(m_picture, a, b, colour);
        return area;
    }
    const qreal half = widthPixels / 2.0;
    if (a.x() == b.x() || a.y() == b.y()) {
        // A wide line across or along the plot is a rectangle centred on it, ending where the line ends.
        const QRectF band = a.x() == b.x() ? QRectF(QPointF(a.x() - half, std::min(a.y(), b.y())),
                                                    QPointF(a.x() + half, std::max(a.y(), b.y())))
                                           : QRectF(QPointF(std::min(a.x(), b.x()), a.y() - half),
                                                    QPointF(std::max(a.x(), b.x()), a.y() + half));
        const auto [left, right] = centresWithin(band.left(), band.right());
        const auto [top, bottom] = centresWithin(band.top(), band.bottom());
        const QRect pixels = QRect(QPoint(left, top), QPoint(right, bottom)).intersected(m_picture.rect());
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(m_picture.scanLine(y)) + pixels.left(), pixels.width(),
                        colour);
        return area;
    }
    QPainter painter(&m_picture); // a wide slanting line: none of the plot's own
    painter.setPen(QPen(QColor(colour), widthPixels, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(a, b);
    return area;
}

void PlotCanvas::changed(const QRect& area) {
    m_changed |= area;
    if (m_repaintAsked)
        return;
    // The lines of several samples arrive between two refreshes; the refresh repaints them together.
    DisplayRefresh* refresh = DisplayRefresh::current();
    m_repaintAsked = refresh && refresh->repaintSoon(this, this);
    if (!m_repaintAsked)
        markChanged();
}

QRect PlotCanvas::prepareChanged() {
    // After a clear the toolkit shows the whole picture.
    return m_wholeChanged ? QRect() : m_changed;
}

void PlotCanvas::writeChanged(DirectPixels& pixels) {
    pixels.copy(m_picture, m_changed);
    m_changed = QRect();
    m_repaintAsked = false;
}

void PlotCanvas::markChanged() {
    update(m_changed);
    m_changed = QRect();
    m_repaintAsked = false;
}

void PlotCanvas::polyline(std::span<const QPointF> points, const QColor& colour, int widthPixels) {
    if (m_picture.isNull() || points.size() < 2)
        return;
    const QRgb rgb = colour.rgb();
    QPointF from = toPixels(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF to = toPixels(points[i]);
        drawLine(from, to, rgb, widthPixels);
        from = to;
    }
    if (!m_wholeChanged)
        update();
}

void PlotCanvas::paintEvent(QPaintEvent* event) {
    m_wholeChanged = false;
    // The picture is shown as it is: copied straight in where the window's paint allows it.
    QPoint offset;
    DirectPixels direct(redirected(&offset), offset, sharedPainter() != nullptr, event->region());
    if (direct.usable()) {
        direct.copy(m_picture, event->rect());
        return;
    }
    QPainter painter(this);
    painter.drawImage(event->rect(), m_picture, event->rect());
}

void PlotCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_picture = QImage(event->size(), QImage::Format_RGB32);
    m_picture.fill(m_background);
    m_wholeChanged = false;
    emit resized();
}
