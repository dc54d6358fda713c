#pragma once

#include "telemetry/CurrentValues.h"

#include <QByteArray>
#include <QString>

/// The telemetry log's header and data lines, built from the current-values store. Every line ends with
/// CR LF; a direct link logs both motors, a link through the Navrix one motor with its axis.
namespace TelemetryLogLine {

/// The header line for the link kind, with "," and the debug titles appended when they are given.
QString fileTitles(bool viaNavrix, const QString* debugTitles);

/// Replaces line with the data line of the current values; the debug values, when given, are appended
/// as they are. The line keeps its capacity, so that a line of the same length needs no new memory.
void build(QByteArray& line, const CurrentValues& values, bool viaNavrix, int connectedAxis,
           const QString* debugValues);

} // namespace TelemetryLogLine
