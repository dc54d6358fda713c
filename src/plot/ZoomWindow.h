#pragma once

#include "plot/PlotMapping.h"

/// The stretch of a stopped or finished trace shown across the plot: the whole trace, or a part of it
/// zoomed about the cursor and panned by dragging, in sample indices.
class ZoomWindow {
public:
    /// The narrowest stretch shown: a fifth of a second.
    static constexpr float kNarrowest = 20.0f;

    /// The whole trace, samples 0 to last; shows it whole again.
    void setWhole(float last);
    void reset();
    bool zoomed() const { return m_first != 0.0f || m_last != m_wholeLast; }
    float first() const { return m_first; }
    float last() const { return m_last; }

    /// Narrows (factor below 1) or widens the stretch so that sample x stays where it is on the plot.
    void zoomAbout(float x, float factor);
    /// Shows samples first to last, within the trace and no narrower than the narrowest stretch.
    void show(float first, float last);
    /// Moves the stretch by a number of samples, never past either end of the trace.
    void panBy(float samples);

    /// The sample index under a place on the plot, in twips from its left edge, as the mapping shows it.
    static float sampleAt(float px, const PlotMapping& mapping);
    /// The nearest stored sample under a place on the plot, within 0 to last.
    static int nearestSample(float px, const PlotMapping& mapping, int last);

private:
    float m_wholeLast = 400.0f;
    float m_first = 0.0f;
    float m_last = 400.0f;
};
