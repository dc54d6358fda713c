#include "plot/PlotCanvas.h"

#include "platform/Twips.h"
#include "plot/NotCounted.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Far beyond any widget, yet well inside what QPainter's fixed-point rasteriser takes: a fuzzed tuning
// file holds values near 1e38.
constexpr qreal kFar = 1 << 20;

QPointF toPixels(QPointF twips) {
    const auto held = [](qreal v) { return std::isnan(v) ? -kFar : std::clamp(v, -kFar, kFar); };
    const QPointF p = twips / static_cast<qreal>(Twips::kPerPixel);
    return {held(p.x()), held(p.y())};
}

int wholePixels(qreal v) {
    return static_cast<int>(std::clamp(v, -kFar, kFar));
}

// The first and last pixel whose centre lies in [from, to).
std::pair<int, int> centresWithin(qreal from, qreal to) {
    return {wholePixels(std::ceil(from - 0.5)), wholePixels(std::ceil(to - 0.5)) - 1};
}

// Sets count pixels from the first on, step pixels apart.
QMT_NOT_COUNTED void setPixels(QRgb* first, qsizetype step, int count, QRgb colour) {
    for (int k = 0; k < count; ++k, first += step)
        *first = colour;
}

// The pixels of a line's points, for the thousands of a whole trace.
QMT_NOT_COUNTED void toPixelPoints(std::span<const QPointF> twips, QPointF* pixels) {
    const QPointF* from = twips.data();
    for (std::size_t k = 0; k < twips.size(); ++k)
        pixels[k] = toPixels(from[k]);
}

// A line one device pixel wide, in device pixels: along its longer direction, each pixel whose centre
// lies between the ends takes the pixel the line crosses at that centre, as QPainter draws a thin line
// without antialiasing. A sample's lines come a hundred times a second, and setting up QPainter's
// stroker costs more than their few pixels. Only pixels within the given ones are set.
void thinLine(QImage& image, QRect within, QPointF a, QPointF b, QRgb colour) {
    const bool steep = std::abs(b.y() - a.y()) > std::abs(b.x() - a.x());
    if (steep) {
        a = a.transposed();
        b = b.transposed();
        within = QRect(within.y(), within.x(), within.height(), within.width());
    }
    if (b.x() < a.x())
        std::swap(a, b);
    if (std::floor(std::max(a.y(), b.y())) < within.top() ||
        std::floor(std::min(a.y(), b.y())) > within.bottom())
        return;
    auto [first, last] = centresWithin(a.x(), b.x());
    first = std::max(first, within.left());
    last = std::min(last, within.right());
    const qreal slope = (b.y() - a.y()) / (b.x() - a.x());
    uchar* const pixels = image.bits();
    const qsizetype stride = image.bytesPerLine();
    if (slope == 0) {
        // Along a row or a column, as the grid's lines: every centre takes the same pixel across.
        const int j = wholePixels(std::floor(a.y()));
        if (first > last || j < within.top() || j > within.bottom())
            return;
        if (!steep)
            setPixels(reinterpret_cast<QRgb*>(pixels + j * stride) + first, 1, last - first + 1, colour);
        else
            setPixels(reinterpret_cast<QRgb*>(pixels + first * stride) + j,
                      stride / static_cast<qsizetype>(sizeof(QRgb)), last - first + 1, colour);
        return;
    }
    for (int i = first; i <= last; ++i) {
        const int j = wholePixels(std::floor(a.y() + (i + 0.5 - a.x()) * slope));
        if (j < within.top() || j > within.bottom())
            continue;
        const int x = steep ? j : i;
        const int y = steep ? i : j;
        reinterpret_cast<QRgb*>(pixels + y * stride)[x] = colour;
    }
}

// A rectangle of device pixels in the logical pixels a painter on the image works in.
QRectF logicalPixels(const QRect& device, qreal ratio) {
    return {device.x() / ratio, device.y() / ratio, device.width() / ratio, device.height() / ratio};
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

QRect PlotCanvas::devicePixels(const QRectF& area) const {
    const qreal k = m_picture.devicePixelRatio() / Twips::kPerPixel;
    const auto firstCentre = [k](qreal twips) { return wholePixels(std::ceil(twips * k - 0.5)); };
    return {QPoint(firstCentre(area.left()), firstCentre(area.top())),
            QPoint(firstCentre(area.right()) - 1, firstCentre(area.bottom()) - 1)};
}

QRect PlotCanvas::drawable() const {
    return m_clip.value_or(m_picture.rect());
}

void PlotCanvas::applyClip() {
    if (m_clip)
        m_painter.setClipRect(logicalPixels(*m_clip, m_picture.devicePixelRatio()));
    else
        m_painter.setClipping(false);
}

bool PlotCanvas::clipTo(const QRectF& area) {
    const QRect pixels = devicePixels(area) & m_picture.rect();
    if (pixels.isEmpty())
        return false;
    m_clip = pixels;
    m_clipLogical = logicalPixels(pixels, m_picture.devicePixelRatio()).toAlignedRect();
    if (m_painter.isActive())
        applyClip();
    return true;
}

void PlotCanvas::unclip() {
    m_clip.reset();
    if (m_painter.isActive())
        applyClip();
}

QPainter& PlotCanvas::painterFor(const QColor& colour, int widthPixels) {
    if (!m_painter.isActive()) {
        m_painter.begin(&m_picture);
        if (m_clip)
            applyClip();
    }
    const int width = std::clamp(widthPixels, 0, 1000);
    // The plot uses a handful of pens, alternating with every sample: each is made once.
    auto pen = std::find_if(m_pens.begin(), m_pens.end(),
                            [&](const QPen& p) { return p.color() == colour && p.width() == width; });
    if (pen == m_pens.end())
        pen = m_pens.insert(m_pens.end(), QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    m_painter.setPen(*pen);
    return m_painter;
}

void PlotCanvas::finishDrawing() const {
    if (m_painter.isActive())
        m_painter.end();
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
    const QPointF a = toPixels(from);
    const QPointF b = toPixels(to);
    const qreal ratio = m_picture.devicePixelRatio();
    const int grow = std::clamp(widthPixels, 0, 1000) + 1;
    const QRect reach(QPoint(wholePixels(std::floor(std::min(a.x(), b.x()))) - grow,
                             wholePixels(std::floor(std::min(a.y(), b.y()))) - grow),
                      QPoint(wholePixels(std::ceil(std::max(a.x(), b.x()))) + grow,
                             wholePixels(std::ceil(std::max(a.y(), b.y()))) + grow));
    const QRect shown = m_clip ? reach & m_clipLogical : reach;
    if (shown.isEmpty())
        return; // most of the grid lies outside a strip drawn again
    if (qRound(std::max(widthPixels, 1) * ratio) == 1) {
        finishDrawing();
        thinLine(m_picture, drawable(), a * ratio, b * ratio, colour.rgb());
    } else {
        painterFor(colour, widthPixels).drawLine(a, b);
    }
    // After a clear the whole surface is to be shown anyway; otherwise only the line's own area.
    if (!m_wholeChanged)
        changed(shown);
}

void PlotCanvas::fill(const QRectF& area, const QColor& colour) {
    if (m_picture.isNull())
        return;
    const QRect pixels = devicePixels(area) & drawable();
    if (pixels.isEmpty())
        return;
    finishDrawing();
    const QRgb rgb = colour.rgb();
    uchar* const rows = m_picture.bits();
    const qsizetype stride = m_picture.bytesPerLine();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        setPixels(reinterpret_cast<QRgb*>(rows + y * stride) + pixels.left(), 1, pixels.width(), rgb);
    if (!m_wholeChanged)
        changed(logicalPixels(pixels, m_picture.devicePixelRatio()).toAlignedRect());
}

void PlotCanvas::polyline(std::span<const QPointF> points, const QColor& colour, int widthPixels) {
    if (m_picture.isNull() || points.size() < 2)
        return;
    m_pixels.resize(points.size());
    toPixelPoints(points, m_pixels.data());
    painterFor(colour, widthPixels).drawPolyline(m_pixels.data(), static_cast<int>(m_pixels.size()));
    if (!m_wholeChanged)
        update();
}

void PlotCanvas::text(QPointF at, const QString& text, const QColor& colour) {
    if (m_picture.isNull() || text.isEmpty())
        return;
    QPainter& painter = painterFor(colour, 1);
    painter.setFont(font());
    painter.drawText(toPixels(at), text);
    if (!m_wholeChanged)
        update();
}

void PlotCanvas::thinPolyline(std::span<const QPointF> points, const QColor& colour) {
    if (m_picture.isNull() || points.size() < 2)
        return;
    const qreal ratio = m_picture.devicePixelRatio();
    if (qRound(ratio) != 1 || ratio != 1.0) {
        polyline(points, colour, 1);
        return;
    }
    finishDrawing();
    const QRect within = drawable();
    const QRgb rgb = colour.rgb();
    QPointF from = toPixels(points[0]);
    for (std::size_t k = 1; k < points.size(); ++k) {
        const QPointF to = toPixels(points[k]);
        thinLine(m_picture, within, from, to, rgb);
        from = to;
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
    m_changeDue = false;
    update(m_changed);
    m_changed = QRect();
}

void PlotCanvas::paintEvent(QPaintEvent* event) {
    if (m_picture.devicePixelRatio() != devicePixelRatioF())
        makeImage(); // on a screen of another scale: drawn again at once
    finishDrawing();
    m_wholeChanged = false;
    const QRect area = event->rect();
    const qreal ratio = m_picture.devicePixelRatio();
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
    finishDrawing();
    const qreal ratio = devicePixelRatioF();
    m_picture = QImage(size() * ratio, QImage::Format_RGB32);
    m_picture.setDevicePixelRatio(ratio);
    m_picture.fill(m_background);
    m_clip.reset();
    m_wholeChanged = false;
    m_changed = QRect();
    emit resized();
    update();
}
