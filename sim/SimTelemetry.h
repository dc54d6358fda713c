#pragma once

#include "SimDriver.h"

#include <QByteArray>

namespace qmtsim {

inline constexpr quint8 kTypeDirectTelemetry = 121;
inline constexpr quint8 kTypeRelayedTelemetry = 122;

/// Module-wide facts the telemetry reports besides the motors.
struct ModuleFacts {
    bool button = false;
    bool singleMotor = false;
    int hslMask = 7;
    int firmwareMajor = 1;
    int firmwareMinor = 5;
    int externalGain = 100; // percent, per motor
    qint64 nowMs = 0;
};

/// Payload (positions 2 to 46) of the direct telemetry of a driver with two motors.
QByteArray directTelemetryPayload(const SimDriver& driver, const Gimbal& gimbal, const ModuleFacts& facts);

/// Payload (positions 2 to 23) of the Navrix's telemetry of the driver of one axis, motor 0.
QByteArray relayedTelemetryPayload(int axis, const SimDriver& driver, const Gimbal& gimbal,
                                   const ModuleFacts& facts);

} // namespace qmtsim
