#pragma once

#include "plot/TraceSamples.h"

#include <QString>

/// The texts the tuning window shows about a trace's samples: their units and the sample under the
/// cursor.
namespace PlotReadout {

inline constexpr char kRateUnit[] = "deg/s";
inline constexpr char kErrorUnit[] = "deg";

/// Time, rate and error of one sample of a trace that has any: "t 1.23 s  rate 12.3 deg/s  error -0.45 deg".
QString cursorText(const TraceSamples& trace, int index, float samplesPerSecond = 100.0f);

} // namespace PlotReadout
