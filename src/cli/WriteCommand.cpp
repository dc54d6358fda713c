/*
 * Writes a backup file into the driver and proves it by reading the memory back. The file is
 * loaded, checked and repacked before the port is opened, so a bad file never reaches the driver.
 * ConfigSession sends its state's image and later reads into the same image, which is why a copy
 * is kept for the comparison. MotorForAxis answers the loader's question about two-motor files
 * from the chosen axis instead of asking a user.
 */
#include "cli/CliArguments.h"
#include "cli/CliStatus.h"
#include "cli/Commands.h"
#include "cli/ConfigSession.h"
#include "cli/DriverLink.h"
#include "config/BackupFile.h"
#include "config/BackupLoad.h"

#include <optional>

namespace {

// Which motor of a two-motor file the Navrix link takes: the one whose block drives the chosen axis.
// The answer to the window's question, "Yes" for the first motor and "No" for the second.
struct MotorForAxis {
    // The axis the chosen block must drive, compared with the low two bits of each block's axis
    // entry.
    int axis;
    // Set when neither block drives the axis. The callback can only answer true or false, so the
    // caller must look here after the load.
    std::optional<QString> refusal;

    // With a file for axes 0 and 2, axis 2 gives true (second block), axis 0 gives false (first
    // block), and axis 1 gives false with a refusal. When both blocks drive the axis, the first is
    // taken.
    bool operator()(const BackupFile::ReadResult& read) {
        const int first = read.values[16] & 3;
        const int second = read.values[kBlockSize + 16] & 3;
        if (first != axis && second == axis)
            return true;
        if (first != axis)
            refusal = QStringLiteral("the file holds the motors of %1 and %2, none for %3")
                          .arg(AxisName(first), AxisName(second), AxisName(axis));
        return false;
    }
};

int runWrite(const CliArguments& arguments) {
    if (arguments.files.size() != 1)
        return CliStatus::wrongUsage(QStringLiteral("write takes one backup file"));
    const QString& path = arguments.files[0];
    const int axis = arguments.axis.value_or(0);

    DriverLink link(arguments.port);
    ConfigSession session(link, arguments.navrix, axis);
    // A reference into the session: what the loader puts here is what session.write() sends.
    MemoryImage& image = session.state().image;
    MotorForAxis motorForAxis{axis, std::nullopt};
    // std::function copies its callable, so std::ref is needed for the refusal to land in this
    // motorForAxis and not in a copy.
    const BackupLoad::Failure failed =
        BackupLoad::load(path, arguments.navrix, std::ref(motorForAxis), image);
    if (!failed.ok())
        return CliStatus::fail(QStringLiteral("%1: %2%3").arg(path, failed.prefix, failed.text));
    // The loader has succeeded and filled the image by now, with the first block, so this test
    // must come before anything is sent.
    if (motorForAxis.refusal)
        return CliStatus::fail(QStringLiteral("%1: %2").arg(path, *motorForAxis.refusal));
    // As Load and then Write: the file's memory unpacked into the configuration, packed again and sent.
    const UnpackedImage unpacked = unpackMemoryImage(image);
    packMemoryImage(unpacked.record, unpacked.reverse, image);
    // A copy, not a reference, because session.read() overwrites the image. It is taken after
    // packing, so it holds exactly what is sent.
    const MemoryImage written = image;

    if (QString error; !link.open(&error))
        return CliStatus::fail(QStringLiteral("cannot open %1: %2").arg(arguments.port, error));
    // Turns an outcome into an exit status, or nullopt when the driver answered and the command
    // may go on.
    const auto outcomeFailure = [&](ConfigSession::Outcome outcome, const char* what) -> std::optional<int> {
        // The memory has gone out, or part of it: the driver may have taken it before the link went.
        if (outcome == ConfigSession::Outcome::LinkFailed)
            return CliStatus::fail(QStringLiteral("%1: %2; the driver may hold the new memory; read it back "
                                                  "with qmt-cli read")
                                       .arg(arguments.port, link.failureText()));
        if (outcome == ConfigSession::Outcome::TimedOut)
            return CliStatus::fail(
                QStringLiteral("%1: Timed out: no answer to the configuration %2 within 1 s")
                    .arg(arguments.port, QLatin1String(what)));
        return std::nullopt;
    };
    if (const auto status = outcomeFailure(session.write(), "write"))
        return *status;
    if (const auto status = outcomeFailure(session.read(), "read"))
        return *status;
    // Only the entries that the session transfers are compared; the rest of the image does not
    // come from the driver.
    for (int i = 0; i < session.transferredEntries(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (image[at] != written[at])
            return CliStatus::fail(QStringLiteral("%1: the memory read back differs at entry %2 (%3): "
                                                  "written %4, read %5")
                                       .arg(arguments.port)
                                       .arg(i)
                                       .arg(imageEntryName(i))
                                       .arg(written[at])
                                       .arg(image[at]));
    }
    return CliStatus::kSuccess;
}

} // namespace

const Command kWriteCommand{
    "write",
    "--port DEVICE [--navrix --axis AXIS] FILE.qmt|FILE.qms",
    "Loads a backup file as the window's \"Load\" does, with the same checks, writes it to the driver\n"
    "as \"Write\" does, then reads the memory back and compares; exits 0 only when it matches, else\n"
    "names the first entry that differs. Through the Navrix, --axis names the driver written to and,\n"
    "for a two-motor file, the motor taken from it: the one whose configuration drives that axis.",
    CliOption::Port | CliOption::Navrix | CliOption::Axis,
    runWrite,
};
