#pragma once

#include "analysis/StepResponse.h"
#include "plot/PlotFigure.h"

#include <optional>
#include <vector>

/// Where the step figures come from, marked on the plot for the step they describe: short ticks at the
/// 10 % and 90 % crossings, a cross at the peak, the settling band about the level before the step out to
/// the response's end, and a line at the settling time.
namespace StepMarks {

/// The marks of the described step over the plot as the figure maps it, in the marks' ink; none without
/// a measured step.
std::vector<PlotStroke> strokes(const StepResponse::Figures& figures, const PlotFigure& figure);

/// The stretch of samples around a trace's steps: from a little before the first to the end of the last
/// response; none without a step.
std::optional<SampleSpan> aroundSteps(const StepResponse::Figures& figures, int lastSample);

/// The range of a channel that holds both the trace's samples and the reference's over the span, as
/// "Auto" finds it for each, whichever is wider.
PlotScale::AutoScaled withReference(const PlotScale::AutoScaled& trace, std::span<const float> reference);

/// Widens the ranges the figure's last automatic rescale found over the span to hold the reference's
/// samples there too.
void holdReference(PlotFigure& figure, SampleSpan span, const std::vector<float>& rate,
                   const std::vector<float>& error);

} // namespace StepMarks
