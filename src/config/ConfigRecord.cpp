#include "config/ConfigRecord.h"

namespace {

ConfigValue MotorConfig::*gainField(Gain which) {
    switch (which) {
    case Gain::P:
        return &MotorConfig::P;
    case Gain::I:
        return &MotorConfig::I;
    case Gain::IA:
        return &MotorConfig::IA;
    case Gain::D:
        return &MotorConfig::D;
    case Gain::V1:
        return &MotorConfig::V1;
    case Gain::V2:
        return &MotorConfig::V2;
    case Gain::G:
        return &MotorConfig::G;
    }
    return &MotorConfig::P;
}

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
        c.Ratio = 1.0;
        c.Axis = static_cast<double>(m);
    }
    return record;
}

float ConfigRecord::gain(Gain which, int motor) const {
    if (!validMotor(motor))
        return 0.0f;
    return static_cast<float>(valueOf(this->motor[static_cast<std::size_t>(motor)].*gainField(which)));
}

void ConfigRecord::setGain(Gain which, int motor, float value) {
    if (validMotor(motor))
        this->motor[static_cast<std::size_t>(motor)].*gainField(which) = value;
}
