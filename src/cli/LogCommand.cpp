/*
 * Records telemetry from a serial port into a file until the time is up, a quit signal comes or
 * something fails. The link feeds the line builder, whose callback checks the deadline and the
 * kind of telemetry, starts the file with the first line and appends the later ones. Those endings
 * go through one lambda, which keeps the first failure status and quits the event loop. The sink
 * and the failure callback have to be in place before the first axis selection is sent, since that
 * send can already fail.
 */
#include "cli/CliArguments.h"
#include "cli/CliStatus.h"
#include "cli/Commands.h"
#include "cli/DriverLink.h"
#include "cli/QuitSignals.h"
#include "logging/TelemetryLog.h"
#include "logging/TelemetryLogLines.h"
#include "platform/NumberFormat.h"
#include "platform/Timer.h"
#include "transactions/CommandMessages.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

constexpr int kAxisSelectEveryMs = 1000;
constexpr int kProgressEveryMs = 1000;

int runLog(const CliArguments& arguments) {
    if (!arguments.files.isEmpty())
        return CliStatus::wrongUsage(
            QStringLiteral("log takes no file argument: %1").arg(arguments.files[0]));
    // Seconds since the start, by the monotonic clock.
    QElapsedTimer clock;
    // Started before the port is opened, so the time that opening takes counts both in the Time
    // column and towards --seconds.
    clock.start();
    QDeadlineTimer end(QDeadlineTimer::Forever);
    // 2.5 seconds become 2500000000 ns. The largest value allowed, 2000000 s, gives 2e15 ns, far
    // below the 64-bit limit of about 9.2e18.
    if (arguments.seconds)
        end = QDeadlineTimer(std::chrono::nanoseconds(std::llround(*arguments.seconds * 1e9)),
                             Qt::PreciseTimer);

    // Nothing is written before the port is open and the first telemetry message is in hand: a log that
    // cannot start leaves an earlier file of that name as it was.
    DriverLink link(arguments.port);
    if (QString error; !link.open(&error))
        return CliStatus::fail(QStringLiteral("cannot open %1: %2").arg(arguments.port, error));

    TelemetryLogLines lines(arguments.debug);
    lines.setViaNavrix(arguments.navrix);
    TelemetryLog log;
    // The header follows the first telemetry message, so that it names the fields the lines hold.
    const auto header = [&] {
        QByteArray titles = lines.fileTitles().toLatin1();
        if (arguments.time)
            titles.prepend("Time,");
        return titles;
    };
    // Set by the line that starts the log; it means something only while log.logging() is true.
    bool logViaNavrix = false;

    QEventLoop loop;
    int status = CliStatus::kSuccess;
    // The first failure wins: a quit signal that follows it cannot turn the exit status back to 0.
    const auto stop = [&](int exitStatus) {
        if (status == CliStatus::kSuccess)
            status = exitStatus;
        loop.quit();
    };
    QByteArray timed;
    lines.setLineReady([&](const QByteArray& line) {
        // Bytes already read can still produce lines after a failure and before the loop returns;
        // they must not reach the file.
        if (status != CliStatus::kSuccess)
            return;
        // A burst of input can deliver lines before the event loop gets to the ending timer, so
        // the deadline is checked for each line as well.
        if (end.hasExpired())
            return stop(CliStatus::kSuccess);
        const QByteArray* out = &line;
        if (arguments.time) {
            // Unlike clear(), resize(0) keeps the memory, so the buffer is reused from line to
            // line.
            timed.resize(0);
            NumberFormat::append(timed, static_cast<double>(clock.nsecsElapsed()) / 1e9, 3);
            timed += ',';
            timed += line;
            out = &timed;
        }
        // Applies only until the log has started, and only with --navrix; without it the first
        // message may be of either kind. Once the log runs, the next test takes over.
        if (!log.logging() && arguments.navrix && !lines.viaNavrix())
            return stop(CliStatus::fail(
                QStringLiteral(
                    "%1: direct telemetry arrived, not the Navrix telemetry that --navrix asks for; "
                    "leave out --navrix and --axis for a driver on its own port")
                    .arg(arguments.port)));
        if (log.logging() && lines.viaNavrix() != logViaNavrix)
            return stop(CliStatus::fail(
                QStringLiteral("%1: %2 arrived in a log of %3; a log holds one kind, and ends here")
                    .arg(arguments.port, CliStatus::telemetryKind(lines.viaNavrix()),
                         CliStatus::telemetryKind(logViaNavrix))));
        if (!log.logging())
            logViaNavrix = lines.viaNavrix();
        const Status written =
            log.logging() ? log.put(*out) : log.startWith(arguments.output, header(), *out);
        if (!written.ok())
            stop(CliStatus::fail(
                QStringLiteral("%1: Error writing log file: %2").arg(arguments.output, written.error)));
    });
    link.setSink(&lines);
    link.setFailed([&](const QString&) {
        stop(CliStatus::fail(QStringLiteral("%1: %2").arg(arguments.port, link.failureText())));
    });

    // Through the Navrix the telemetry comes once an axis is selected, as the wait window asks for it.
    const auto selectAxis = [&] {
        // The timer keeps firing after telemetry has come, but from then on it sends nothing.
        if (lines.telemetryMessages() > 0)
            return;
        SendBufferArray message{};
        // The axis is present here: this runs only with --navrix, and the parser refuses that
        // without --axis for a command that takes both.
        CommandMessages::buildAxisSelect(message, *arguments.axis);
        link.SendMessage(message);
    };
    Timer axisSelect(kAxisSelectEveryMs, selectAxis);
    if (arguments.navrix) {
        // Sent at once, as the timer alone would bring the first request only after a full
        // interval.
        selectAxis();
        axisSelect.setEnabled(true);
    }
    Timer progress(kProgressEveryMs, [&] {
        CliStatus::progress(QStringLiteral("%1: %2 lines in %3 s")
                                .arg(arguments.output)
                                .arg(log.linesWritten())
                                .arg(clock.elapsed() / 1000));
    });
    progress.setEnabled(CliStatus::progressShown());
    QuitSignals::install([&] { stop(CliStatus::kSuccess); });
    // A timer may fire a little early (a long one by up to 5 %): the deadline says when the time is up.
    QTimer ending;
    ending.setSingleShot(true);
    ending.setTimerType(Qt::PreciseTimer);
    const auto armEnding = [&] {
        if (end.hasExpired())
            return stop(CliStatus::kSuccess);
        // Each timeout comes back to this lambda: if the timer fires 10 ms early, it is started
        // again for the remaining 10 ms. The cap fits the 64-bit time into the timer's int; the
        // longest run, 2000000000 ms, is still below 2147483647 and needs no second round for it.
        ending.start(
            static_cast<int>(std::min<qint64>(end.remainingTime(), std::numeric_limits<int>::max())));
    };
    QObject::connect(&ending, &QTimer::timeout, armEnding);
    // Without --seconds the deadline is endless and its remainingTime() is -1, which is no
    // interval for a timer.
    if (!end.isForever())
        armEnding();
    // A quit before exec() has no effect, so a failure during the setup, such as a refused axis
    // selection, has to be caught here.
    if (!link.failed() && status == CliStatus::kSuccess)
        loop.exec();
    // The line builder is declared after the link and destroyed before it, so the link must let go
    // of it first.
    link.setSink(nullptr);
    log.stop();
    CliStatus::endProgress();
    // A run that ended normally, also by Ctrl+C, but wrote no line exits with 1. An earlier
    // failure has already printed its message and is not reported twice.
    if (status == CliStatus::kSuccess && log.linesWritten() == 0)
        return CliStatus::fail(QStringLiteral("%1: no telemetry arrived").arg(arguments.port));
    return status;
}

} // namespace

// The mask leaves out Direct, so this command rejects --direct as an unknown option.
const Command kLogCommand{
    "log",
    "--port DEVICE -o FILE.csv [--seconds N] [--debug] [--time] [--navrix --axis AXIS]",
    "Writes the telemetry log as the \"Data Logging\" window does, one line per telemetry message, until\n"
    "N seconds have passed or until Ctrl+C or SIGTERM; every line is written when it comes. The header\n"
    "follows the first telemetry message: a direct link's, or a Navrix link's; --navrix selects the axis\n"
    "and insists on Navrix telemetry. Telemetry of the other kind later ends the log. The log starts\n"
    "with the first message after the start and replaces an earlier FILE only then.",
    CliOption::Port | CliOption::Navrix | CliOption::Axis | CliOption::Output | CliOption::Seconds |
        CliOption::Debug | CliOption::Time,
    runLog,
};
