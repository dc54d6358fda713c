#pragma once

#include "platform/Failure.h"
#include "tuning/TraceStore.h"
#include "tuning/TuningFile.h"

class QIODevice;

/// The strict reading of a tuning file, for judging files rather than loading them as the window does:
/// the header line, the line of sample 0 with its gains (eleven numbers), then one line of two numbers
/// (rate, error) for each further sample, 6001 samples at most. Line ends are CR LF or LF.
namespace TuningFileCheck {

/// Longest line taken: far more than any number needs, so that a file of anything else ends soon.
inline constexpr qsizetype kMaxLineBytes = 256;

/// Reads the file into the store as TuningFile::read() would read a file that passes; anything else fails
/// naming the first line that is wrong, "line N: ...", or with the system's text when a read fails.
Result<TuningFile::ReadOutcome> read(QIODevice& device, TraceStore& store);

} // namespace TuningFileCheck
