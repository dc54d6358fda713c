/*
 * Turns the described step's measurements into strokes on the plot, and works out which samples
 * and ranges the plot should show. strokes converts response levels back to axis errors and maps
 * them through the figure, so it needs the figure's final ranges; holdReference changes those
 * ranges and therefore has to run first.
 */
#include "tuning/StepMarks.h"

#include <algorithm>
#include <cmath>

namespace StepMarks {

namespace {

// Twips: half the length of a tick, and of each arm of the peak's cross.
constexpr float kTick = 90.0f;

// The response y runs from 0 at the step to 1 back at the level before it. With before 0 and an
// amplitude of 5 degrees, the 10 % crossing lies at an error of 4.5 and the 90 % crossing at 0.5.
float valueAt(const StepResponse::StepMeasure& m, double y) {
    // y = 1 - (error - before) / A
    return static_cast<float>(m.before + (1.0 - y) * m.step.amplitude);
}

} // namespace

std::vector<PlotStroke> strokes(const StepResponse::Figures& figures, const PlotFigure& figure) {
    std::vector<PlotStroke> out;
    // A negative index means that no step is described, and must not reach the lookup below.
    if (figures.described < 0)
        return out;
    const StepResponse::StepMeasure& m = figures.steps[static_cast<std::size_t>(figures.described)];
    if (!m.measured)
        return out;
    // Channel 1 is the axis error, which the marks are drawn on.
    const ChannelRange& range = figure.range[1];
    const auto at = [&](double x, float value) {
        return figure.mapping.point(static_cast<float>(x), value, range);
    };
    const auto tick = [&](double x, double y) {
        const QPointF p = at(x, valueAt(m, y));
        out.push_back({{p.x(), p.y() - kTick}, {p.x(), p.y() + kTick}, PlotInk::Mark, 2});
    };
    if (m.rise10)
        tick(*m.rise10, 0.1);
    if (m.rise90)
        tick(*m.rise90, 0.9);
    if (m.peak) {
        const QPointF p = at(*m.peak, valueAt(m, m.peakY));
        out.push_back({{p.x() - kTick, p.y() - kTick}, {p.x() + kTick, p.y() + kTick}, PlotInk::Mark, 2});
        out.push_back({{p.x() - kTick, p.y() + kTick}, {p.x() + kTick, p.y() - kTick}, PlotInk::Mark, 2});
    }
    for (const double side : {-1.0, 1.0}) {
        const auto value = static_cast<float>(m.before + side * m.bandDeg);
        out.push_back({at(m.at, value), at(m.end, value), PlotInk::Mark, 1});
    }
    if (m.settled) {
        // Three times the band's half width each way, so that the line stands out beyond the
        // band's own two lines.
        const QPointF top = at(*m.settled, static_cast<float>(m.before + 3.0 * m.bandDeg));
        const QPointF bottom = at(*m.settled, static_cast<float>(m.before - 3.0 * m.bandDeg));
        out.push_back({top, bottom, PlotInk::Mark, 2});
    }
    return out;
}

std::optional<SampleSpan> aroundSteps(const StepResponse::Figures& figures, int lastSample) {
    if (figures.steps.empty())
        return std::nullopt;
    const int first = figures.steps.front().step.index;
    const int last = std::min(figures.steps.back().end, lastSample);
    // A tenth of the stretch before the first step, as the Step trigger keeps.
    const int before = std::max(10, (last - first) / 10);
    return SampleSpan{std::max(0, first - before), last};
}

PlotScale::AutoScaled withReference(const PlotScale::AutoScaled& trace, std::span<const float> reference) {
    if (reference.empty())
        return trace;
    const PlotScale::AutoScaled ref = PlotScale::autoScale(reference);
    PlotScale::AutoScaled out = trace;
    out.range.max = std::max(trace.range.max, ref.range.max);
    // Keeps zero in the middle of the widened range.
    out.range.min = -out.range.max;
    out.scaleMax = std::max(trace.scaleMax, ref.scaleMax);
    return out;
}

void holdReference(PlotFigure& figure, SampleSpan span, const std::vector<float>& rate,
                   const std::vector<float>& error) {
    for (int c = 0; c < 2; ++c) {
        const std::vector<float>& samples = c == 0 ? rate : error;
        // The reference may be shorter than the span: for samples 400 to 1500 and a reference of
        // 1001 samples, 400 to 1000 are used. If it ends before the span starts, the empty span
        // leaves the range as it was.
        const int last = std::min(span.last, static_cast<int>(samples.size()) - 1);
        const std::span<const float> shown =
            last < span.first
                ? std::span<const float>()
                : std::span<const float>(samples).subspan(static_cast<std::size_t>(span.first),
                                                          static_cast<std::size_t>(last - span.first + 1));
        const auto i = static_cast<std::size_t>(c);
        const PlotScale::AutoScaled both = withReference({figure.range[i], figure.ScaleMax[i]}, shown);
        figure.range[i] = both.range;
        figure.ScaleMax[i] = both.scaleMax;
    }
}

} // namespace StepMarks
