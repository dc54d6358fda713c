/*
 * Decides how backup files are offered, checked and copied into the memory image, depending on
 * whether the link is direct or goes through the Navrix. load() is the main path: it reads the
 * file, counts its records, asks the caller's callbacks which motor to take and which axis to
 * keep, and only then changes the image. The questions are built here as text but asked by the
 * caller, so the same rules serve a window and a command line.
 */
#include "config/BackupLoad.h"

#include "platform/Platform.h"

#include <QFile>

namespace BackupLoad {
namespace {

// Each filter is a description and a pattern separated by a bar; prepareDialog() joins several
// with another bar.
const QString kTwoAxisFilter = QStringLiteral("Two-Axis Brushless Driver Files (*.qmt)|*.qmt");
const QString kSingleAxisFilter = QStringLiteral("Single-Axis Brushless Driver Files (*.qms)|*.qms");
const QString kAllFilesFilter = QStringLiteral("All Files (*.*)|*.*");

// The axis byte of each motor block in a file's values.
constexpr int kAxisEntry = 16;

} // namespace

void prepareDialog(FileDialogRequest& dialog, bool viaNavrix, Direction direction) {
    const QChar bar = QLatin1Char('|');
    if (!viaNavrix) {
        dialog.filter = kTwoAxisFilter + bar + kAllFilesFilter;
        dialog.defaultExtension = QStringLiteral("qmt");
        return;
    }
    dialog.filter = direction == Direction::Load
                        ? kSingleAxisFilter + bar + kTwoAxisFilter + bar + kAllFilesFilter
                        : kSingleAxisFilter + bar + kAllFilesFilter;
    dialog.defaultExtension = QStringLiteral("qms");
}

int expectedRecords(bool viaNavrix) {
    return viaNavrix ? BackupFile::kSingleAxisLines : BackupFile::kTwoAxisLines;
}

bool needsMotorChoice(const BackupFile::ReadResult& read, bool viaNavrix) {
    return viaNavrix && read.dataRecords == BackupFile::kTwoAxisLines;
}

// Needs a file for which needsMotorChoice() is true, since it reads the axis entry of the second
// block without checking the length.
QString motorChoiceQuestion(const BackupFile::ReadResult& read) {
    const QString a = AxisName(read.values[kAxisEntry] & 3);
    const QString b = AxisName(read.values[kBlockSize + kAxisEntry] & 3);
    return QStringLiteral("The config contains data for 2 motors : ") + a + QStringLiteral(" and ") + b +
           QStringLiteral(". Motor 1 (") + a +
           QStringLiteral(") will be loaded by default if you click 'Yes'. Click 'No' to load the second "
                          "motor data (") +
           b + QStringLiteral(") instead.");
}

void takeIntoImage(const BackupFile::ReadResult& read, bool viaNavrix, bool secondMotor, MemoryImage& image) {
    // One motor block is 32 entries, two data lines of 16; both blocks are 64.
    const std::size_t count = viaNavrix ? 32 : 64;
    // Only the Navrix link takes one motor; a direct link always takes both blocks.
    const std::size_t first = viaNavrix && secondMotor ? kBlockSize : 0;
    // The second bound stops at the end of the file's values, so a short file leaves the remaining
    // image entries as they were.
    for (std::size_t i = 0; i < count && first + i < read.values.size(); ++i)
        image[i] = read.values[first + i];
}

std::optional<int> otherAxis(const BackupFile::ReadResult& read, bool viaNavrix, int selectedAxis) {
    // A two-motor file is left out because its motor is chosen by its own question. The length
    // test guards the read of the axis entry below.
    if (!viaNavrix || read.dataRecords != BackupFile::kSingleAxisLines ||
        read.values.size() <= static_cast<std::size_t>(kAxisEntry))
        return std::nullopt;
    const int fileAxis = read.values[kAxisEntry] & 3;
    if (fileAxis == selectedAxis)
        return std::nullopt;
    return fileAxis;
}

QString keepAxisQuestion(int fileAxis, int selectedAxis) {
    return QStringLiteral("The file is of the %1 driver. Keep %2's axis ?")
        .arg(AxisName(fileAxis), AxisName(selectedAxis));
}

void setAxis(MemoryImage& image, int axis) {
    // Only the low two bits are replaced: an entry of 6 with axis 1 becomes (6 & ~3) | 1 = 5.
    image[kAxisEntry] = static_cast<std::int16_t>((image[kAxisEntry] & ~3) | (axis & 3));
}

Failure load(const QString& path, bool viaNavrix, const MotorChoice& takeSecondMotor, MemoryImage& image,
             const std::optional<AxisCheck>& axisCheck) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("Error opening config file: "), file.errorString()};
    const BackupFile::ReadResult read = BackupFile::read(file);
    file.close();
    if (!read.ok())
        return {QStringLiteral("Error reading file: "), read.error};
    if (!BackupFile::acceptsRecordCount(read.dataRecords, expectedRecords(viaNavrix)))
        return {QStringLiteral("Insufficent Data In Config File"), {}};
    // The callback runs only when there is a choice to make. An empty one counts as no, which
    // takes the first motor.
    const bool secondMotor = needsMotorChoice(read, viaNavrix) && takeSecondMotor && takeSecondMotor(read);
    std::optional<int> keptAxis;
    // Asked before the copy, while the image is still untouched. The axis to keep is only
    // remembered here.
    if (axisCheck && axisCheck->keepSelected) {
        if (const std::optional<int> fileAxis = otherAxis(read, viaNavrix, axisCheck->selectedAxis);
            fileAxis && axisCheck->keepSelected(*fileAxis))
            keptAxis = axisCheck->selectedAxis;
    }
    // The first change to the image comes after every check that can fail. The kept axis must
    // follow the copy, which overwrites the axis entry with the file's.
    takeIntoImage(read, viaNavrix, secondMotor, image);
    if (keptAxis)
        setAxis(image, *keptAxis);
    return {};
}

} // namespace BackupLoad
