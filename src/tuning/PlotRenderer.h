#pragma once

#include "tuning/PlotFigure.h"

#include <QColor>
#include <QPointF>
#include <array>
#include <vector>

class PlotCanvas;
class QLabel;
class QWidget;
struct ReferenceTrace;

/// Draws the tuning plot as its figure lays it out: the grid, the border, the traces and the circular
/// display's marker on the canvas in the plot's colours, and the value labels beside the canvas.
class PlotRenderer {
public:
    using Labels = std::array<QLabel*, PlotFigure::kValueLines>;

    /// The figure says what to draw; preparing the surface gives it the canvas's size and place.
    PlotRenderer(PlotFigure& figure, PlotCanvas& canvas, const Labels& rateLabels, const Labels& errorLabels);

    /// The colour an ink draws in: each channel's own colour, the grid's, the background's, the marker's.
    static const QColor& colour(PlotInk ink);

    /// Prepares the surface for a new trace: cleared with its grid, labelled and bordered.
    void InitGraphFull();
    /// Only labelled and bordered: in the circular display the old picture stays.
    void InitGraphPartial();
    void LabelYAxes();
    void DrawSegment(int x1, int x2, float y1, float y2, int channel, bool erase);
    void DrawCursor(int x);
    /// A trace's samples in the span, each channel as one line through its samples.
    void drawTrace(const TraceStore& store, SampleSpan span);
    /// A reference trace in the span, dimmed, with the zero line drawn again over it.
    void drawReference(const ReferenceTrace& reference, SampleSpan span);
    /// The time labels under the surface, in the given parent, made as many as are needed.
    void LabelTimeAxis(QWidget* parent);
    const std::vector<QLabel*>& timeLabels() const { return m_timeLabels; }

private:
    void prepareSurface(bool clearAndGrid);
    void draw(const PlotStroke& stroke);

    PlotFigure& m_figure;
    PlotCanvas& m_canvas;
    Labels m_rateLabels;
    Labels m_errorLabels;
    std::vector<QPointF> m_points;     ///< a channel's points for a trace, kept to allocate once
    std::vector<QLabel*> m_timeLabels; ///< owned by their parent; those not needed are hidden
};
