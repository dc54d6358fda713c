/*
 * Describes each value label of a motor in one table row, and proposes, stores and shows the field
 * through that row. The row's member pointer picks the field, so the same three functions serve
 * every label and either motor. A value goes out through proposedValue, comes back through
 * storeEntered if it is in range, and reaches the label through displayText. The debug identifier
 * is not a motor field and has a store function of its own.
 */
#include "config/ConfigEntry.h"

#include "platform/NumberFormat.h"

#include <cmath>
#include <cstring>

namespace {

using D = ConfigDisplay;
using G = ConfigGroup;

// Ranges are those the driver accepts; P and D go wider than their prompts say, and Gain takes
// negative values although its prompt names 0.
const ConfigEntry kEntries[] = {
    {"PTermtb", "P", "P-Term - proportional to the error as it happens", "Enter new P term % -2000..2000",
     -2550, 2550, &MotorConfig::P, 1, D::Pattern, "0", G::GainSettings, 3},
    {"IAngletb", "I Angle",
     "The error angle when the full 'I Rate' is used. It ramps down to zero from this angle.",
     "Enter new angle where I starts ramping to zero (0..16 degrees)", 0, 16, &MotorConfig::IA, 1, D::Pattern,
     "0.00", G::GainSettings, 2},
    {"IRatetb", "I Rate", "The full I-rate applied when the 'I angle' error is reached.",
     "Enter new I ramp rate", 0, 255, &MotorConfig::I, 1, D::Pattern, "0", G::GainSettings, 1},
    {"DTermtb", "D", "D-Term (based on Navrix 'Rate')", "Enter new D term % -2000..2000", -2550, 2550,
     &MotorConfig::D, 1, D::Pattern, "0", G::GainSettings, 4},
    {"Powertb", "Min", "The minimum voltage for the motor drive", "Enter new static power %", 0, 100,
     &MotorConfig::V1, 1, D::Pattern, "0.0", G::MotorVolts, 0},
    {"PowerHitb", "Max", "The maximum voltage for the motor drive", "Enter new dynamic power %", 0, 100,
     &MotorConfig::V2, 1, D::Pattern, "0.0", G::MotorVolts, 2},
    {"PowerErrortb", "Max @", "The error angle to change from Min volts to Max volts (Power Scaling)",
     "Enter new angle error for max power (0 to 16 degrees)", 0, 16, &MotorConfig::PowerError, 1, D::Pattern,
     "0.00", G::MotorVolts, 1},
    {"Freqtb", "PWM KHz", "The PWM drive frequency to the motor", "Enter new PWM frequency (KHz)", 1, 32,
     &MotorConfig::Freq, 1000, D::KiloHertz, "0.0", G::Motor, 0},
    {"Gaintb", "Gain", "The overall gain : adjusts all PID factors at the same time",
     "Enter new Gain % 0..12,700", -12700, 12700, &MotorConfig::G, 1, D::Pattern, "0", G::GainSettings, 0},
    {"RecoveryAngletb", "Recover",
     "If the gimbal is knocked out of position, it will enter a recovery mode if the error exceeds this "
     "angle",
     "Enter new recovery angle (0..179) (0 = Disable recovery mode)", 0, 179, &MotorConfig::RecoveryAngle, 1,
     D::Pattern, "0", G::Motor, 4},
    {"Polestb", "Poles", "The number of magnets in the rotating part of the motor",
     "Enter number of poles for the motor", 0, 64, &MotorConfig::Poles, 1, D::Pattern, "0", G::Motor, 2},
    {"Ratiotb", "Ratio", "The gearing ratio from motor to axis. For Direct-Drive, set as 1.0. ",
     "Enter new drive ratio (eg 3 for 3:1) ", 0.5, 200, &MotorConfig::Ratio, 1, D::Ratio, "0.0", G::Motor, 3},
    {"Axistb", "Axis", "The Navrix axis data used to drive this motor",
     "Enter new Navrix axis ( 0=Tilt, 1=Roll, 2=Pan, 3=Off )", 0, 3, &MotorConfig::Axis, 1, D::AxisName, "0",
     G::Motor, 1},
    {"FPTrimtb", "FP Trim", "Trim for the motor drive immediately after power up in fixed-position mode .",
     "Enter new power-up fixed position motor drive trim (0..360)", 0, 359, &MotorConfig::FPTrim, 1,
     D::Pattern, "0", G::Motor, 5},
};

// Both ends count as inside. A NaN fails both comparisons and is therefore refused.
bool inRange(double v, double min, double max) {
    return v >= min && v <= max;
}

} // namespace

// The span views a static array, so it stays valid for the whole run, and its fixed row order lets
// callers use the row number as an index.
std::span<const ConfigEntry> configEntries() {
    return kEntries;
}

// Compares the text exactly, including case, and not the pointers, so any string with the same
// characters finds the row.
const ConfigEntry* configEntry(const char* label) {
    for (const ConfigEntry& e : kEntries)
        if (std::strcmp(e.label, label) == 0)
            return &e;
    return nullptr;
}

float proposedValue(const ConfigEntry& entry, const MotorConfig& motor) {
    // Undoes the scaling of storeEntered: a stored frequency of 20000 with a scale of 1000 is
    // proposed as 20.
    return static_cast<float>(valueOf(motor.*entry.field) / entry.entryScale);
}

bool storeEntered(const ConfigEntry& entry, MotorConfig& motor, float entered) {
    // The range applies to the value as entered, before scaling: 1 to 32 for the frequency, not
    // 1000 to 32000. A refused value leaves the field as it was.
    if (!inRange(entered, entry.min, entry.max))
        return false;
    motor.*entry.field = static_cast<double>(entered) * entry.entryScale;
    return true;
}

QString displayText(const ConfigEntry& entry, const MotorConfig& motor) {
    const double v = valueOf(motor.*entry.field);
    const QString pattern = QLatin1String(entry.pattern);
    switch (entry.display) {
    case ConfigDisplay::Pattern:
        return NumberFormat::format(v, pattern);
    case ConfigDisplay::KiloHertz:
        // The fraction is dropped for display only: an entry of 20.5 is stored as 20500 and shown
        // as 20, while proposedValue still offers 20.5.
        return NumberFormat::format(std::floor(v / 1000), pattern);
    case ConfigDisplay::AxisName:
        if (v == 0)
            return QStringLiteral("Tilt");
        if (v == 1)
            return QStringLiteral("Roll");
        if (v == 2)
            return QStringLiteral("Pan");
        return QStringLiteral("Off");
    case ConfigDisplay::Ratio:
        return v == 1.0 ? QStringLiteral("1:1") : NumberFormat::format(v, pattern) + QStringLiteral(":1");
    }
    // Reached only when display holds a value outside the enumeration, since each named case
    // returns.
    return {};
}

bool DebugIdEntry::store(std::int16_t& debugId, float entered) {
    // The range is tested before rounding, so 255.4 is refused rather than rounded down to 255,
    // and an accepted value always fits the 16-bit field. Halves go to the even neighbour: 2.5
    // becomes 2 and 3.5 becomes 4.
    if (!inRange(entered, 0, 255))
        return false;
    debugId = static_cast<std::int16_t>(NumberFormat::roundHalfEven(entered));
    return true;
}
