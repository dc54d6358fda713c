#pragma once

#include "plot/PlotFigure.h"

#include <QColor>
#include <QPointF>
#include <array>
#include <vector>

class PlotCanvas;

/// Earlier runs laid beneath the live traces, each in a colour of its own. The colours stand out of the
/// plot's grey at least 3:1 and differ from the live traces, the marker and one another.
class PlotOverlays {
public:
    static constexpr std::size_t kMost = 4;
    static const std::array<QColor, kMost>& colours();

    struct Overlay {
        const std::vector<float>* rate;
        const std::vector<float>* error;
        QColor colour;
    };

    /// The runs drawn; their samples must outlive their use here.
    void set(std::vector<Overlay> overlays) { m_overlays = std::move(overlays); }
    bool empty() const { return m_overlays.empty(); }
    const std::vector<Overlay>& overlays() const { return m_overlays; }

    /// Both channels of every overlay in the span, then the zero line again over them.
    void draw(const PlotFigure& figure, PlotCanvas& canvas, SampleSpan span,
              std::vector<QPointF>& points) const;
    /// The same within an area that the circular display draws again.
    void drawIn(const PlotFigure& figure, PlotCanvas& canvas, const QRectF& area) const;

private:
    std::vector<Overlay> m_overlays;
};
