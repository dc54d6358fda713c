#include "config/ParameterEntry.h"

#include "platform/NumberFormat.h"
#include "platform/Platform.h"

float EnterParameter(Platform& platform, float current, const QString& prompt) {
    const QString proposed = NumberFormat::format(current, QStringLiteral("0.00"));
    float result = proposed.toFloat();
    const QString answer =
        platform.inputBox(prompt, QStringLiteral("Brushless Motor Drive Parameter Entry"), proposed);
    if (!answer.isEmpty())
        result = static_cast<float>(NumberFormat::leadingNumber(answer));
    return result;
}
