#pragma once

#include <QString>

/// The step trigger's threshold as the window shows it and takes it from its entry box.
namespace StepLevel {

inline constexpr float kLowest = 0.05f; ///< degrees: below this the noise alone would trigger
inline constexpr float kHighest = 180.0f;

/// "1.0°": the threshold in degrees with one decimal.
QString text(float degrees);
/// The proposed text of the entry box.
QString proposedText(float degrees);
/// The threshold an answer gives: its leading number within kLowest to kHighest, else the current one
/// (an empty answer, which cancelling gives, keeps it too).
float entered(const QString& answer, float current);

} // namespace StepLevel
