#pragma once

#include "plot/PlotFigure.h"

#include <QColor>
#include <QPointF>
#include <array>
#include <optional>
#include <vector>

class PlotCanvas;
class PlotOverlays;
class QLabel;
class QWidget;

/// Draws the tuning plot as its figure lays it out: the grid, the border, the traces and the circular
/// display's marker on the canvas in the plot's colours, and the value labels beside the canvas. Where
/// the circular display takes something away (the previous trace, the marker before), it draws that
/// part of the plot again, so that whatever was there goes and the grid stays whole.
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
    void DrawSegment(int x1, int x2, float y1, float y2, int channel);
    /// Takes away whatever lies where the segments from sample x1 to x2 go: the strip between them is
    /// drawn again with the trace being recorded up to x1 (circular display).
    void erasePreviousTrace(const TraceSamples& trace, int x1, int x2);
    /// The marker ahead of sample x, the one before and its trail drawn again without it.
    void DrawCursor(const TraceSamples& trace, int x);
    /// A trace's samples in the span, each channel as one line through its samples.
    void drawTrace(const TraceSamples& trace, SampleSpan span);
    /// The reference drawn beneath the traces, also where the circular display draws a part again;
    /// none when empty. Its samples must outlive their use here.
    void setReference(std::optional<TraceSamples> reference) { m_reference = reference; }
    /// Earlier runs drawn beneath the reference and the traces; none when null.
    void setOverlays(const PlotOverlays* overlays) { m_overlays = overlays; }
    /// The overlays and the reference trace in the span, dimmed, with the zero line drawn again over them.
    void drawReference(SampleSpan span);
    /// While held, the canvas shows something else (the spectrum) and nothing of the trace is drawn.
    void setHeld(bool held) { m_held = held; }
    /// Strokes over what is drawn: the marks of the step figures.
    void drawStrokes(const std::vector<PlotStroke>& strokes);
    /// The time labels under the surface, in the given parent, made as many as are needed.
    void LabelTimeAxis(QWidget* parent);
    const std::vector<QLabel*>& timeLabels() const { return m_timeLabels; }

private:
    void prepareSurface(bool clearAndGrid);
    void draw(const PlotStroke& stroke);
    /// Draws an area again as the plot without the previous trace shows it: the background, the grid,
    /// the border where the area reaches it, and the trace being recorded up to sample last.
    void drawAgain(const TraceSamples& trace, QRectF area, int last);

    PlotFigure& m_figure;
    PlotCanvas& m_canvas;
    Labels m_rateLabels;
    Labels m_errorLabels;
    std::vector<QPointF> m_points;   ///< a channel's points for a trace, kept to allocate once
    std::vector<PlotStroke> m_grid;  ///< the grid on the surface, as its last clearing drew it
    std::optional<float> m_markerAt; ///< the column of the marker on the surface, in twips
    qreal m_erasedTo = 0;            ///< the previous trace is gone left of here, in twips
    std::optional<TraceSamples> m_reference;
    const PlotOverlays* m_overlays = nullptr;
    bool m_held = false;
    std::vector<QLabel*> m_timeLabels; ///< owned by their parent; those not needed are hidden
};
