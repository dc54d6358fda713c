/*
 * Turns measured step figures into display lines, rich text and table rows. For display, each
 * figure becomes a value or a reason for its absence, and a fixed description of its kind decides
 * rounding, unit and whether a lower number is better. One routine builds the lines with or
 * without a reference, and the plain lists just join its parts, so they cannot disagree with each
 * other. Rich text is made from lines already built. The table row bypasses all this and formats
 * the figures directly with patterns of its own.
 */
#include "analysis/StepFiguresText.h"

#include "platform/NumberFormat.h"

#include <array>
#include <optional>

namespace StepFiguresText {

namespace {

using StepResponse::Figures;
using StepResponse::Group;
using StepResponse::Spread;

// A figure as shown: its value, its spread over the steps and its band, or the reason it is missing.
struct Shown {
    // When this is empty, the reason in missing is shown instead, and the spread and band are
    // ignored.
    std::optional<double> value;
    QString missing;
    std::optional<Spread> spread;
    std::optional<double> bandDeg;
};

// Neither is for a figure whose change is no gain or loss in itself; its difference is still
// written, but its line stays without a verdict.
enum class Lower { Better, Neither };

// How one figure of the list is named, rounded and written, and how its difference reads.
struct FigureKind {
    const char* name;
    // This pattern also sets the precision at which two figures are compared, so a coarser one
    // makes more of them count as the same.
    const char* pattern;
    const char* unit;
    // Differs from the unit for overshoot, where 23 % against 12 % is 11 points and not 11 %.
    const char* differenceUnit;
    Lower lower;
};

constexpr FigureKind kRise{"Rise time", "0", " ms", " ms", Lower::Better};
constexpr FigureKind kOvershoot{"Overshoot", "0", " %", " points", Lower::Better};
constexpr FigureKind kSettling{"Settling", "0", " ms", " ms", Lower::Better};
constexpr FigureKind kRms{"RMS error", "0.00", " deg", " deg", Lower::Better};
constexpr FigureKind kPeak{"Peak error", "0.00", " deg", " deg", Lower::Better};
constexpr FigureKind kOscillation{"Oscillation", "0.00", " Hz", " Hz", Lower::Neither};

QString format(double value, const char* pattern) {
    return NumberFormat::format(value, QString::fromLatin1(pattern));
}

// Two decimals without a trailing zero: "0.5", "0.05", "1.2".
QString bandText(double degrees) {
    QString text = format(degrees, "0.00");
    // Only one zero is dropped, so a band of 1 reads "1.0" and no bare decimal point can remain.
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

// Builds the figure with its remarks in one pair of brackets, band first: a settling time of 120
// with a band of 0.5 over four steps reads "120 ms (+-0.5 deg; 100 to 150, 4 steps)".
QString valueText(const FigureKind& kind, const Shown& shown) {
    if (!shown.value)
        return shown.missing;
    QString text = format(*shown.value, kind.pattern) + QLatin1String(kind.unit);
    QStringList inside;
    if (shown.bandDeg)
        inside << QStringLiteral("+-") + bandText(*shown.bandDeg) + QStringLiteral(" deg");
    // With a single step the lowest and highest are the value itself, so the range would say
    // nothing new.
    if (shown.spread && shown.spread->count > 1)
        inside << QStringLiteral("%1 to %2, %3 steps")
                      .arg(format(shown.spread->lowest, kind.pattern),
                           format(shown.spread->highest, kind.pattern))
                      .arg(shown.spread->count);
    if (!inside.isEmpty())
        text += QStringLiteral(" (") + inside.join(QStringLiteral("; ")) + QLatin1Char(')');
    return text;
}

// The difference of the two figures as they are shown, so that the three numbers on a line agree.
double shownDifference(const FigureKind& kind, double value, double reference) {
    return format(value, kind.pattern).toDouble() - format(reference, kind.pattern).toDouble();
}

QString differenceText(const FigureKind& kind, double diff) {
    const QString text = format(diff, kind.pattern);
    // The plus sign is added by hand and withheld when the text reads as zero, so "+0" never
    // appears.
    return (diff > 0 && text.toDouble() != 0.0 ? QLatin1Char('+') + text : text) +
           QLatin1String(kind.differenceUnit);
}

// Without a reference the line has only its text. With one, a difference is written only if both
// sides have a value; otherwise the comparison stays None and a missing reference figure gives its
// reason.
Line lineOf(const FigureKind& kind, const QString& name, const Shown& shown, const Shown* reference) {
    Line line;
    line.text = name + QLatin1Char(' ') + valueText(kind, shown);
    if (!reference)
        return line;
    line.reference = QStringLiteral("ref ") +
                     (reference->value ? format(*reference->value, kind.pattern) + QLatin1String(kind.unit)
                                       : reference->missing);
    if (shown.value && reference->value) {
        const double diff = shownDifference(kind, *shown.value, *reference->value);
        line.reference += QStringLiteral(", ") + differenceText(kind, diff);
        if (kind.lower == Lower::Better) {
            // Tested at the shown precision, so errors of 0.123 and 0.118, both shown as 0.12, are
            // Same.
            const bool zero = format(diff, kind.pattern).toDouble() == 0.0;
            line.comparison = zero ? Comparison::Same : diff < 0 ? Comparison::Better : Comparison::Worse;
        }
    }
    return line;
}

QString reasonWithoutStep(const Figures& f, const char* whenStepped) {
    // The lack of a step takes precedence, since "not reached" or "not settled" would suggest that
    // there was a response to measure.
    return f.step ? QString::fromLatin1(whenStepped) : QStringLiteral("no step");
}

Shown shownOr(const std::optional<double>& value, QString missing) {
    return value ? Shown{value, {}, {}, {}} : Shown{std::nullopt, std::move(missing), {}, {}};
}

// The median stands as the figure, and the spread is kept for the range in brackets.
Shown ofSpread(const std::optional<Spread>& spread, QString missing) {
    if (!spread)
        return shownOr(std::nullopt, std::move(missing));
    return Shown{spread->median, {}, spread, {}};
}

// The three figures of the response, of all steps or of one direction's.
struct ResponseFigures {
    Shown rise, overshoot, settling;
};

// The values come from the figures' own fields and the ranges from the group over all steps. A
// range may be set beside a missing value, because valueText() returns the reason before it looks
// at the range.
ResponseFigures responseOf(const Figures& f) {
    ResponseFigures r{shownOr(f.riseMs, reasonWithoutStep(f, "not reached")),
                      shownOr(f.overshootPercent, reasonWithoutStep(f, "not settled")),
                      shownOr(f.settlingMs, reasonWithoutStep(f, "not settled"))};
    r.rise.spread = f.all.rise;
    r.overshoot.spread = f.all.overshoot;
    r.settling.spread = f.all.settling;
    if (r.settling.value)
        r.settling.bandDeg = f.all.bandDeg;
    return r;
}

// Used for one direction, whose group exists only with steps behind it as far as these texts go,
// so the reasons here never include "no step".
ResponseFigures responseOf(const Group& g) {
    ResponseFigures r{ofSpread(g.rise, QStringLiteral("not reached")),
                      ofSpread(g.overshoot, QStringLiteral("not settled")),
                      ofSpread(g.settling, QStringLiteral("not settled"))};
    if (r.settling.value)
        r.settling.bandDeg = g.bandDeg;
    return r;
}

void addResponse(std::vector<Line>& out, const QString& direction, const ResponseFigures& shown,
                 const ResponseFigures* reference) {
    // The direction follows the figure's name, as in "Rise time up"; an empty one leaves no
    // trailing space.
    const auto name = [&](const FigureKind& kind) {
        return QString::fromLatin1(kind.name) +
               (direction.isEmpty() ? QString() : QLatin1Char(' ') + direction);
    };
    out.push_back(lineOf(kRise, name(kRise), shown.rise, reference ? &reference->rise : nullptr));
    out.push_back(
        lineOf(kOvershoot, name(kOvershoot), shown.overshoot, reference ? &reference->overshoot : nullptr));
    out.push_back(
        lineOf(kSettling, name(kSettling), shown.settling, reference ? &reference->settling : nullptr));
}

QString stepText(const Figures& f) {
    if (!f.step)
        return QStringLiteral("no step");
    // The index counts samples from the start of the trace, so index 250 at 10 ms a sample reads
    // 2.50 s.
    QString text =
        QStringLiteral("Step %1 deg at %2 s")
            .arg(format(f.step->amplitude, "0.00"), format(f.step->index * f.sampleMs / 1000.0, "0.00"));
    if (f.steps.size() > 1)
        text += QStringLiteral(" (%1 steps)").arg(f.steps.size());
    return text;
}

QString stepReference(const Figures& reference) {
    if (!reference.step)
        return QStringLiteral("ref no step");
    return QStringLiteral("ref ") + format(reference.step->amplitude, "0.00") + QStringLiteral(" deg");
}

QString csvField(const std::optional<double>& value, const char* pattern) {
    return value ? format(*value, pattern) : QString();
}

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

std::vector<Line> compared(const Figures& figures, const Figures* reference) {
    std::vector<Line> out;
    // The step is what was asked of the axis and not a result, so its line gets no verdict.
    out.push_back({stepText(figures), reference ? stepReference(*reference) : QString(), Comparison::None});
    // Both directions must be present; with only one, the figures over all steps are shown without
    // a direction.
    const bool split = figures.up && figures.down;
    if (split) {
        // Each direction beside the reference's same direction, where the reference shows them apart.
        const bool referenceSplit = reference && reference->up && reference->down;
        // A reference that is not split is compared as a whole with both directions. The empty
        // figures stand only where there is no reference, and a null pointer is then passed on, so
        // they are never read.
        const ResponseFigures upRef = referenceSplit
                                          ? responseOf(*reference->up)
                                          : (reference ? responseOf(*reference) : ResponseFigures{});
        const ResponseFigures downRef = referenceSplit ? responseOf(*reference->down) : upRef;
        addResponse(out, QStringLiteral("up"), responseOf(*figures.up), reference ? &upRef : nullptr);
        addResponse(out, QStringLiteral("down"), responseOf(*figures.down), reference ? &downRef : nullptr);
    } else {
        const ResponseFigures ref = reference ? responseOf(*reference) : ResponseFigures{};
        addResponse(out, QString(), responseOf(figures), reference ? &ref : nullptr);
    }
    const auto plain = [](double v) { return Shown{v, {}, {}, {}}; };
    const Shown rmsRef = reference ? plain(reference->rmsError) : Shown{};
    const Shown peakRef = reference ? plain(reference->peakError) : Shown{};
    const Shown oscillationRef = reference ? shownOr(reference->dominantHz, QStringLiteral("none")) : Shown{};
    out.push_back(
        lineOf(kRms, QString::fromLatin1(kRms.name), plain(figures.rmsError), reference ? &rmsRef : nullptr));
    out.push_back(lineOf(kPeak, QString::fromLatin1(kPeak.name), plain(figures.peakError),
                         reference ? &peakRef : nullptr));
    out.push_back(lineOf(kOscillation, QString::fromLatin1(kOscillation.name),
                         shownOr(figures.dominantHz, QStringLiteral("none")),
                         reference ? &oscillationRef : nullptr));
    return out;
}

QStringList lines(const Figures& figures) {
    QStringList out;
    for (const Line& line : compared(figures, nullptr))
        out << line.text;
    return out;
}

QStringList linesBeside(const Figures& figures, const Figures& reference) {
    QStringList out;
    // With a reference given, every line has reference text, if only a reason, so the brackets are
    // never empty.
    for (const Line& line : compared(figures, &reference))
        out << line.text + QStringLiteral(" (") + line.reference + QLatin1Char(')');
    return out;
}

QString richText(const std::vector<Line>& lines, const QString& heading) {
    // Dark enough to read on the window's light background.
    const auto colour = [](Comparison c) {
        switch (c) {
        case Comparison::Better:
            return QStringLiteral("#006400");
        case Comparison::Worse:
            return QStringLiteral("#b00000");
        // None and Same get no colour and keep the label's own text colour.
        default:
            return QString();
        }
    };
    QStringList html;
    if (!heading.isEmpty())
        html << QStringLiteral("<i>") + escaped(heading) + QStringLiteral("</i>");
    for (const Line& line : lines) {
        QString text = escaped(line.text);
        if (!line.reference.isEmpty()) {
            const QString c = colour(line.comparison);
            const QString reference = escaped(QStringLiteral("(") + line.reference + QLatin1Char(')'));
            // Both texts are escaped before the markup goes round them, so the tags survive. One
            // arg() call with both arguments replaces the markers in a single pass, so a percent
            // sign in the reference cannot be mistaken for one.
            text += QLatin1Char(' ') +
                    (c.isEmpty() ? reference
                                 : QStringLiteral("<span style=\"color:%1\">%2</span>").arg(c, reference));
        }
        html << text;
    }
    return html.join(QStringLiteral("<br>"));
}

QString heading(bool nextRecording) {
    return nextRecording ? QStringLiteral("Last trace (the next is recording)")
                         : QStringLiteral("This trace");
}

QString csvFields(const Figures& figures) {
    QStringList fields;
    const std::optional<double> amplitude =
        figures.step ? std::optional<double>(figures.step->amplitude) : std::nullopt;
    const std::optional<double> stepAt =
        figures.step ? std::optional<double>(figures.step->index * figures.sampleMs / 1000.0) : std::nullopt;
    // An absent spread gives an absent number, which csvField() turns into an empty field, so
    // later columns keep their places.
    const auto lowest = [](const std::optional<Spread>& s) {
        return s ? std::optional<double>(s->lowest) : std::nullopt;
    };
    const auto highest = [](const std::optional<Spread>& s) {
        return s ? std::optional<double>(s->highest) : std::nullopt;
    };
    // These fifteen fields must stay in the order of kCsvFiguresHeader, as nothing else ties a
    // value to its column. Several patterns are finer than on screen, such as three decimals for
    // the errors instead of two.
    fields << csvField(amplitude, "0.00") << csvField(stepAt, "0.00") << csvField(figures.riseMs, "0.0")
           << csvField(figures.overshootPercent, "0.0") << csvField(figures.settlingMs, "0")
           << csvField(figures.rmsError, "0.000") << csvField(figures.peakError, "0.000")
           << csvField(figures.dominantHz, "0.00") << QString::number(figures.all.steps)
           << csvField(lowest(figures.all.rise), "0.0") << csvField(highest(figures.all.rise), "0.0")
           << csvField(lowest(figures.all.overshoot), "0.0")
           << csvField(highest(figures.all.overshoot), "0.0") << csvField(lowest(figures.all.settling), "0")
           << csvField(highest(figures.all.settling), "0");
    // Nothing is quoted, so no field may contain a comma; a pattern that wrote one would shift the
    // columns after it.
    return fields.join(QLatin1Char(','));
}

} // namespace StepFiguresText
