#pragma once

#include "config/ConfigRecord.h"

#include <QString>
#include <span>

/// How a configuration value label shows its field.
enum class ConfigDisplay {
    Pattern,   ///< the field with the entry's number pattern
    KiloHertz, ///< integer part of the field / 1000, then the pattern
    AxisName,  ///< "Tilt", "Roll", "Pan", or "Off" for any other value
    Ratio,     ///< "1:1" when exactly 1, else the pattern followed by ":1"
};

/// The frame of a motor configuration frame that holds a value label.
enum class ConfigGroup { Motor, GainSettings, MotorVolts };

/// One value label of a motor configuration frame: what it shows and how a click enters a new value.
struct ConfigEntry {
    const char* label;
    const char* caption;
    const char* toolTip;
    const char* prompt;
    double min;
    double max;
    ConfigValue MotorConfig::*field;
    double entryScale; ///< stored value = entered value × entryScale; the dialog proposes field / entryScale
    ConfigDisplay display;
    const char* pattern;
    ConfigGroup group;
    int slot; ///< position within its group
};

/// The value labels of a motor, in the order the display is refreshed.
std::span<const ConfigEntry> configEntries();
/// The entry of a label by its name ("PTermtb"), or nullptr.
const ConfigEntry* configEntry(const char* label);

/// The value the entry box proposes for a field (an empty field counts as 0).
float proposedValue(const ConfigEntry& entry, const MotorConfig& motor);
/// Stores an entered value in its field when it lies within the range, both ends included.
bool storeEntered(const ConfigEntry& entry, MotorConfig& motor, float entered);
/// The label text of a field (an empty field shows as 0).
QString displayText(const ConfigEntry& entry, const MotorConfig& motor);

/// The debug identifier's entry: its own range and rounding, one for the module.
namespace DebugIdEntry {
inline constexpr const char* kPrompt = "Enter new debug ID";
/// Stores an entered debug identifier when it lies within 0 to 255, rounded halves to even.
bool store(std::int16_t& debugId, float entered);
} // namespace DebugIdEntry
