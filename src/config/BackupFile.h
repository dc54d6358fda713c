#pragma once

#include "config/MemoryImage.h"
#include "platform/Failure.h"

#include <QString>
#include <vector>

class QIODevice;

/// Backup files: the memory image as lines of hexadecimal text, 36 bytes each (34 characters, CR, LF).
namespace BackupFile {

inline constexpr int kRecordSize = 36;
inline constexpr int kMaxValues = 501;
inline constexpr int kTwoAxisLines = 4;
inline constexpr int kSingleAxisLines = 2;

/// The file's content; error is empty on success, otherwise the text after "Error reading file: ".
struct ReadResult : Status {
    std::vector<std::int16_t> values; ///< the values of all data records, in file order
    int dataRecords = 0;
};

/// Reads the records of an open device by the reading rules: comments skipped, data records checked
/// and read as hexadecimal pairs, a short final record ignored.
ReadResult read(QIODevice& device);

/// The value of a hexadecimal pair: the digits before the first non-digit, 0 if the first is none.
int hexPair(char high, char low);

/// Whether a file with this many data records may be loaded; expected is 4, or 2 on a Navrix link.
bool acceptsRecordCount(int dataRecords, int expected);

/// The whole file text: the header line, then data lines 0 to lines - 1 of image entries 16 per line.
QByteArray text(const MemoryImage& image, int lines);

/// Writes the file text to an open device; fails with the device's error text.
Status write(QIODevice& device, const MemoryImage& image, int lines);

/// The data lines a saved file holds: both motor blocks on a direct link, one through the Navrix.
int linesFor(bool viaNavrix);

/// Saves the image as a backup file through a save file: a failure leaves an earlier file as it was.
Status save(const QString& path, const MemoryImage& image, int lines);

/// The last component of a path, after its last "\" or "/"; "Ruvidi.qmt" for an empty path.
QString shortFileName(const QString& path);

} // namespace BackupFile

/// The name of an axis in the backup-file question: "Tilt", "Roll", "Pan", "None" for 3.
QString AxisName(int n);
