#include "config/ParameterEntry.h"

#include "platform/NumberFormat.h"
#include "platform/Platform.h"

#include <cmath>
#include <limits>

float EnterParameter(Platform& platform, float current, const QString& prompt) {
    const QString proposed = NumberFormat::format(current, QStringLiteral("0.00"));
    float result = proposed.toFloat();
    const QString answer =
        platform.inputBox(prompt, QStringLiteral("Brushless Motor Drive Parameter Entry"), proposed);
    if (!answer.isEmpty()) {
        const double entered = NumberFormat::leadingNumber(answer);
        // Beyond the range of a float the conversion is undefined; such an entry is simply out of range.
        constexpr double kFloatMax = std::numeric_limits<float>::max();
        result = std::fabs(entered) <= kFloatMax
                     ? static_cast<float>(entered)
                     : std::copysign(std::numeric_limits<float>::infinity(), entered);
    }
    return result;
}
