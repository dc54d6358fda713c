#include "analysis/StepLevel.h"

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
    // Compared in single precision, as the threshold is held: an entered 0.05 is the lowest itself.
    const auto level = static_cast<float>(value);
    if (!(level >= kLowest && level <= kHighest))
        return current;
    return level;
}

} // namespace StepLevel
