/*
 * Formats a run's gains as a legend and as a CSV row. The header and the row are built separately,
 * so their fields must keep the same order.
 */
#include "tuning/RunText.h"

#include "analysis/StepFiguresText.h"
#include "platform/NumberFormat.h"

#include <QStringList>

namespace RunText {

namespace {

QString number(double value, const char* pattern) {
    return NumberFormat::format(value, QString::fromLatin1(pattern));
}

// A name with a comma, a quote or a line end is quoted, its quotes doubled.
QString csvText(const QString& text) {
    // Most names need no quoting and are returned as they are.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
    // too: a,"b" becomes "a,""b""".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString gainsText(const WorkingGains& g) {
    return QStringLiteral("P %1% I %2 IA %3 D %4% G %5% V1 %6 V2 %7")
        .arg(number(g.P, "0"), number(g.I, "0"), number(g.IA, "0.00"), number(g.D, "0"), number(g.G, "0"),
             number(g.V1, "0.0"), number(g.V2, "0.0"));
}

QString referenceLegend(const WorkingGains& gains) {
    return QStringLiteral("Ref ") + gainsText(gains);
}

QString csvHeader() {
    // Eight names for the eight fields csvRow writes itself, then the figures' own header, which
    // must match csvFields.
    return QStringLiteral("File,P,I,IA,D,G,V1,V2,") + QLatin1String(StepFiguresText::kCsvFiguresHeader);
}

QString csvRow(const QString& fileName, const WorkingGains& gains, const StepResponse::Figures& figures) {
    // All gains take two decimals here, unlike the legend: 20 is written as 20.00.
    const auto gain = [](double v) { return number(v, "0.00"); };
    // Only the file name is quoted where needed. The figures enter as one item, so csvFields must
    // bring the commas between its own fields.
    const QStringList fields{csvText(fileName), gain(gains.P),  gain(gains.I),
                             gain(gains.IA),    gain(gains.D),  gain(gains.G),
                             gain(gains.V1),    gain(gains.V2), StepFiguresText::csvFields(figures)};
    return fields.join(QLatin1Char(','));
}

} // namespace RunText
