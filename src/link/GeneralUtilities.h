#pragma once

#include <QString>
#include <cstdint>

/// Byte and hexadecimal routines shared by the message builders and the debug display.
namespace GeneralUtilities {

/// v AND 255.
std::int16_t LowByte(std::int32_t v);
/// floor(v / 256) AND 255: a negative v yields the high byte of its 16-bit two's complement.
std::int16_t HighByte(std::int32_t v);
/// high * 256 + low, as a signed 16-bit value.
std::int16_t Signed16(int low, int high);
/// Two upper-case hexadecimal digits of the low byte of v.
QString Hex2(int v);
/// Hex2(a) followed by Hex2(b); called with the high byte first.
QString Hex4(int a, int b);

} // namespace GeneralUtilities
