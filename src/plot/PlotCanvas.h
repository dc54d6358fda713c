#pragma once

#include "platform/UpdateCoalescer.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QWidget>
#include <optional>
#include <span>
#include <vector>

/// The tuning plot's drawing surface. It draws into a QImage of its size in device pixels that it keeps,
/// so a covered window never loses its trace and each sample costs only its own lines; its paint event
/// shows the image. Positions are in twips from the surface's top left corner, line widths in pixels.
class PlotCanvas : public QWidget, private CoalescedWidget {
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
    /// The same one pixel wide, each line set pixel by pixel where a pixel of the image is one of the
    /// widget's: many long lines at once (the overlays) without the painter's cost per line.
    void thinPolyline(std::span<const QPointF> points, const QColor& colour);
    /// Until unclip(), draws only the pixels whose centres lie inside the area, so that part of the plot
    /// can be drawn again exactly as a whole line would have left it. False, and nothing clipped, when
    /// no pixel's centre lies inside it.
    bool clipTo(const QRectF& area);
    void unclip();
    /// A line of text in the widget's font, its baseline's left end at a point.
    void text(QPointF at, const QString& text, const QColor& colour);
    /// Fills the pixels whose centres lie inside the area (and inside the clip).
    void fill(const QRectF& area, const QColor& colour);
    /// The device pixels whose centres lie inside an area given in twips.
    QRect devicePixels(const QRectF& area) const;

    /// The image as drawn, at the widget's size times its device-pixel ratio.
    const QImage& picture() const;

signals:
    /// The surface has a new size or pixel ratio and an empty image: the plot must be drawn again.
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// Makes the image again at the widget's size and device-pixel ratio.
    void makeImage();
    /// The clip in the painter's own coordinates, or none.
    void applyClip();
    /// The painter that draws into the image, opened with the pen asked for.
    QPainter& painterFor(const QColor& colour, int widthPixels);
    /// Ends the drawing painter, so the image may be shown, read or replaced.
    void finishDrawing() const;
    /// Where drawing may change pixels: the clip, or else the whole image; in device pixels.
    QRect drawable() const;
    void changed(const QRect& area);
    void showChanges() override;

    QImage m_picture;
    // One painter serves every line until the image is shown: opening one costs more than a sample's
    // two short lines, and a full redraw is thousands of lines.
    mutable QPainter m_painter;
    std::vector<QPen> m_pens;
    std::vector<QPointF> m_pixels; ///< a polyline's points in pixels, kept to allocate once
    QColor m_background;
    std::optional<QRect> m_clip; ///< in device pixels
    QRect m_clipLogical;         ///< the clip's pixels within the widget's own
    QRect m_changed;             ///< drawn since the last refresh, in widget coordinates
    bool m_wholeChanged = false; ///< cleared since the last paint: all of it is to be shown
    bool m_changeDue = false;    ///< a refresh will show m_changed
};
