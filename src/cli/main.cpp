/*
 * Entry point of the command-line tool: picks a command by its first argument, parses the
 * remaining ones against the options that command accepts, and runs it. Help and version requests
 * are answered before any command runs. Each path returns an exit status through run(), and main()
 * passes it to withOutputChecked(), so that lost output also counts as a failure. The application
 * object is created first because the commands run under it.
 */
#include "cli/CliArguments.h"
#include "cli/CliStatus.h"
#include "cli/Commands.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// The order here is the order in the help text. A command missing from this table can be neither
// run nor listed.
const std::array<const Command*, 5> kCommands{&kReadCommand, &kWriteCommand, &kLogCommand, &kConvertCommand,
                                              &kStatsCommand};

// The match is exact and case-sensitive; nullptr means there is no such command.
const Command* commandNamed(const QString& name) {
    for (const Command* command : kCommands)
        if (name == QLatin1String(command->name))
            return command;
    return nullptr;
}

QString commandHelp(const Command& command) {
    // The four texts go into one arg() call, which fills the places in a single pass, so a percent
    // sign followed by a digit inside a description is not taken for a place.
    return QStringLiteral("Usage: qmt-cli %1 %2\n%3\n\nOptions:\n%4")
        .arg(QLatin1String(command.name), QLatin1String(command.synopsis), QLatin1String(command.description),
             cliOptionHelp(command.options));
}

QString help() {
    QString text = QStringLiteral(
        "Usage: qmt-cli COMMAND [options]\n"
        "Reads, writes and backs up the configuration of a QMT gimbal motor driver, logs its telemetry and\n"
        "converts raw captures of its serial port, as the windows of QMT_Driver do, without a display.\n\n"
        "Commands:\n");
    for (const Command* command : kCommands) {
        text +=
            QStringLiteral("\n  %1 %2\n").arg(QLatin1String(command->name), QLatin1String(command->synopsis));
        // The description is split so that each of its lines gets the indent, not just the first.
        for (const QString& line : QString::fromLatin1(command->description).split(QLatin1Char('\n')))
            text += QStringLiteral("      ") + line + QLatin1Char('\n');
    }
    // All bits set selects every option, where commandHelp() passes just the command's own. The
    // width of -18 below pads --version on the right to 18 characters.
    text += QStringLiteral("\nOptions:\n") + cliOptionHelp(~0u) +
            QStringLiteral("  %1  %2\n")
                .arg(QStringLiteral("--version"), -18)
                .arg(QStringLiteral("show the version")) +
            QStringLiteral("\n'qmt-cli COMMAND --help' shows the options of one command.\n"
                           "Exit status: 0 on success, 1 on failure, 2 on wrong usage.\n");
    return text;
}

// Standard output as the command left it: what could not be written there fails the run, since a
// caller that reads it would otherwise take a part for the whole.
int withOutputChecked(int status) {
    // Cleared first, so that an error number left by an unrelated earlier call is not reported as
    // the reason.
    errno = 0;
    // Both tests are needed: the flush finds a failure in what is still buffered, while ferror()
    // remembers one from an earlier write whose data is already gone.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    // Saved before the message is built, since later calls may change errno. It is 0 when the
    // failure happened before the flush, and EIO then stands in for the reason.
    const int error = errno;
    return CliStatus::fail(QStringLiteral("Error writing to standard output: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(error ? error : EIO))));
}

int run(const QStringList& arguments) {
    if (arguments.isEmpty())
        return CliStatus::wrongUsage(
            QStringLiteral("a command is needed: read, write, log, convert or stats"));
    const QString& first = arguments.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        std::fputs(qPrintable(help()), stdout);
        return CliStatus::kSuccess;
    }
    if (first == QLatin1String("--version")) {
        const ProgramVersion v;
        std::printf("qmt-cli %d.%d.%d\n", v.major, v.minor, v.revision);
        return CliStatus::kSuccess;
    }
    const Command* command = commandNamed(first);
    if (!command)
        return CliStatus::wrongUsage(first.startsWith(QLatin1Char('-'))
                                         ? QStringLiteral("unknown option \"%1\"").arg(first)
                                         : QStringLiteral("unknown command \"%1\"").arg(first));
    // The command's name is dropped, and its option mask decides what the parser accepts.
    const CliArguments parsed = parseCliArguments(arguments.mid(1), command->options);
    // Tested before the parse error, so a request for help is answered even when the parser has
    // also set an error.
    if (parsed.help) {
        std::fputs(qPrintable(commandHelp(*command)), stdout);
        return CliStatus::kSuccess;
    }
    if (!parsed.error.isEmpty())
        return CliStatus::wrongUsage(QLatin1String(command->name) + QStringLiteral(": ") + parsed.error);
    return command->run(parsed);
}

} // namespace

int main(int argc, char* argv[]) {
#ifdef SIGXFSZ
    // A write beyond the file-size limit then fails with the system's reason instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qmt-cli"));
    return withOutputChecked(run(QCoreApplication::arguments().mid(1)));
}
