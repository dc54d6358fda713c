#pragma once

#include "tuning/StepResponse.h"
#include "tuning/WorkingGains.h"

#include <QString>
#include <QStringList>

/// The step figures as text: short lines for the tuning window, the same beside a reference's, and a
/// row of comma-separated values for a table of runs.
namespace StepFiguresText {

/// The header of the table of runs: the file, the seven gains, then the figures with their units.
inline constexpr char kCsvHeader[] = "File,P,I,IA,D,G,V1,V2,StepDeg,StepAtS,RiseMs,OvershootPct,SettlingMs,"
                                     "RmsErrorDeg,PeakErrorDeg,OscillationHz";

/// One line a figure, the step ("no step") first; a figure that could not be measured says why.
QStringList lines(const StepResponse::Figures& figures);

/// The same lines beside the reference's, with the difference as shown: "Overshoot 23 % (ref 12 %, +11)".
QStringList linesBeside(const StepResponse::Figures& figures, const StepResponse::Figures& reference);

/// A row under kCsvHeader, without a line end; a figure that could not be measured is an empty field.
QString csvRow(const QString& fileName, const WorkingGains& gains, const StepResponse::Figures& figures);

} // namespace StepFiguresText
