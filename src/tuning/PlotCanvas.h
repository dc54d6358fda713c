#pragma once

#include "platform/DisplayRefresh.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <span>

/// The tuning plot's drawing surface. It draws into a picture of its own size that it keeps, so that a
/// covered window never loses its trace and each sample costs only its own lines; painting the widget
/// shows the picture. Positions are in twips from the surface's top left corner, line widths in pixels.
/// Lines are drawn straight into the picture's pixels: a sample's two short lines cost a painter more
/// than their pixels, and they come a hundred times a second.
class PlotCanvas : public QWidget, private DirectRepaint {
    Q_OBJECT
public:
    explicit PlotCanvas(QWidget* parent = nullptr);

    /// Inner width and height in twips.
    float plotWidth() const;
    float plotHeight() const;

    void clear(const QColor& colour);
    void line(QPointF from, QPointF to, const QColor& colour, int widthPixels);
    /// Lines joining the points in turn, in one go: a whole trace of a channel.
    void polyline(std::span<const QPointF> points, const QColor& colour, int widthPixels);

    /// The picture as drawn, for a look at its pixels.
    const QImage& picture() const { return m_picture; }

signals:
    /// The surface has a new size and an empty picture: the plot must be drawn again.
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Draws a line in pixels and returns the area it may have changed.
    QRect drawLine(QPointF from, QPointF to, QRgb colour, int widthPixels);
    void changed(const QRect& area);
    QRect prepareChanged() override;
    void writeChanged(DirectPixels& pixels) override;
    void markChanged() override;

    QImage m_picture;
    bool m_wholeChanged = false; ///< cleared since the last paint: all of it is to be shown
    QColor m_background;
    QRect m_changed;             ///< drawn since the last repaint request went out
    bool m_repaintAsked = false; ///< the display refresh will ask for the changed area
};
