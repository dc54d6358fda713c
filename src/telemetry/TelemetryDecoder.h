#pragma once

#include "link/MessageBuffer.h"
#include "telemetry/CurrentValues.h"

#include <array>
#include <optional>

/// Decoding of the two telemetry messages into the current-values store. Positions are those of the
/// message buffer; the frame check and the dispatch by type are the only guards on the length.
namespace TelemetryDecoder {

/// Fills both motors, the voltage, the status and hardware bytes and the external gains from a direct
/// telemetry message (type 121); the axis angles become 0.
void decodeDirect(const MessageBuffer& buffer, CurrentValues& store);

/// True when the hardware byte asks for the second motor to be hidden (bit 3).
bool secondMotorHidden(int hardwareFlags);

/// The seven debug-section bytes of a direct telemetry message, in position order (38 to 44).
std::array<int, 7> debugSection(const MessageBuffer& buffer);

struct FirmwareVersion {
    int minor = 0;
    int major = 0;
};
/// The firmware version bytes of a direct telemetry message (positions 45 and 46).
FirmwareVersion firmwareVersion(const MessageBuffer& buffer);

/// The axis a relayed telemetry message (type 122) reports, or nothing when it names none of the three.
std::optional<int> relayedAxis(const MessageBuffer& buffer);

/// Fills motor 0, the voltage, the status bits and the axis angle from a relayed telemetry message whose
/// reported axis is axis (0..2); HslValid follows that axis's HSL bit. Motor 1 is left as it was.
void decodeRelayed(const MessageBuffer& buffer, int axis, CurrentValues& store);

} // namespace TelemetryDecoder
