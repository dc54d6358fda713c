/*
 * Reads telemetry fields at fixed buffer positions and writes them, converted, into the store.
 * Both message forms share a 15-byte motor block, which starts at 2 and 17 in the direct form and
 * at 3 in the relayed one, but they pack their status bits differently. For a relayed message,
 * relayedAxis() yields the axis that decodeRelayed() takes as a parameter.
 */
#include "telemetry/TelemetryDecoder.h"

#include "telemetry/RawConversions.h"

namespace TelemetryDecoder {
namespace {

// Masked to 0..255 because the conversions take the sign from the high byte: an element holding -1
// reads as 255.
int at(const MessageBuffer& buffer, int position) {
    return buffer[static_cast<std::size_t>(position)] & 255;
}

// One motor block: rate, error, P, I, D, electrical angle (two bytes each), power (one), angle (two).
void decodeMotorBlock(const MessageBuffer& b, int first, MotorTelemetryRecord& motor) {
    using namespace RawConversions;
    motor.AxisRate = RawToAngle2(at(b, first), at(b, first + 1));
    motor.AxisError = RawToAngle2(at(b, first + 2), at(b, first + 3));
    motor.Pcomp = RawToAngle(at(b, first + 4), at(b, first + 5));
    motor.Icomp = RawToAngle(at(b, first + 6), at(b, first + 7));
    motor.Dcomp = RawToAngle(at(b, first + 8), at(b, first + 9));
    motor.ElecAngle = RawToAngle(at(b, first + 10), at(b, first + 11));
    motor.Power = RawToPowerPerc(at(b, first + 12));
    motor.MotorAngle = RawToAngle2(at(b, first + 13), at(b, first + 14));
}

bool bit(int byte, int n) {
    return (byte >> n) & 1;
}

} // namespace

void decodeDirect(const MessageBuffer& b, CurrentValues& store) {
    decodeMotorBlock(b, 2, store.MotorTelemetry[0]);
    decodeMotorBlock(b, 17, store.MotorTelemetry[1]);
    store.Voltage = RawConversions::RawToVoltage(at(b, 32), at(b, 33));
    // The direct message carries no axis angles, so values left by an earlier relayed message are
    // cleared.
    store.MotorTelemetry[0].AxisAngle = 0.0f;
    store.MotorTelemetry[1].AxisAngle = 0.0f;

    // A status of 145 (128 + 16 + 1) gives button flags 1, tuning active on motor 0 and a valid
    // HSL.
    const int status = at(b, 34);
    store.ButtonFlags = status & 15;
    store.TuningActive[0] = bit(status, 4);
    store.TuningActive[1] = bit(status, 5);
    store.HslValid = bit(status, 7);

    store.HardwareFlags = at(b, 35);
    store.MotorTelemetry[0].ExtGain = at(b, 36);
    store.MotorTelemetry[1].ExtGain = at(b, 37);
}

bool secondMotorHidden(int hardwareFlags) {
    return (hardwareFlags & 8) != 0;
}

std::array<int, 7> debugSection(const MessageBuffer& b) {
    std::array<int, 7> bytes{};
    for (int i = 0; i < 7; ++i)
        bytes[static_cast<std::size_t>(i)] = at(b, 38 + i);
    return bytes;
}

FirmwareVersion firmwareVersion(const MessageBuffer& b) {
    return {at(b, 45), at(b, 46)};
}

std::optional<int> relayedAxis(const MessageBuffer& b) {
    // at() cannot return a negative number, so the upper limit is the only test needed.
    const int axis = at(b, 2);
    if (axis > 2)
        return std::nullopt;
    return axis;
}

void decodeRelayed(const MessageBuffer& b, int axis, CurrentValues& store) {
    decodeMotorBlock(b, 3, store.MotorTelemetry[0]);
    store.Voltage = RawConversions::RawToVoltage(at(b, 18), at(b, 19));

    // Bits 4 to 7 are assigned differently from decodeDirect(): here 145 sets the HSL bit of axis
    // 0 and the tuning state of motor 0.
    const int status = at(b, 20);
    store.HslAxisValid[0] = bit(status, 4);
    store.HslAxisValid[1] = bit(status, 5);
    store.HslAxisValid[2] = bit(status, 6);
    store.ButtonFlags = status & 15;
    store.TuningActive[0] = bit(status, 7);
    // Reads the axis bits stored just above, so it must come after them. The range test keeps an
    // axis outside 0..2 from indexing past the array and makes the result false.
    store.HslValid = axis >= 0 && axis <= 2 && store.HslAxisValid[static_cast<std::size_t>(axis)];

    store.MotorTelemetry[0].ExtGain = at(b, 21);
    store.MotorTelemetry[0].AxisAngle = RawConversions::RawToAngle2(at(b, 22), at(b, 23));
}

} // namespace TelemetryDecoder
