#pragma once

#include "config/BackupFile.h"
#include "config/MemoryImage.h"

#include <QString>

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

} // namespace BackupLoad
