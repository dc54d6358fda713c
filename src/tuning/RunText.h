#pragma once

#include "analysis/StepResponse.h"
#include "tuning/WorkingGains.h"

#include <QString>

/// The texts that tell one run of a tuning session from another: the gains that made it, the
/// reference's legend line, and its row in a table of runs.
namespace RunText {

/// The seven gains as the gain panel shows them: "P 120% I 20 IA 5.00 D 30% G 100% V1 4.0 V2 4.0".
QString gainsText(const WorkingGains& gains);
/// The reference's legend line: "Ref " and its gains.
QString referenceLegend(const WorkingGains& gains);

/// The header of the table of runs: the file, the seven gains, then the figures with their units.
QString csvHeader();
/// A row under csvHeader, without a line end; a figure that could not be measured is an empty field.
QString csvRow(const QString& fileName, const WorkingGains& gains, const StepResponse::Figures& figures);

} // namespace RunText
