#pragma once

#include <cstdint>

/// What the driver's gain fields carry, in its configuration memory and in the live-gain message alike. A
/// scaled value beyond its field is limited to the field's nearest end: wrapped, it would reach the driver
/// as another value, a large gain as a negative one.
namespace DriverFields {

/// x rounded to the nearest whole number (halves to even), limited to a signed 16-bit field.
std::int32_t signedWord(double x);
/// x rounded likewise, limited to a one-byte field (0 to 255).
std::int32_t byte(double x);

} // namespace DriverFields
