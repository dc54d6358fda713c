#pragma once

#include <QString>
#include <optional>

/// The one question asked before quitting: about tuning gains not stored in the configuration first,
/// otherwise about a configuration not written to the driver; none when nothing is unsaved.
std::optional<QString> quitQuestion(bool tuningGainsModified, bool configurationModified);

inline const QString kQuitQuestionTitle = QStringLiteral("Tuning Data Modified");
