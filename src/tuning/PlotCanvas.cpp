#include "tuning/PlotCanvas.h"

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

void PlotCanvas::clear(const QColor& colour) {
    m_background = colour;
    m_picture.fill(colour);
    update();
}

void PlotCanvas::line(QPointF from, QPointF to, const QColor& colour, int widthPixels) {
    if (m_picture.isNull())
        return;
    QPainter painter(&m_picture);
    painter.setPen(QPen(colour, widthPixels, Qt::SolidLine, Qt::FlatCap));
    const QPointF a = toPixels(from);
    const QPointF b = toPixels(to);
    painter.drawLine(a, b);
    const int grow = widthPixels + 1;
    update(QRectF(a, b).normalized().toAlignedRect().adjusted(-grow, -grow, grow, grow));
}

void PlotCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), m_picture, event->rect());
}

void PlotCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_picture = QImage(event->size(), QImage::Format_RGB32);
    m_picture.fill(m_background);
    emit resized();
}
