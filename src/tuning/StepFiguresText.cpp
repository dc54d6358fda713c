/*
 * Turns step figures into text for the tuning window and into a row of comma-separated values.
 * lines and linesBeside both walk kFigureLines, whose entries pick one figure and give its name,
 * pattern and unit, so a new entry there shows up in both. csvRow does not use that table: it has
 * its own patterns, and its field order has to follow kCsvHeader. Nothing is kept between calls.
 */
#include "tuning/StepFiguresText.h"

#include "platform/NumberFormat.h"

#include <array>
#include <optional>

namespace StepFiguresText {

namespace {

using StepResponse::Figures;

// A figure as shown: its value rounded to the decimals shown, or the reason it is missing.
struct Shown {
    std::optional<double> value;
    // Read only while value is empty.
    QString missing;
};

// How one figure of the list is named, rounded and written.
struct FigureLine {
    const char* name;
    // Its decimals also set the rounding that difference starts from.
    const char* pattern;
    // Appended straight after the number, so it brings its own leading space.
    const char* unit;
    Shown (*of)(const Figures&);
};

// Without a step that is the reason given, whatever the figure; whenStepped applies when there is
// a step but the figure is still missing.
QString reasonWithoutStep(const Figures& f, const char* whenStepped) {
    return f.step ? QString::fromLatin1(whenStepped) : QStringLiteral("no step");
}

Shown shownOr(const std::optional<double>& value, QString missing) {
    return value ? Shown{value, {}} : Shown{std::nullopt, std::move(missing)};
}

// The order here is the order of the lines under the step's own line.
const std::array<FigureLine, 6> kFigureLines{{
    {"Rise time", "0", " ms",
     [](const Figures& f) { return shownOr(f.riseMs, reasonWithoutStep(f, "not reached")); }},
    {"Overshoot", "0", " %",
     [](const Figures& f) { return shownOr(f.overshootPercent, reasonWithoutStep(f, "not settled")); }},
    {"Settling", "0", " ms",
     [](const Figures& f) { return shownOr(f.settlingMs, reasonWithoutStep(f, "not settled")); }},
    {"RMS error", "0.00", " deg",
     [](const Figures& f) {
         return Shown{f.rmsError, {}};
     }},
    {"Peak error", "0.00", " deg",
     [](const Figures& f) {
         return Shown{f.peakError, {}};
     }},
    {"Oscillation", "0.00", " Hz",
     [](const Figures& f) { return shownOr(f.dominantHz, QStringLiteral("none")); }},
}};

QString valueText(const FigureLine& line, const Shown& shown) {
    if (!shown.value)
        return shown.missing;
    return NumberFormat::format(*shown.value, QString::fromLatin1(line.pattern)) + QLatin1String(line.unit);
}

// The difference of the two figures as they are shown, so that the three numbers on a line agree.
QString difference(const FigureLine& line, double value, double reference) {
    const QString pattern = QString::fromLatin1(line.pattern);
    // Rounding comes before subtracting: overshoots of 22.6 and 12.4 show as 23 and 12, so the
    // line says +11, where the raw difference of 10.2 would say +10.
    const double diff =
        NumberFormat::format(value, pattern).toDouble() - NumberFormat::format(reference, pattern).toDouble();
    // Formatted once more, since subtracting two rounded decimals can leave a binary residue.
    const QString text = NumberFormat::format(diff, pattern);
    // The plus is added by hand, and left off a difference that shows as zero.
    return diff > 0 && text.toDouble() != 0.0 ? QLatin1Char('+') + text : text;
}

QString stepText(const Figures& f) {
    if (!f.step)
        return QStringLiteral("no step");
    // The step's index counts samples, so index 150 at 10 ms a sample reads 1.50 s.
    return QStringLiteral("Step %1 deg at %2 s")
        .arg(NumberFormat::format(f.step->amplitude, QStringLiteral("0.00")),
             NumberFormat::format(f.step->index * f.sampleMs / 1000.0, QStringLiteral("0.00")));
}

QString stepReference(const Figures& reference) {
    if (!reference.step)
        return QStringLiteral("no step");
    return NumberFormat::format(reference.step->amplitude, QStringLiteral("0.00")) + QStringLiteral(" deg");
}

// An empty field keeps the later columns in place and stays distinct from a measured 0.
QString csvField(const std::optional<double>& value, const char* pattern) {
    return value ? NumberFormat::format(*value, QString::fromLatin1(pattern)) : QString();
}

// A name with a comma, a quote or a line end is quoted, its quotes doubled.
QString csvText(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Doubled before the outer quotes go on, as those must stay single.
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QStringList lines(const Figures& figures) {
    QStringList out{stepText(figures)};
    for (const FigureLine& line : kFigureLines)
        out << QLatin1String(line.name) + QLatin1Char(' ') + valueText(line, line.of(figures));
    return out;
}

QStringList linesBeside(const Figures& figures, const Figures& reference) {
    QStringList out{stepText(figures) + QStringLiteral(" (ref ") + stepReference(reference) +
                    QLatin1Char(')')};
    for (const FigureLine& line : kFigureLines) {
        const Shown shown = line.of(figures);
        const Shown ref = line.of(reference);
        QString text = QLatin1String(line.name) + QLatin1Char(' ') + valueText(line, shown) +
                       QStringLiteral(" (ref ") + valueText(line, ref);
        // A difference needs both values; otherwise each side shows its own value or reason, as in
        // "Rise time not reached (ref 120 ms)".
        if (shown.value && ref.value)
            text += QStringLiteral(", ") + difference(line, *shown.value, *ref.value);
        out << text + QLatin1Char(')');
    }
    return out;
}

QString csvRow(const QString& fileName, const WorkingGains& gains, const Figures& figures) {
    const auto gain = [](double v) { return NumberFormat::format(v, QStringLiteral("0.00")); };
    // G stands before V1 and V2 here, as in kCsvHeader, while a tuning file has it after them.
    QStringList fields{csvText(fileName), gain(gains.P), gain(gains.I),  gain(gains.IA),
                       gain(gains.D),     gain(gains.G), gain(gains.V1), gain(gains.V2)};
    const std::optional<double> amplitude =
        figures.step ? std::optional<double>(figures.step->amplitude) : std::nullopt;
    const std::optional<double> stepAt =
        figures.step ? std::optional<double>(figures.step->index * figures.sampleMs / 1000.0)
                     : std::nullopt;
    // The units are left to the header; rise time, overshoot and both errors get one decimal more
    // than in the window's lines.
    fields << csvField(amplitude, "0.00") << csvField(stepAt, "0.00") << csvField(figures.riseMs, "0.0")
           << csvField(figures.overshootPercent, "0.0") << csvField(figures.settlingMs, "0")
           << csvField(figures.rmsError, "0.000") << csvField(figures.peakError, "0.000")
           << csvField(figures.dominantHz, "0.00");
    return fields.join(QLatin1Char(','));
}

} // namespace StepFiguresText
