#pragma once

#include "tuning/WorkingGains.h"

#include <QString>

struct TraceStore;

/// The texts the tuning window shows about a trace: the gains that made it, the reference's legend
/// line, and the sample under the cursor.
namespace PlotReadout {

inline constexpr char kRateUnit[] = "deg/s";
inline constexpr char kErrorUnit[] = "deg";

/// The seven gains as the gain panel shows them: "P 120% I 20 IA 5.00 D 30% G 100% V1 4.0 V2 4.0".
QString gainsText(const WorkingGains& gains);
/// The reference's legend line: "Ref " and its gains.
QString referenceLegend(const WorkingGains& gains);
/// Time, rate and error of one stored sample: "t 1.23 s  rate 12.3 deg/s  error -0.45 deg".
QString cursorText(const TraceStore& store, int index, float samplesPerSecond = 100.0f);

} // namespace PlotReadout
