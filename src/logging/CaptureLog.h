#pragma once

#include <QString>
#include <functional>
#include <memory>

class QIODevice;

/// The telemetry log of a raw capture of the port: what the window writes when the capture is replayed
/// with logging on, under the header that the capture's own telemetry calls for.
namespace CaptureLog {

/// The telemetry a capture is to hold: whatever its first telemetry message is, or one kind insisted on.
enum class Kind { First, Direct, Navrix };

/// How a conversion ended.
struct Outcome {
    enum class Failure {
        None,
        Read,        ///< the capture could not be read to its end; error holds the system's text
        Write,       ///< the log could not be written; error holds the system's text
        NoTelemetry, ///< the capture holds no telemetry message
        OtherKind,   ///< the first telemetry message is not of the kind insisted on
        MixedKinds,  ///< telemetry of the other kind follows the first
    };
    Failure failure = Failure::None;
    QString error;
    bool viaNavrix = false;    ///< the kind of the telemetry the log holds (or of the first message)
    int telemetryMessages = 0; ///< the messages decoded, the one that failed the conversion included
    bool endsInsideFrame = false;

    bool ok() const { return failure == Failure::None; }
};

/// Called with the count of bytes replayed and the capture's size, at every 1024 bytes.
using Progress = std::function<void(qint64 bytes, qint64 size)>;

/// Plays the capture through the receive parser and writes to out the header of its first telemetry
/// message's kind (direct or Navrix, with the debug titles when withDebug), then a line per telemetry
/// message, in pieces. Stops at the first failure of any kind, having written no more.
Outcome write(std::unique_ptr<QIODevice> capture, QIODevice& out, bool withDebug, Kind kind,
              const Progress& progress = {});

} // namespace CaptureLog
