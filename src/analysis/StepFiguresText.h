#pragma once

#include "analysis/StepResponse.h"

#include <QString>
#include <QStringList>

/// The step figures as text: short lines for the tuning window, the same beside a reference's, and a
/// row of comma-separated values for a table of runs.
namespace StepFiguresText {

/// The figures' columns of the table of runs, with their units.
inline constexpr char kCsvFiguresHeader[] =
    "StepDeg,StepAtS,RiseMs,OvershootPct,SettlingMs,RmsErrorDeg,PeakErrorDeg,OscillationHz";

/// One line a figure, the step ("no step") first; a figure that could not be measured says why.
QStringList lines(const StepResponse::Figures& figures);

/// The same lines beside the reference's, with the difference as shown: "Overshoot 23 % (ref 12 %, +11)".
QStringList linesBeside(const StepResponse::Figures& figures, const StepResponse::Figures& reference);

/// The figures' fields under kCsvFiguresHeader, comma-separated; a figure that could not be measured is an
/// empty field.
QString csvFields(const StepResponse::Figures& figures);

} // namespace StepFiguresText
