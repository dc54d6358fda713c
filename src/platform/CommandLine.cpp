/*
 * Turns the argument list into a CommandLineOptions, reporting the first problem through its error
 * text instead of exiting or printing. The arguments are first rewritten so that a bare --demo has
 * a value, then parsed by Qt, and the port and demo values are checked one by one. Error messages
 * about unknown options search the original arguments, not the rewritten ones. On an error the
 * later fields keep their defaults, while ports accepted before it stay set, so error has to be
 * looked at first.
 */
#include "platform/CommandLine.h"

#include <QCommandLineParser>

namespace {

constexpr QLatin1String kPortOption("--port");
constexpr QLatin1String kDemoOption("--demo");
constexpr QLatin1String kEndOfOptions("--");

// QCommandLineParser has no optional values, so a bare --demo is passed on as --demo=direct and never takes
// the next argument (a file name) as its value; the value of a --port and what follows "--" stay as typed.
QStringList withDemoValueSpelledOut(const QStringList& arguments) {
    QStringList spelledOut{QStringLiteral("QMT_Driver")}; // parse() skips the program name
    bool isValue = false;
    bool optionsEnded = false;
    for (const QString& arg : arguments) {
        // An argument counts as an option only if it is neither the value of a preceding --port
        // nor behind "--".
        const bool option = !isValue && !optionsEnded;
        spelledOut << (option && arg == kDemoOption ? QStringLiteral("--demo=direct") : arg);
        optionsEnded = optionsEnded || (option && arg == kEndOfOptions);
        // Only the two-argument form makes the next argument a value: after "--port" it is
        // skipped, after "--port=3=X" it is examined as an option.
        isValue = option && arg == kPortOption;
    }
    return spelledOut;
}

// QCommandLineParser names an unknown option without its dashes, or by one letter of "-xyz"; the error
// names the argument as it was typed.
QString typedArgument(const QString& unknownName, const QStringList& arguments) {
    for (const QString& arg : arguments) {
        if (arg == kEndOfOptions)
            break;
        const bool longOption = arg.startsWith(kEndOfOptions);
        // The name is compared without its value, so "--foo=bar" is found for the unknown name
        // "foo".
        if (longOption && arg.mid(2).section(QLatin1Char('='), 0, 0) == unknownName)
            return arg;
        if (!longOption && arg.startsWith(QLatin1Char('-')) && unknownName.size() == 1 &&
            arg.contains(unknownName))
            return arg;
    }
    return QLatin1Char('-') + unknownName;
}

QString parseError(const QCommandLineParser& parser, const QStringList& arguments) {
    const QStringList unknown = parser.unknownOptionNames();
    // Parsing also fails with every option known, for instance when --port comes last without a
    // value; Qt's own text describes that.
    if (unknown.isEmpty())
        return parser.errorText();
    return QStringLiteral("unknown option \"%1\"").arg(typedArgument(unknown.first(), arguments));
}

bool parsePortOption(const QString& value, CommandLineOptions& options) {
    const qsizetype eq = value.indexOf(QLatin1Char('='));
    // Both sides of the first '=' must be non-empty: "=X" gives position 0 and "3=" gives the last
    // position, and a missing '=' gives -1. Later '=' signs belong to the device, so "3=a=b" sets
    // port 3 to "a=b".
    if (eq <= 0 || eq == value.size() - 1) {
        options.error = QStringLiteral("--port expects N=DEVICE, got \"%1\"").arg(value);
        return false;
    }
    bool ok = false;
    const int number = value.left(eq).toInt(&ok);
    if (!ok || number < PortTable::kFirstPort || number > PortTable::kLastPort) {
        options.error = QStringLiteral("--port number must be 1 to 18, got \"%1\"").arg(value.left(eq));
        return false;
    }
    options.ports.setDevice(number, value.mid(eq + 1));
    return true;
}

bool checkDemoKind(const QString& value, CommandLineOptions& options) {
    if (value == QLatin1String("direct") || value == QLatin1String("navrix"))
        return true;
    options.error = QStringLiteral("--demo expects direct or navrix, got \"%1\"").arg(value);
    return false;
}

} // namespace

CommandLineOptions parseCommandLine(const QStringList& arguments) {
    CommandLineOptions options;
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("N=DEVICE"));
    const QCommandLineOption demo(QStringLiteral("demo"), QString(), QStringLiteral("direct|navrix"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    QCommandLineParser parser;
    parser.addOptions({port, demo, help, version});
    // parse() only records what it finds, whereas process() would act on errors by ending the
    // program.
    if (!parser.parse(withDemoValueSpelledOut(arguments))) {
        options.error = parseError(parser, arguments);
        return options;
    }
    for (const QString& value : parser.values(port))
        if (!parsePortOption(value, options))
            return options;
    const QStringList demoKinds = parser.values(demo);
    for (const QString& value : demoKinds)
        if (!checkDemoKind(value, options))
            return options;
    options.demo = !demoKinds.isEmpty();
    // When --demo is repeated every value must be valid, but the last one decides the kind.
    options.demoNavrix = options.demo && demoKinds.last() == QLatin1String("navrix");
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    const QStringList files = parser.positionalArguments();
    // A file name with spaces that arrived as several arguments is put together again: my and
    // file.qmt become "my file.qmt", quotes included. Runs of several spaces between arguments are
    // not restored.
    if (!files.isEmpty())
        options.fileText = QLatin1Char('"') + files.join(QLatin1Char(' ')) + QLatin1Char('"');
    return options;
}

QString commandLineHelp() {
    return QStringLiteral(
        "Usage: QMT_Driver [options] [file]\n"
        "Configures, watches and tunes a QMT brushless motor driver over a serial port.\n\n"
        "Options:\n"
        "  --port N=DEVICE        use DEVICE for port number N (1 to 18); repeatable\n"
        "  --demo[=direct|navrix] attach a simulated driver (or Navrix) to port 10\n"
        "  --help                 show this text\n"
        "  --version              show the program version\n\n"
        "file: a backup file ending in .qmt or a tuning file ending in .qtf, loaded at start-up.\n");
}
