#pragma once

#include <QString>

class Platform;

/// Asks for a new value in the one-line entry box, proposing the current value with two decimals.
/// Returns the number at the start of the answer (0 when it starts with none), or the rounded
/// current value when the answer is empty, as Cancel leaves it.
float EnterParameter(Platform& platform, float current, const QString& prompt);
