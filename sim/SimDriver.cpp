/*
 * Joins one configuration memory to two motor models and a shared supply voltage. The motors work
 * on copies of their settings, so both the constructor and storeMemory load them again from
 * memory. A step runs the motors first, then derives the supply from their load.
 */
#include "SimDriver.h"

#include <cmath>
#include <numbers>

namespace qmtsim {

SimDriver::SimDriver(quint32 seed, int drivenAxis0, int drivenAxis1, const SimMemory& memory)
    : m_memory(memory), m_drivenAxis{drivenAxis0, drivenAxis1}, m_rng(seed) {
    for (int m = 0; m < 2; ++m)
        m_motors[m].setSettings(m_memory.motor(m));
}

void SimDriver::storeMemory(int offset, const QByteArray& bytes) {
    m_memory.store(offset, bytes);
    for (int m = 0; m < 2; ++m)
        m_motors[m].setSettings(m_memory.motor(m));
}

void SimDriver::restartIntoBootloader(qint64 nowMs) {
    // The end is exclusive: a restart at 1000 ms is silent through 3999 ms.
    m_silentUntilMs = nowMs + kBootloaderSilenceMs;
    for (SimMotor& motor : m_motors)
        motor.reset();
}

void SimDriver::step(qint64 nowMs, const Gimbal& gimbal, std::array<std::optional<AxisDrive>, 3>& drives) {
    double load = 0;
    for (int m = 0; m < 2; ++m) {
        const int driven = m_drivenAxis[m];
        if (driven < 0)
            continue;
        // While the bootloader runs the motors are not driven at all.
        if (silent(nowMs))
            continue;
        const int axis = m_motors[m].settings().axis;
        // Axis 3 (Off) has no entry in gimbal, so the motor gets a null sensor axis.
        const SimAxis* sensed = axis < 3 ? &gimbal[axis] : nullptr;
        drives[driven] = m_motors[m].step(nowMs, sensed, &gimbal[driven]);
        // Two motors at power 255 make a load of 2, which sags the supply by 0.3 V.
        load += m_motors[m].report().power / 255.0;
    }
    const double t = static_cast<double>(nowMs) / 1000.0;
    m_supply = 12.0 + 0.04 * std::sin(2 * std::numbers::pi * 0.5 * t) - 0.15 * load + 0.01 * m_noise(m_rng);
}

} // namespace qmtsim
