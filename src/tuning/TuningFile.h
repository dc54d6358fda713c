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
/// The interval of a trace at 100 samples a second, which a file leaves unsaid.
inline constexpr double kSampleMs = 10.0;

/// Whether a trace at this interval is written as one at 100 samples a second: within 2 % of 10 ms, as
/// measured arrival times of a 100-a-second driver are.
bool isHundredASecond(double sampleMs);

/// How far a read got, so that the window can do each of its steps that the file reached.
struct ReadOutcome {
    bool headerRead = false; ///< the window then stops the display and forgets the previous trace
    bool gainsRead = false;  ///< gains holds the file's gain set
    WorkingGains gains;
    int samplesStored = 0; ///< samples 0 to samplesStored - 1 of the store now hold the file's values
    /// Milliseconds from one sample to the next: the first spare field of the gain line where it holds
    /// one, else the 10 of 100 samples a second.
    double sampleMs = kSampleMs;
};

/// Reads a file from an open device, counting fields rather than lines: the header's 11 fields are
/// skipped, then the line of sample 0 with the gains, then rate and error pairs into the store from
/// index 1 until the file ends before a pair is complete. Samples beyond the file's last keep their
/// values. error is empty on success, otherwise the text after "Error reading file: ".
Result<ReadOutcome> read(QIODevice& device, TraceStore& store);

/// Writes the header and samples 0 to the store's TraceLength, with the gains on the line of sample 0,
/// to an open device; fails with the device's error text. A trace at another rate than 100 samples a
/// second has its interval in milliseconds in the first spare field, where others have 0.
Status write(QIODevice& device, const TraceStore& store, const WorkingGains& gains,
             double sampleMs = kSampleMs);

} // namespace TuningFile
