/*
 * Formats gains and single samples as one-line texts with fixed decimals.
 */
#include "tuning/PlotReadout.h"

#include "platform/NumberFormat.h"
#include "tuning/TimeAxis.h"
#include "tuning/TraceStore.h"

#include <algorithm>

namespace PlotReadout {

namespace {

QString number(double value, const char* pattern) {
    return NumberFormat::format(value, QString::fromLatin1(pattern));
}

} // namespace

QString gainsText(const WorkingGains& g) {
    // The seven values go in with a single arg call, so a value is never searched for place
    // markers; a % without a digit after it stays as text.
    return QStringLiteral("P %1% I %2 IA %3 D %4% G %5% V1 %6 V2 %7")
        .arg(number(g.P, "0"), number(g.I, "0"), number(g.IA, "0.00"), number(g.D, "0"), number(g.G, "0"),
             number(g.V1, "0.0"), number(g.V2, "0.0"));
}

QString referenceLegend(const WorkingGains& gains) {
    return QStringLiteral("Ref ") + gainsText(gains);
}

QString cursorText(const TraceStore& store, int index, float samplesPerSecond) {
    // An index off either end shows the nearest stored sample, and the time follows the clamped
    // index: -5 reads as 0.00 s, and 123 at 100 samples per second as 1.23 s.
    const auto i = static_cast<std::size_t>(std::clamp(index, 0, TraceStore::kSamples - 1));
    return QStringLiteral("t %1 s  rate %2 %3  error %4 %5")
        .arg(number(static_cast<double>(i) / samplesPerSecond, "0.00"), number(store.TraceRate[i], "0.0"),
             QLatin1String(kRateUnit), number(store.TraceError[i], "0.00"), QLatin1String(kErrorUnit));
}

} // namespace PlotReadout
