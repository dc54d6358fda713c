#pragma once

#include <array>

/// The last telemetry values of one motor.
struct MotorTelemetryRecord {
    float AxisRate = 0.0f;
    float AxisError = 0.0f;
    float Pcomp = 0.0f;
    float Icomp = 0.0f;
    float Dcomp = 0.0f;
    float ElecAngle = 0.0f;
    float Power = 0.0f; ///< percent
    float MotorAngle = 0.0f;
    int ExtGain = 0;        ///< percent, as sent
    float AxisAngle = 0.0f; ///< only the relayed telemetry carries it
};

/// The current-values store: what the two telemetry decoders write and the display and log read.
struct CurrentValues {
    std::array<MotorTelemetryRecord, 2> MotorTelemetry{};
    float Voltage = 0.0f;
    int ButtonFlags = 0;
    std::array<bool, 2> TuningActive{};
    bool HslValid = false;
    std::array<bool, 3> HslAxisValid{}; ///< per Navrix axis, only the relayed telemetry carries them
    int HardwareFlags = 0;
};
