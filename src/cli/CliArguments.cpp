/*
 * Turns a command's argument list into a CliArguments and builds the matching help text, both
 * driven by one table of options. The caller passes a mask of CliOption bits; an option outside
 * the mask is not registered with the parser, so it is reported as unknown. Values are checked one
 * by one first, and the combinations only while error is still empty and help was not asked for.
 * Nothing is printed here: the result is in the error and help fields, which a caller has to look
 * at before it relies on the others.
 */
#include "cli/CliArguments.h"

#include "analysis/StepLevel.h"
#include "cli/OutputFile.h"

#include <QCommandLineParser>
#include <array>
#include <cmath>

namespace {

struct OptionText {
    unsigned bit;
    // The long name comes last, because single() puts "--" before the last one in its message:
    // "o|output" gives --output.
    const char* names; // separated by "|"
    // Null marks a flag that takes no value.
    const char* valueName;
    const char* help;
};

// The help text lists the options in this order, which is not the order of the bits: Direct is bit
// 7 but stands third.
constexpr std::array<OptionText, 9> kOptions{{
    {CliOption::Port, "port", "DEVICE", "the driver's serial device, such as /dev/ttyUSB0"},
    {CliOption::Navrix, "navrix", nullptr, "the driver is reached through a Navrix"},
    {CliOption::Direct, "direct", nullptr, "the driver is connected directly"},
    {CliOption::Axis, "axis", "AXIS", "tilt, roll or pan: the Navrix axis whose driver is addressed"},
    {CliOption::Output, "o|output", "FILE", "the file to write"},
    {CliOption::Seconds, "seconds", "N", "stop after N seconds, above 0 and up to 2000000 (23 days)"},
    {CliOption::Debug, "debug", nullptr, "add the debug values, as with the debug window shown"},
    {CliOption::Time, "time", nullptr, "add a first column \"Time\": seconds since the start"},
    {CliOption::StepLevel, "step-level", "DEG",
     "the change of the axis error that is a step, in degrees (0.05 to 180, 1 unless given)"},
}};

// Case does not matter, so "PAN" gives 2; any other text, also an empty one, gives no number.
std::optional<int> axisNumber(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("tilt"))
        return 0;
    if (lower == QLatin1String("roll"))
        return 1;
    if (lower == QLatin1String("pan"))
        return 2;
    return std::nullopt;
}

QCommandLineOption optionOf(const OptionText& text) {
    const QStringList names = QString::fromLatin1(text.names).split(QLatin1Char('|'));
    // The value name is what makes the parser expect a value after the option, so a flag has to be
    // built without one.
    if (text.valueName)
        return QCommandLineOption(names, QString::fromLatin1(text.help), QString::fromLatin1(text.valueName));
    return QCommandLineOption(names, QString::fromLatin1(text.help));
}

// The value an option was given once; a second one is a mistake rather than a choice.
QString single(const QCommandLineParser& parser, const QCommandLineOption& option, QString& error) {
    // A flag has no values, so it yields an empty string here and may be repeated without an
    // error.
    const QStringList values = parser.values(option);
    if (values.size() > 1)
        error = QStringLiteral("--%1 given more than once").arg(option.names().last());
    return values.isEmpty() ? QString() : values.last();
}

} // namespace

CliArguments parseCliArguments(const QStringList& arguments, unsigned options) {
    CliArguments parsed;
    QCommandLineParser parser;
    // With this mode "-debug" is read as --debug and not as a run of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(help);
    // Runs parallel to kOptions: entry i stays empty when the command does not take option i.
    std::array<std::optional<QCommandLineOption>, kOptions.size()> taken;
    for (std::size_t i = 0; i < kOptions.size(); ++i) {
        if (options & kOptions[i].bit) {
            taken[i] = optionOf(kOptions[i]);
            parser.addOption(*taken[i]);
        }
    }
    // parse() skips the program name.
    if (!parser.parse(QStringList{QStringLiteral("qmt-cli")} + arguments)) {
        // An unknown option or a missing value ends here with the other fields at their defaults,
        // help included, so an unknown option next to --help is still reported as an error.
        parsed.error = parser.errorText();
        return parsed;
    }
    parsed.help = parser.isSet(help);
    parsed.files = parser.positionalArguments();
    // Empty when the option was not given or is not one the command takes, which lets has_value()
    // serve for the flags. A repeated option also sets parsed.error; a later mistake overwrites an
    // earlier one, so the last one found is reported.
    const auto value = [&](unsigned bit) -> std::optional<QString> {
        for (std::size_t i = 0; i < kOptions.size(); ++i)
            if (kOptions[i].bit == bit && taken[i] && parser.isSet(*taken[i]))
                return single(parser, *taken[i], parsed.error);
        return std::nullopt;
    };
    parsed.port = value(CliOption::Port).value_or(QString());
    parsed.navrix = value(CliOption::Navrix).has_value();
    parsed.direct = value(CliOption::Direct).has_value();
    parsed.output = value(CliOption::Output).value_or(QString());
    parsed.debug = value(CliOption::Debug).has_value();
    parsed.time = value(CliOption::Time).has_value();
    if (const std::optional<QString> axis = value(CliOption::Axis)) {
        parsed.axis = axisNumber(*axis);
        if (!parsed.axis)
            parsed.error = QStringLiteral("--axis expects tilt, roll or pan, got \"%1\"").arg(*axis);
    }
    // 0 is refused and 2000000 is accepted. The upper limit also keeps the count of nanoseconds
    // that the log command derives from it, 2e15 at most, well inside 64 bits.
    if (const std::optional<QString> seconds = value(CliOption::Seconds)) {
        bool ok = false;
        const double s = seconds->toDouble(&ok);
        // A number too large for the clock, or none at all ("inf", "nan"), is as wrong as one below 0.
        if (!ok || !std::isfinite(s) || !(s > 0) || s > kMaxSeconds)
            parsed.error = QStringLiteral("--seconds expects a number above 0 and up to %1, got \"%2\"")
                               .arg(kMaxSeconds, 0, 'f', 0)
                               .arg(*seconds);
        else
            parsed.seconds = s;
    }
    if (const std::optional<QString> level = value(CliOption::StepLevel)) {
        bool ok = false;
        const float degrees = level->toFloat(&ok);
        // Written as a negated range so that "nan" is refused too: each comparison with it is
        // false, which makes the negation true.
        if (!ok || !(degrees >= StepLevel::kLowest && degrees <= StepLevel::kHighest))
            parsed.error =
                QStringLiteral("--step-level expects degrees from 0.05 to 180, got \"%1\"").arg(*level);
        else
            parsed.stepLevel = degrees;
    }
    // Leaving here lets a bare --help through without a complaint about a missing --port or -o.
    if (!parsed.error.isEmpty() || parsed.help)
        return parsed;
    // The first rule broken gives the message. What is required depends on the mask: convert takes
    // --navrix but not --axis, so there --navrix may stand alone. The file check comes last
    // because it needs a name that is not empty.
    if (parsed.navrix && parsed.direct)
        parsed.error = QStringLiteral("--navrix and --direct exclude each other");
    else if (parsed.axis && !parsed.navrix)
        parsed.error = QStringLiteral("--axis goes with --navrix");
    else if ((options & CliOption::Axis) && parsed.navrix && !parsed.axis)
        parsed.error = QStringLiteral("--navrix needs --axis tilt, roll or pan");
    else if ((options & CliOption::Port) && parsed.port.isEmpty())
        parsed.error = QStringLiteral("--port DEVICE is needed");
    else if ((options & CliOption::Output) && parsed.output.isEmpty())
        parsed.error = QStringLiteral("-o FILE is needed");
    else if (options & CliOption::Output)
        parsed.error = OutputFile::refusal(parsed.output, parsed.files);
    return parsed;
}

QString cliOptionHelp(unsigned options) {
    QString text;
    for (const OptionText& option : kOptions) {
        if (!(options & option.bit))
            continue;
        const QStringList names = QString::fromLatin1(option.names).split(QLatin1Char('|'));
        QStringList spelled;
        for (const QString& name : names)
            spelled << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString left = spelled.join(QStringLiteral(", "));
        if (option.valueName)
            left += QLatin1Char(' ') + QLatin1String(option.valueName);
        // The negative width pads on the right to 18 characters: "-o, --output FILE" has 17 and
        // gets one space more. A longer left part would push its help text out of the column.
        text += QStringLiteral("  %1  %2\n").arg(left, -18).arg(QLatin1String(option.help));
    }
    // Added whatever the mask is, since the parser above accepts -h and --help for every command.
    return text + QStringLiteral("  %1  %2\n")
                      .arg(QStringLiteral("-h, --help"), -18)
                      .arg(QStringLiteral("show this text"));
}
