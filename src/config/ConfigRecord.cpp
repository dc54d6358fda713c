/*
 * Builds the start-up configuration and moves gains between a motor's optional double fields and a
 * single-precision GainSet. Reading and storing walk the same table of member pointers, so a gain
 * left out of that table would be neither read nor stored.
 */
#include "config/ConfigRecord.h"

namespace {

// Where each gain of the set is kept in a motor's configuration.
struct GainPlace {
    GainField gain;
    ConfigValue MotorConfig::*field;
};
constexpr GainPlace kGainPlaces[] = {
    {&GainSet::P, &MotorConfig::P}, {&GainSet::I, &MotorConfig::I},   {&GainSet::IA, &MotorConfig::IA},
    {&GainSet::D, &MotorConfig::D}, {&GainSet::V1, &MotorConfig::V1}, {&GainSet::V2, &MotorConfig::V2},
    {&GainSet::G, &MotorConfig::G},
};

bool validMotor(int motor) {
    return motor == 0 || motor == 1;
}

} // namespace

ConfigRecord ConfigRecord::startup() {
    ConfigRecord record;
    for (std::size_t m = 0; m < 2; ++m) {
        MotorConfig& c = record.motor[m];
        c.Freq = 8000;
        c.P = 100;
        c.IA = 5;
        c.I = 20;
        c.D = 30;
        c.V1 = 4;
        c.V2 = 4;
        c.PowerError = 5;
        c.Poles = 14;
        // G, DTermLimit, RecoveryAngle and FPTrim are not set here; they stay empty and count as 0
        // when the record is packed.
        c.Ratio = 1.0;
        c.Axis = static_cast<double>(m);
    }
    return record;
}

GainSet ConfigRecord::gains(int motor) const {
    GainSet set;
    if (!validMotor(motor))
        return set;
    // The cast to an unsigned index relies on the check above: -1 would otherwise become a huge
    // index.
    const MotorConfig& config = this->motor[static_cast<std::size_t>(motor)];
    for (const GainPlace& place : kGainPlaces)
        set.*place.gain = static_cast<float>(valueOf(config.*place.field));
    return set;
}

void ConfigRecord::setGain(GainField which, int motor, float value) {
    if (!validMotor(motor))
        return;
    for (const GainPlace& place : kGainPlaces)
        if (place.gain == which)
            this->motor[static_cast<std::size_t>(motor)].*place.field = value;
}
