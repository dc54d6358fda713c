#pragma once

#include "tuning/GainSet.h"

#include <array>
#include <cstdint>
#include <optional>

/// A configuration value; empty until a read, a load or an entry gives it one, and 0 in every computation.
using ConfigValue = std::optional<double>;

/// The configuration of one motor as engineering values. Ratio holds single-precision values widened.
struct MotorConfig {
    ConfigValue Freq;
    ConfigValue V1;
    ConfigValue V2;
    ConfigValue PowerError;
    ConfigValue P;
    ConfigValue I;
    ConfigValue IA;
    ConfigValue D;
    ConfigValue DTermLimit;
    ConfigValue G;
    ConfigValue Axis;
    ConfigValue Poles;
    ConfigValue Ratio;
    ConfigValue RecoveryAngle;
    ConfigValue FPTrim;
};

/// The configuration record: one set of fields per motor and the module's debug identifier.
/// Reverse is not here: the motor's Reverse check box is its only store.
struct ConfigRecord {
    std::array<MotorConfig, 2> motor{};
    std::int16_t DebugID = 0;

    /// The record as it stands when the main window loads.
    static ConfigRecord startup();

    /// The gain set of a motor as single-precision values (0 when empty or when motor is not 0 or 1).
    GainSet gains(int motor) const;
    /// One gain of a motor, as gains() gives it.
    float gain(GainField which, int motor) const { return gains(motor).*which; }
    /// Stores one gain of a motor; a motor other than 0 or 1 is ignored.
    void setGain(GainField which, int motor, float value);
};

/// The value of a field, 0 when empty.
inline double valueOf(const ConfigValue& field) {
    return field.value_or(0.0);
}
