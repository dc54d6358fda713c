#include "platform/CommandLine.h"

namespace {

bool parsePortOption(const QString& value, CommandLineOptions& options) {
    const qsizetype eq = value.indexOf(QLatin1Char('='));
    if (eq <= 0) {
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

} // namespace

CommandLineOptions parseCommandLine(const QStringList& arguments) {
    CommandLineOptions options;
    QStringList files;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.help = true;
        } else if (arg == QLatin1String("--version")) {
            options.version = true;
        } else if (arg == QLatin1String("--port")) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("--port expects N=DEVICE");
                return options;
            }
            if (!parsePortOption(arguments[++i], options))
                return options;
        } else if (arg.startsWith(QLatin1String("--port="))) {
            if (!parsePortOption(arg.mid(7), options))
                return options;
        } else if (arg == QLatin1String("--demo") || arg == QLatin1String("--demo=direct")) {
            options.demo = true;
            options.demoNavrix = false;
        } else if (arg == QLatin1String("--demo=navrix")) {
            options.demo = true;
            options.demoNavrix = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            options.error = QStringLiteral("unknown option \"%1\"").arg(arg);
            return options;
        } else {
            files << arg;
        }
    }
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
