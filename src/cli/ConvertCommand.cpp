/*
 * Converts a raw capture file into a telemetry log. The capture is opened first and then handed to
 * the converter inside the callback of saveAtomically, so the output depends on how the conversion
 * ends. Two results come back, the converter's outcome and the status of the save, and they are
 * turned into one message and an exit status.
 */
#include "cli/CliArguments.h"
#include "cli/CliStatus.h"
#include "cli/Commands.h"
#include "logging/CaptureLog.h"
#include "platform/SaveFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <memory>

namespace {

constexpr qint64 kProgressAfterMs = 1000;

// What stopped the conversion, naming the file it concerns; empty when it ran to its end.
QString failureText(const CaptureLog::Outcome& outcome, const QString& capture, const QString& output) {
    using Failure = CaptureLog::Outcome::Failure;
    switch (outcome.failure) {
    case Failure::None:
        return {};
    case Failure::Read:
        return QStringLiteral("%1: Error reading file: %2").arg(capture, outcome.error);
    case Failure::Write:
        return QStringLiteral("%1: Error writing log file: %2").arg(output, outcome.error);
    case Failure::NoTelemetry:
        return QStringLiteral("%1: no telemetry in the capture").arg(capture);
    case Failure::OtherKind:
        // The outcome tells which kind was found, and the option named is the opposite one: Navrix
        // telemetry found means that --direct was given.
        return QStringLiteral("%1: the capture holds %2, not the %3 that --%4 asks for")
            .arg(capture, CliStatus::telemetryKind(outcome.viaNavrix),
                 CliStatus::telemetryKind(!outcome.viaNavrix),
                 outcome.viaNavrix ? QStringLiteral("direct") : QStringLiteral("navrix"));
    // Here viaNavrix is the kind of the capture so far, and the message with the given number is
    // of the other kind.
    case Failure::MixedKinds:
        return QStringLiteral("%1: telemetry message %2 is %3 in a capture of %4; a log holds one kind")
            .arg(capture)
            .arg(outcome.telemetryMessages)
            .arg(CliStatus::telemetryKind(!outcome.viaNavrix), CliStatus::telemetryKind(outcome.viaNavrix));
    }
    return {};
}

int runConvert(const CliArguments& arguments) {
    if (arguments.files.size() != 1)
        return CliStatus::wrongUsage(QStringLiteral("convert takes one capture file"));
    const QString& capturePath = arguments.files[0];

    // Held by pointer because the converter takes it over below; after that only capturePath may
    // be used in messages.
    auto capture = std::make_unique<QFile>(capturePath);
    if (!capture->open(QIODevice::ReadOnly))
        return CliStatus::fail(QStringLiteral("cannot open %1: %2").arg(capturePath, capture->errorString()));

    // The parser refuses --navrix together with --direct, so the order of the tests does not
    // matter. With neither, the first telemetry message decides.
    const CaptureLog::Kind kind = arguments.navrix   ? CaptureLog::Kind::Navrix
                                  : arguments.direct ? CaptureLog::Kind::Direct
                                                     : CaptureLog::Kind::First;
    QElapsedTimer clock;
    clock.start();
    // Shown once the work has taken a second, a few times a second.
    const CaptureLog::Progress progress = [&clock](qint64 bytes, qint64 size) {
        // Only byte counts that are whole multiples of 1 MiB get through: 3145728 does, 3145729
        // does not. This limits how often the line is redrawn.
        if (!CliStatus::progressShown() || clock.elapsed() < kProgressAfterMs || bytes % (1 << 20) != 0)
            return;
        // Whole percent, rounded down: 50 MiB of 200 MiB shows 25. A size of 0 shows 0 instead of
        // dividing by it.
        CliStatus::progress(QStringLiteral("%1 %").arg(size > 0 ? 100 * bytes / size : 0));
    };
    CaptureLog::Outcome outcome;
    const Status saved = saveAtomically(arguments.output, [&](QIODevice& out) -> Status {
        outcome = CaptureLog::write(std::move(capture), out, arguments.debug, kind, progress);
        // Any failure leaves no file, and an earlier one as it was.
        return outcome.ok() ? Status{} : Status{QStringLiteral("not converted")};
    });
    CliStatus::endProgress();
    // The outcome comes before the save's status: after a failed conversion the latter says only
    // "not converted", while the outcome knows the cause.
    if (const QString failure = failureText(outcome, capturePath, arguments.output); !failure.isEmpty())
        return CliStatus::fail(failure);
    // Reached when the conversion reported no failure but the file could not be saved.
    if (!saved.ok())
        return CliStatus::fail(
            QStringLiteral("%1: Error writing log file: %2").arg(arguments.output, saved.error));
    // A cut-off last frame does not count as a failure: the log is kept, and the exit status is
    // still 0.
    if (outcome.endsInsideFrame)
        CliStatus::note(
            QStringLiteral("%1: the capture ends inside a frame, which is not in the log").arg(capturePath));
    return CliStatus::kSuccess;
}

} // namespace

const Command kConvertCommand{
    "convert",
    "CAPTURE -o FILE.csv [--debug] [--direct|--navrix]",
    "Turns a raw capture of the port (such as qmt-sim --record writes) into the log that the window\n"
    "writes when the capture is replayed with logging on. The header follows the capture's first\n"
    "telemetry message: that of a direct link or of a Navrix link; --direct or --navrix insists on one.\n"
    "A capture that holds both kinds, or not the one insisted on, is refused.",
    CliOption::Output | CliOption::Debug | CliOption::Navrix | CliOption::Direct,
    runConvert,
};
