#pragma once

#include <QString>

/// What the command line tells its caller: the exit status and the messages on standard error.
namespace CliStatus {

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;
inline constexpr int kWrongUsage = 2;

/// "qmt-cli: " and the text on standard error; returns kFailure.
int fail(const QString& text);
/// "qmt-cli: " and the text, then "Try 'qmt-cli --help'."; returns kWrongUsage.
int wrongUsage(const QString& text);
/// A note that does not change the outcome: "qmt-cli: " and the text.
void note(const QString& text);

/// "Navrix telemetry" or "direct telemetry", for messages that name what arrived.
QString telemetryKind(bool viaNavrix);

/// Whether standard error is a terminal: progress is shown only there.
bool progressShown();
/// Rewrites the progress line on a terminal; does nothing elsewhere.
void progress(const QString& text);
/// Clears the progress line, so that what follows starts on a clean line.
void endProgress();

} // namespace CliStatus
