/*
 * Formats a step level in degrees for display and for proposing it, and reads an answer back,
 * falling back to the current level.
 */
#include "tuning/StepLevel.h"

#include "platform/NumberFormat.h"

namespace StepLevel {

QString text(float degrees) {
    return NumberFormat::format(degrees, QStringLiteral("0.0")) + QChar(0x00B0);
}

QString proposedText(float degrees) {
    return NumberFormat::format(degrees, QStringLiteral("0.00"));
}

float entered(const QString& answer, float current) {
    if (answer.trimmed().isEmpty())
        return current;
    const double value = NumberFormat::leadingNumber(answer);
    // Negated so that a NaN, which fails both comparisons, also keeps the current level.
    if (!(value >= kLowest && value <= kHighest))
        return current;
    return static_cast<float>(value);
}

} // namespace StepLevel
