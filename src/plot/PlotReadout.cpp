/*
 * Formats one sample as a line of text, its time being the index divided by the sample rate: index
 * 123 at 100 samples per second reads 1.23 s.
 */
#include "plot/PlotReadout.h"

#include "platform/NumberFormat.h"
#include "plot/TimeAxis.h"

#include <algorithm>

namespace PlotReadout {

namespace {

QString number(double value, const char* pattern) {
    return NumberFormat::format(value, QString::fromLatin1(pattern));
}

} // namespace

QString cursorText(const TraceSamples& trace, int index, float samplesPerSecond) {
    // An index outside the trace takes the nearest end; with no samples the upper bound would be
    // -1, below the lower one, which std::clamp does not allow.
    const auto i = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(trace.rate.size()) - 1));
    return QStringLiteral("t %1 s  rate %2 %3  error %4 %5")
        .arg(number(static_cast<double>(i) / samplesPerSecond, "0.00"), number(trace.rate[i], "0.0"),
             QLatin1String(kRateUnit), number(trace.error[i], "0.00"), QLatin1String(kErrorUnit));
}

} // namespace PlotReadout
