/*
 * Splits integers into bytes, joins bytes into signed values and formats them as hexadecimal text.
 */
#include "link/GeneralUtilities.h"

#include <cmath>

namespace GeneralUtilities {

std::int16_t LowByte(std::int32_t v) {
    return static_cast<std::int16_t>(v & 255);
}

std::int16_t HighByte(std::int32_t v) {
    // Rounding must go down: -1 gives -1 and so 255, where plain integer division would give 0.
    const auto quotient = static_cast<std::int64_t>(std::floor(static_cast<double>(v) / 256.0));
    return static_cast<std::int16_t>(quotient & 255);
}

std::int16_t Signed16(int low, int high) {
    int value = (high & 255) * 256 + (low & 255);
    // Low 0 and high 128 make 32768, which becomes -32768.
    if (value >= 32768)
        value -= 65536;
    return static_cast<std::int16_t>(value);
}

QString Hex2(int v) {
    return QStringLiteral("%1").arg(v & 255, 2, 16, QLatin1Char('0')).toUpper();
}

QString Hex4(int a, int b) {
    return Hex2(a) + Hex2(b);
}

} // namespace GeneralUtilities
