/*
 * Rounds to a 64-bit integer and clamps before narrowing, so the cast cannot overflow:
 * signedWord(40000.0) gives 32767 and byte(-3.0) gives 0.
 */
#include "config/DriverFields.h"

#include "platform/NumberFormat.h"

#include <algorithm>

namespace DriverFields {

namespace {

std::int32_t limitedTo(double x, std::int64_t low, std::int64_t high) {
    return static_cast<std::int32_t>(std::clamp(NumberFormat::roundHalfEven(x), low, high));
}

} // namespace

std::int32_t signedWord(double x) {
    return limitedTo(x, -32768, 32767);
}

std::int32_t byte(double x) {
    return limitedTo(x, 0, 255);
}

} // namespace DriverFields
