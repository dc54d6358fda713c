#pragma once

#include "config/BackupFile.h"
#include "config/MemoryImage.h"

#include <QString>
#include <functional>
#include <optional>

struct FileDialogRequest;

/// The rules of loading and saving backup files by link kind: a direct link carries both motors (".qmt",
/// four data records), the Navrix link the relayed driver's one motor (".qms", two data records).
namespace BackupLoad {

enum class Direction { Load, Save };

/// The dialog's filter and default extension for the link kind. Loading through the Navrix also offers
/// two-motor files, one motor of which is then taken.
void prepareDialog(FileDialogRequest& dialog, bool viaNavrix, Direction direction);

/// The data records a file must have for the link kind (accepting more follows BackupFile's rule).
int expectedRecords(bool viaNavrix);

/// True when a two-motor file is loaded through the Navrix, so the user chooses which motor to take.
bool needsMotorChoice(const BackupFile::ReadResult& read, bool viaNavrix);

/// The question that offers the two motors of a two-motor file by their axes.
QString motorChoiceQuestion(const BackupFile::ReadResult& read);

/// Copies the file's values into the image: both motor blocks on a direct link, one block (the second
/// when secondMotor) into the first on the Navrix link. The other entries are kept.
void takeIntoImage(const BackupFile::ReadResult& read, bool viaNavrix, bool secondMotor, MemoryImage& image);

/// The axis of a single-axis file loaded through the Navrix where it is not the selected axis: loaded as
/// it is, two drivers would then drive that axis.
std::optional<int> otherAxis(const BackupFile::ReadResult& read, bool viaNavrix, int selectedAxis);

/// The question before such a file replaces the selected driver's axis.
QString keepAxisQuestion(int fileAxis, int selectedAxis);

/// Puts an axis into the image's first motor block, keeping the reverse flag beside it.
void setAxis(MemoryImage& image, int axis);

/// Asked when a single-axis file is of another axis than the selected one: true keeps the selected axis.
struct AxisCheck {
    int selectedAxis = 0;
    std::function<bool(int fileAxis)> keepSelected;
};

/// Why a file could not be loaded: the fixed start of the "File Read" message and the reader's or the
/// system's text after it; both empty on success.
struct Failure {
    QString prefix;
    QString text;
    bool ok() const { return prefix.isEmpty(); }
};

/// Asked when a two-motor file is loaded through the Navrix: true takes the second motor's block.
using MotorChoice = std::function<bool(const BackupFile::ReadResult& read)>;

/// Loads a backup file into the image by the reading rules and the link kind: opened, read, its data
/// records counted, one motor chosen where the link takes one. A failure leaves the image as it was.
/// With an axis check, a single-axis file of another axis is loaded with the selected axis when asked so.
Failure load(const QString& path, bool viaNavrix, const MotorChoice& takeSecondMotor, MemoryImage& image,
             const std::optional<AxisCheck>& axisCheck = std::nullopt);

} // namespace BackupLoad
