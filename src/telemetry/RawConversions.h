#pragma once

/// Conversions of the driver's raw fields (bytes and low-first 16-bit two's complement values) into
/// single-precision engineering values.
namespace RawConversions {

/// Signed 16-bit value / 128.
float RawToPerc(int low, int high);
/// v / 256 * 100, for a single byte of drive power.
float RawToPowerPerc(int v);
/// Signed 16-bit value / 128.
float RawToDirectPerc(int low, int high);
/// Signed 16-bit value / 64.
float RawToAngle(int low, int high);
/// Signed 16-bit value / 256.
float RawToVoltage(int low, int high);
/// (signed 16-bit value / 256) * 100.
float RawToGain(int low, int high);
/// Signed 16-bit value / 128.
float RawToAngle2(int low, int high);

} // namespace RawConversions
