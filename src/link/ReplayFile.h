#pragma once

#include "platform/Failure.h"

#include <QString>
#include <functional>

class QIODevice;

/// Raw data files: the bytes as they came from the device, replayed as they are, and trimmed copies of a
/// marked stretch of them.
namespace ReplayFile {

inline constexpr qint64 kProgressEvery = 1024;

/// The name the replay window offers before one is chosen: D:\Logs\Run 0.Log, elsewhere the same name in
/// the temporary folder.
QString defaultName();

/// The name of the trimmed copy: the whole input name, extension included, followed by "_t".
QString trimmedName(const QString& inputName);

/// A count of bytes in whole kilobytes, as the replay labels show it: "12K" for 12 288 bytes.
QString kilobyteText(qint64 bytes);

/// How many bytes a trim copies: those after the start mark up to the end mark, at least one.
qint64 trimLength(qint64 markStart, qint64 markEnd);

/// Called after every 1024th byte copied with the count so far; false abandons the copy.
using Progress = std::function<bool(qint64 copied)>;

/// Copies the bytes after markStart up to markEnd of the input (from its current position) to the
/// output, stopping at the end of the input. Returns the bytes copied, or the reason it could not.
Result<qint64> copyMarked(QIODevice& input, QIODevice& output, qint64 markStart, qint64 markEnd,
                          const Progress& progress);

} // namespace ReplayFile
