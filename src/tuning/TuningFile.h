#pragma once

#include "platform/Failure.h"
#include "tuning/TraceStore.h"
#include "tuning/WorkingGains.h"

class QIODevice;

/// Tuning graph files: a trace's axis rate and axis error, one sample a line, with the gain set that was
/// in use on the line of sample 0; comma-separated single-byte text with CR LF line ends.
namespace TuningFile {

inline constexpr char kHeader[] = "AxisRate, AxisError, P,I,IA,D,V1,V2,G,Spare1,Spare2";
inline constexpr int kHeaderFields = 11;
inline constexpr int kGainLineFields = 11;

/// How far a read got, so that the window can do each of its steps that the file reached.
struct ReadOutcome {
    bool headerRead = false; ///< the window then stops the display and forgets the previous trace
    bool gainsRead = false;  ///< gains holds the file's gain set
    WorkingGains gains;
    int samplesStored = 0; ///< samples 0 to samplesStored - 1 of the store now hold the file's values
};

/// Reads a file from an open device, counting fields rather than lines: the header's 11 fields are
/// skipped, then the line of sample 0 with the gains, then rate and error pairs into the store from
/// index 1 until the file ends before a pair is complete. Samples beyond the file's last keep their
/// values. error is empty on success, otherwise the text after "Error reading file: ".
Result<ReadOutcome> read(QIODevice& device, TraceStore& store);

/// Writes the header and samples 0 to the store's TraceLength, with the gains on the line of sample 0,
/// to an open device; fails with the device's error text.
Status write(QIODevice& device, const TraceStore& store, const WorkingGains& gains);

} // namespace TuningFile
