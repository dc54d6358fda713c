/*
 * Keeps the plot as an off-screen image: drawing calls take twips and paint into m_picture, and
 * paintEvent() only copies the exposed part to the screen. Single lines gather their areas in
 * m_changed for one joint refresh, whereas clear() and polyline() refresh the whole widget. A new
 * size or screen scale discards the image, and resized() tells listeners that the content has to
 * be drawn again.
 */
#include "tuning/PlotCanvas.h"

#include "platform/Twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {

// Far beyond any widget, yet well inside what QPainter's fixed-point rasteriser takes: a fuzzed tuning
// file holds values near 1e38.
constexpr qreal kFar = 1 << 20;

QPointF toPixels(QPointF twips) {
    // NaN needs its own case because std::clamp would return it unchanged. A value of 1e38 ends at
    // 1048576.
    const auto held = [](qreal v) { return std::isnan(v) ? -kFar : std::clamp(v, -kFar, kFar); };
    const QPointF p = twips / static_cast<qreal>(Twips::kPerPixel);
    return {held(p.x()), held(p.y())};
}

QPen penFor(const QColor& colour, int widthPixels) {
    return QPen(colour, std::clamp(widthPixels, 0, 1000), Qt::SolidLine, Qt::FlatCap);
}

} // namespace

PlotCanvas::PlotCanvas(QWidget* parent) : QWidget(parent), m_background(Qt::gray) {
    // Qt then does not erase the widget before painting, so paintEvent() must cover the whole
    // exposed area, which the opaque image does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

float PlotCanvas::plotWidth() const {
    return static_cast<float>(Twips::fromPixels(width()));
}

float PlotCanvas::plotHeight() const {
    return static_cast<float>(Twips::fromPixels(height()));
}

void PlotCanvas::clear(const QColor& colour) {
    // Remembered so that makeImage() can fill a new image with the same colour.
    m_background = colour;
    m_picture.fill(colour);
    m_wholeChanged = true;
    update();
}

void PlotCanvas::line(QPointF from, QPointF to, const QColor& colour, int widthPixels) {
    if (m_picture.isNull())
        return;
    const QPointF a = toPixels(from);
    const QPointF b = toPixels(to);
    {
        QPainter painter(&m_picture);
        painter.setPen(penFor(colour, widthPixels));
        painter.drawLine(a, b);
    }
    // After a clear the whole surface is to be shown anyway; otherwise only the line's own area.
    if (!m_wholeChanged) {
        const int grow = std::clamp(widthPixels, 0, 1000) + 1;
        // The rectangle is normalized because a line may run left or upwards. With width 2, a line
        // from (10, 10) to (20, 12) marks 7 to 23 across and 7 to 15 down.
        changed(QRectF(a, b).normalized().toAlignedRect().adjusted(-grow, -grow, grow, grow));
    }
}

void PlotCanvas::polyline(std::span<const QPointF> points, const QColor& colour, int widthPixels) {
    if (m_picture.isNull() || points.size() < 2)
        return;
    std::vector<QPointF> pixels(points.size());
    std::transform(points.begin(), points.end(), pixels.begin(), toPixels);
    {
        QPainter painter(&m_picture);
        painter.setPen(penFor(colour, widthPixels));
        painter.drawPolyline(pixels.data(), static_cast<int>(pixels.size()));
    }
    if (!m_wholeChanged)
        update();
}

void PlotCanvas::changed(const QRect& area) {
    m_changed |= area.intersected(rect());
    // The lines of several samples arrive between two refreshes; one update shows them together.
    if (!m_changeDue) {
        m_changeDue = true;
        UpdateCoalescer::shared().showSoon(this, this);
    }
}

void PlotCanvas::showChanges() {
    // Reset so that the next line can ask for a refresh again; otherwise later lines would never
    // be shown.
    m_changeDue = false;
    update(m_changed);
    m_changed = QRect();
}

void PlotCanvas::paintEvent(QPaintEvent* event) {
    if (m_picture.devicePixelRatio() != devicePixelRatioF())
        makeImage(); // on a screen of another scale: drawn again at once
    m_wholeChanged = false;
    const QRect area = event->rect();
    const qreal ratio = m_picture.devicePixelRatio();
    // The source is counted in image pixels, the target in widget units: at ratio 1.5, an area at
    // (10, 20) of 40 by 30 reads from (15, 30), 60 by 45.
    const QRectF source(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio);
    QPainter painter(this);
    painter.drawImage(QRectF(area), m_picture, source);
}

void PlotCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    makeImage();
}

void PlotCanvas::changeEvent(QEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange)
        makeImage();
#endif
    QWidget::changeEvent(event);
}

void PlotCanvas::makeImage() {
    const qreal ratio = devicePixelRatioF();
    m_picture = QImage(size() * ratio, QImage::Format_RGB32);
    m_picture.setDevicePixelRatio(ratio);
    m_picture.fill(m_background);
    m_wholeChanged = false;
    m_changed = QRect();
    // Emitted only once the new image is filled, so that a listener can draw into it straight
    // away.
    emit resized();
    update();
}
