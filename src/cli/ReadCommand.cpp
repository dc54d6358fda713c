/*
 * Fetches the driver's configuration memory over the serial link and saves it as a backup file.
 * Arguments are checked before the port is opened, so wrong usage causes no traffic. DriverLink
 * carries the bytes, ConfigSession runs the exchange and leaves the result in its state's image,
 * and BackupFile turns that image into text. Each failure returns at once with its own message, so
 * the output is written only after a complete answer.
 */
#include "cli/CliArguments.h"
#include "cli/CliStatus.h"
#include "cli/Commands.h"
#include "cli/ConfigSession.h"
#include "cli/DriverLink.h"
#include "cli/OutputFile.h"
#include "config/BackupFile.h"

namespace {

int runRead(const CliArguments& arguments) {
    if (arguments.files.size() > 0)
        return CliStatus::wrongUsage(
            QStringLiteral("read takes no file argument: %1").arg(arguments.files[0]));
    if (const QString wrong = OutputFile::backupKindMismatch(arguments.output, arguments.navrix);
        !wrong.isEmpty())
        return CliStatus::wrongUsage(wrong);
    DriverLink link(arguments.port);
    if (QString error; !link.open(&error))
        return CliStatus::fail(QStringLiteral("cannot open %1: %2").arg(arguments.port, error));
    ConfigSession session(link, arguments.navrix, arguments.axis.value_or(0));
    switch (session.read()) {
    case ConfigSession::Outcome::LinkFailed:
        return CliStatus::fail(QStringLiteral("%1: %2").arg(arguments.port, link.failureText()));
    case ConfigSession::Outcome::TimedOut:
        return CliStatus::fail(QStringLiteral("%1: Timed out: no answer to the configuration read within 1 s")
                                   .arg(arguments.port));
    case ConfigSession::Outcome::Answered:
        break;
    }
    // What Save writes after this read: the memory unpacked into the configuration and packed again.
    MemoryImage& image = session.state().image;
    // The image is rewritten in place, so what is saved is the repacked form and not the raw bytes
    // received.
    const UnpackedImage unpacked = unpackMemoryImage(image);
    packMemoryImage(unpacked.record, unpacked.reverse, image);
    // The line count follows the link: four data lines of 16 entries hold both motor blocks on a
    // direct link, two lines hold the single block read through the Navrix.
    const Status saved = BackupFile::save(arguments.output, image, BackupFile::linesFor(arguments.navrix));
    if (!saved.ok())
        return CliStatus::fail(
            QStringLiteral("%1: Error writing backup file: %2").arg(arguments.output, saved.error));
    return CliStatus::kSuccess;
}

} // namespace

const Command kReadCommand{
    "read",
    "--port DEVICE [--navrix --axis AXIS] -o FILE.qmt|FILE.qms",
    "Reads the driver's configuration memory as the window's \"Read\" does and saves it as \"Save\"\n"
    "does: a two-axis .qmt file on a direct link, a single-axis .qms file through the Navrix.",
    CliOption::Port | CliOption::Navrix | CliOption::Axis | CliOption::Output,
    runRead,
};
