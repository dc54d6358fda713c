#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>

class QPaintDevice;

/// Copies a widget's pixels straight into the picture that its window is painted into, in a paint event
/// or at the display's refresh. Setting up a painter costs more than a small value or a strip of plot
/// costs to copy, and the live display shows those many times a second. Only where the picture is plain
/// 32-bit pixels at one pixel per unit, not through a shared painter (as when a widget is rendered into
/// another picture); elsewhere the widget paints with a painter as usual.
class DirectPixels {
public:
    /// redirectedTo and offset as the widget's redirected() reports them during its paint event; region:
    /// the event's region, outside which nothing is written.
    DirectPixels(QPaintDevice* redirectedTo, QPoint offset, bool sharedPainter, const QRegion& region);
    /// A window's picture itself, the widget's top left corner at a point of it; region in the widget's
    /// coordinates.
    DirectPixels(QPaintDevice* picture, QPoint widgetAt, const QRegion& region);

    /// True where pixels can be written straight into the device.
    static bool suits(const QPaintDevice* device);

    bool usable() const { return m_target != nullptr; }

    /// Copies an opaque picture (32-bit RGB; anything else is left out) to a point of the widget.
    void copy(const QImage& source, QPoint at);
    /// Copies part of an opaque picture to the same place in the widget.
    void copy(const QImage& source, const QRect& part);

private:
    /// Calls row(y, left, width, pixels of the picture's row that holds the widget's row y) for each row
    /// of the area inside the region and the picture.
    template <typename Row> void eachClippedRow(const QRect& area, Row&& row);
    /// Copies the area of the widget from the source, whose top left corner lies at origin in the widget.
    void copyArea(const QImage& source, const QRect& area, QPoint origin);

    QImage* m_target = nullptr;
    QPoint m_offset; ///< from widget to picture
    QRegion m_region;
};
