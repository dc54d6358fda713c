/*
 * Keeps the shown stretch of a trace inside the whole trace and converts plot positions to
 * samples. Zooming ends in panBy, which pushes a stretch reaching past an end back inside.
 */
#include "plot/ZoomWindow.h"

#include <algorithm>
#include <cmath>

void ZoomWindow::setWhole(float last) {
    m_wholeLast = std::max(last, kNarrowest);
    reset();
}

void ZoomWindow::reset() {
    m_first = 0.0f;
    m_last = m_wholeLast;
}

void ZoomWindow::zoomAbout(float x, float factor) {
    if (!(factor > 0.0f) || !std::isfinite(x))
        return;
    const float span = std::clamp((m_last - m_first) * factor, kNarrowest, m_wholeLast);
    x = std::clamp(x, m_first, m_last);
    // The share of the stretch left of x stays the same, so x stays under the cursor.
    const float share = m_last > m_first ? (x - m_first) / (m_last - m_first) : 0.5f;
    // With 0 to 400 shown, x 100 and factor 0.5, the span is 200 and the share 0.25, giving 50 to
    // 250.
    m_first = x - share * span;
    m_last = m_first + span;
    panBy(0.0f);
}

void ZoomWindow::panBy(float samples) {
    if (!std::isfinite(samples))
        return;
    const float span = m_last - m_first;
    // Only the start is clamped and the span is kept, so dragging against an end stops there
    // without narrowing the stretch.
    m_first = std::clamp(m_first + samples, 0.0f, m_wholeLast - span);
    m_last = m_first + span;
}

float ZoomWindow::sampleAt(float px, const PlotMapping& mapping) {
    if (!(mapping.PlotWidth > 0.0f))
        return mapping.XMin;
    return mapping.XMin + px / mapping.PlotWidth * (mapping.XMax - mapping.XMin);
}

int ZoomWindow::nearestSample(float px, const PlotMapping& mapping, int last) {
    const float x = std::clamp(sampleAt(px, mapping), 0.0f, static_cast<float>(std::max(last, 0)));
    return static_cast<int>(std::lround(x));
}

void ZoomWindow::show(float first, float last) {
    m_first = std::clamp(first, 0.0f, m_wholeLast);
    m_last = std::clamp(last, m_first, m_wholeLast);
    // Near the end the stretch grows to the left: 395 to 398 of 400 becomes 380 to 400.
    if (m_last - m_first < kNarrowest) {
        m_last = std::min(m_first + kNarrowest, m_wholeLast);
        m_first = std::max(0.0f, m_last - kNarrowest);
    }
}
