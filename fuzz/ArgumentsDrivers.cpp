/*
 * Tests two argument parsers by a round trip: the input bytes become a list of arguments, the list
 * is parsed, and what the parser accepted is written out again in one plain form and parsed a
 * second time. Both results are turned into text and the texts compared, so a field left out of
 * the text functions is not checked. Input refused with an error ends the run quietly, and other
 * broken rules go to the violation callback.
 */
#include "ArgumentsDrivers.h"

#include "cli/CliArguments.h"
#include "cli/Commands.h"
#include "platform/CommandLine.h"

#include <array>
#include <cmath>

namespace {

// Puts each argument in brackets so that empty ones and spaces can be seen: "a b" and "" show as
// [a b] []. An empty list shows as [], as one empty argument does.
QString shown(const QStringList& arguments) {
    return QLatin1Char('[') + arguments.join(QStringLiteral("] [")) + QLatin1Char(']');
}

// The place in the joined text stands for the port number, so the same device on another port
// gives another text.
QString portsText(const PortTable& ports) {
    QStringList devices;
    for (int n = PortTable::kFirstPort; n <= PortTable::kLastPort; ++n)
        devices << ports.device(n);
    return devices.join(QLatin1Char('|'));
}

// The error is part of the text, so a second parse that is refused also differs from an accepted
// first one. The file text and the error go in by one call, which keeps a %7 inside the file text
// from being replaced.
QString optionsText(const CommandLineOptions& o) {
    return QStringLiteral("ports %1 demo %2 navrix %3 help %4 version %5 file %6 error %7")
        .arg(portsText(o.ports))
        .arg(o.demo)
        .arg(o.demoNavrix)
        .arg(o.help)
        .arg(o.version)
        .arg(o.fileText, o.error);
}

// The first input byte modulo 5 is the index here: 7 picks index 2, the log command. Changing the
// order makes a stored input play another command.
const std::array<const Command*, 5> kCommands{&kReadCommand, &kWriteCommand, &kLogCommand, &kConvertCommand,
                                              &kStatsCommand};

// Indexed by the parsed axis number, so the order must be that of the parser's numbers 0 to 2.
constexpr std::array<const char*, 3> kAxisNames{"tilt", "roll", "pan"};

// An absent axis shows as -1 and absent seconds as "-", which no accepted value can look like.
// Seventeen digits keep two different doubles apart.
QString argumentsText(const CliArguments& a) {
    return QStringLiteral("port %1 navrix %2 axis %3 output %4 seconds %5 debug %6 time %7 files %8 help %9")
        .arg(a.port)
        .arg(a.navrix)
        .arg(a.axis ? *a.axis : -1)
        .arg(a.output)
        .arg(a.seconds ? QString::number(*a.seconds, 'g', 17) : QStringLiteral("-"))
        .arg(a.debug)
        .arg(a.time)
        .arg(shown(a.files))
        .arg(a.help);
}

// What every command relies on in the arguments it is handed.
QString unmetNeed(const CliArguments& a, unsigned options) {
    if ((options & CliOption::Port) && a.port.isEmpty())
        return QStringLiteral("no port");
    if ((options & CliOption::Output) && a.output.isEmpty())
        return QStringLiteral("no output");
    // Checked whatever the command's options are, because the axis later indexes kAxisNames, which
    // has three entries.
    if (a.axis && (!a.navrix || *a.axis < 0 || *a.axis > 2))
        return QStringLiteral("an axis without --navrix, or beyond pan");
    if ((options & CliOption::Axis) && a.navrix && !a.axis)
        return QStringLiteral("--navrix without an axis");
    // The finite test is needed besides the comparison, since infinity is also above 0.
    if (a.seconds && !(std::isfinite(*a.seconds) && *a.seconds > 0))
        return QStringLiteral("seconds not a finite number above 0");
    // An empty text means that every need is met.
    return {};
}

} // namespace

QStringList argumentsOf(const std::uint8_t* data, std::size_t size) {
    QStringList arguments;
    // Splitting empty bytes would give one empty argument, where no arguments are meant.
    if (size == 0)
        return arguments;
    // Zero bytes next to each other or at the end give empty arguments: "a", zero, zero becomes
    // "a", "" and "". Bytes that are not valid UTF-8 turn into replacement characters, so no input
    // is refused here.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QByteArray& argument : bytes.split('\0'))
        arguments << QString::fromUtf8(argument);
    return arguments;
}

void CommandLineDriver::run(const std::uint8_t* data, std::size_t size) {
    const QStringList arguments = argumentsOf(data, size);
    const CommandLineOptions options = parseCommandLine(arguments);
    if (!options.error.isEmpty())
        return;
    if (options.demoNavrix && !options.demo)
        m_violation(QStringLiteral("a Navrix demonstration without --demo from %1").arg(shown(arguments)));

    // Only ports that differ from their default are spelled out; the second parse has to fill in
    // the others by itself.
    QStringList plain;
    for (int n = PortTable::kFirstPort; n <= PortTable::kLastPort; ++n)
        if (const QString device = options.ports.device(n); device != PortTable::defaultDevice(n))
            plain << QStringLiteral("--port") << QStringLiteral("%1=%2").arg(n).arg(device);
    if (options.demo)
        plain << (options.demoNavrix ? QStringLiteral("--demo=navrix") : QStringLiteral("--demo=direct"));
    if (options.help)
        plain << QStringLiteral("--help");
    if (options.version)
        plain << QStringLiteral("--version");
    if (!options.fileText.isEmpty()) {
        // The length is tested too, because a single quote character both starts and ends with a
        // quote.
        if (!options.fileText.startsWith(QLatin1Char('"')) || !options.fileText.endsWith(QLatin1Char('"')) ||
            options.fileText.size() < 2) {
            m_violation(QStringLiteral("the file text is not in double quotes: %1").arg(options.fileText));
            return;
        }
        // The parser adds the quotes, so they are taken off before the text is given back to it.
        // After "--" a text that starts with a dash is not read as an option.
        plain << QStringLiteral("--") << options.fileText.mid(1, options.fileText.size() - 2);
    }
    const CommandLineOptions again = parseCommandLine(plain);
    if (optionsText(again) != optionsText(options))
        m_violation(QStringLiteral("%1 gave %2, but spelled out as %3 it gives %4")
                        .arg(shown(arguments), optionsText(options), shown(plain), optionsText(again)));
}

void CliArgumentsDriver::run(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return;
    // The command decides which options the parser takes and which needs are checked, so the same
    // option mask goes to both parses and to unmetNeed.
    const Command& command = *kCommands[data[0] % kCommands.size()];
    const QStringList arguments = argumentsOf(data + 1, size - 1);
    const CliArguments parsed = parseCliArguments(arguments, command.options);
    const QString commandName = QLatin1String(command.name);

    if (parsed.help)
        return; // the command shows its help and does nothing else
    if (!parsed.error.isEmpty())
        return;
    // Must come before the spelling out below, which reads the axis name without a range check of
    // its own.
    if (const QString unmet = unmetNeed(parsed, command.options); !unmet.isEmpty()) {
        m_violation(QStringLiteral("%1 %2 accepted with %3: %4")
                        .arg(commandName, shown(arguments), unmet, argumentsText(parsed)));
        return;
    }

    // The same arguments as plainly as they can be typed; the values keep "=" so that one starting with
    // a dash stays a value.
    QStringList plain;
    if (!parsed.port.isEmpty())
        plain << QStringLiteral("--port=") + parsed.port;
    if (parsed.navrix)
        plain << QStringLiteral("--navrix");
    if (parsed.axis)
        plain << QStringLiteral("--axis=") +
                     QLatin1String(kAxisNames[static_cast<std::size_t>(*parsed.axis)]);
    if (!parsed.output.isEmpty())
        plain << QStringLiteral("--output=") + parsed.output;
    // Seventeen significant digits bring back the same double: 0.1 is written as
    // 0.10000000000000001 and read as 0.1 again.
    if (parsed.seconds)
        plain << QStringLiteral("--seconds=") + QString::number(*parsed.seconds, 'g', 17);
    if (parsed.debug)
        plain << QStringLiteral("--debug");
    if (parsed.time)
        plain << QStringLiteral("--time");
    // Written even when there are no files, so that a file name starting with a dash stays a file
    // name.
    plain << QStringLiteral("--") << parsed.files;
    const CliArguments again = parseCliArguments(plain, command.options);
    // The error is tested separately because argumentsText does not contain it.
    if (!again.error.isEmpty() || argumentsText(again) != argumentsText(parsed))
        m_violation(QStringLiteral("%1 %2 gave %3, but spelled out as %4 it gives %5 %6")
                        .arg(commandName, shown(arguments), argumentsText(parsed), shown(plain),
                             argumentsText(again), again.error));
}
