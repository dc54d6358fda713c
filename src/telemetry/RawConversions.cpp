/*
 * Turns raw driver bytes into floats. The signed conversions share signedOver() and differ in
 * divisor, and so in range and resolution: over 64 the values run from -512 to just under 512,
 * over 128 from -256 to just under 256.
 */
#include "telemetry/RawConversions.h"

namespace RawConversions {
namespace {

// The sign comes from the high byte alone; the division is done in double precision.
float signedOver(int low, int high, double divisor) {
    // Both bytes must be within 0..255. Low 0 and high 255 combine to 65280, which over 256 gives
    // -(256 / 256) = -1.
    const int combined = low + high * 256;
    if (high > 127)
        return static_cast<float>(-((65536 - combined) / divisor));
    return static_cast<float>(combined / divisor);
}

} // namespace

float RawToPerc(int low, int high) {
    return signedOver(low, high, 128.0);
}

float RawToPowerPerc(int v) {
    const float quotient = static_cast<float>(v) / 256.0f;
    return quotient * 100.0f;
}

float RawToDirectPerc(int low, int high) {
    return signedOver(low, high, 128.0);
}
float RawToAngle(int low, int high) {
    return signedOver(low, high, 64.0);
}
float RawToVoltage(int low, int high) {
    return signedOver(low, high, 256.0);
}

float RawToGain(int low, int high) {
    const float fraction = signedOver(low, high, 256.0);
    return fraction * 100.0f;
}

float RawToAngle2(int low, int high) {
    return signedOver(low, high, 128.0);
}

} // namespace RawConversions
