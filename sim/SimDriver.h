#pragma once

#include "SimAxis.h"
#include "SimMemory.h"
#include "SimMotor.h"

#include <QtGlobal>
#include <array>
#include <optional>
#include <random>

namespace qmtsim {

/// The three gimbal axes (Tilt, Roll, Pan); a motor may drive one and its controller reads one.
using Gimbal = std::array<SimAxis, 3>;

/// One QMT driver: its memory, its two motor channels and its restart into the bootloader.
class SimDriver {
public:
    static constexpr qint64 kBootloaderSilenceMs = 3000;

    /// drivenAxis0/1: the gimbal axis each motor is mounted on, or -1 for a motor that turns nothing.
    SimDriver(quint32 seed, int drivenAxis0, int drivenAxis1, const SimMemory& memory);

    const SimMemory& memory() const { return m_memory; }
    /// Stores bytes into the memory from offset on; the motors take up the new settings at once.
    void storeMemory(int offset, const QByteArray& bytes);

    SimMotor& motor(int m) { return m_motors[m]; }
    const SimMotor& motor(int m) const { return m_motors[m]; }
    int drivenAxis(int m) const { return m_drivenAxis[m]; }

    /// Restarts into the bootloader: silent for a while, then running again without live gains or tests.
    void restartIntoBootloader(qint64 nowMs);
    bool silent(qint64 nowMs) const { return m_silentUntilMs && nowMs < *m_silentUntilMs; }

    /// One control step of both motors; adds what each does to its axis into drives.
    void step(qint64 nowMs, const Gimbal& gimbal, std::array<std::optional<AxisDrive>, 3>& drives);

    /// Supply voltage now, with a little ripple and a sag under load.
    double supplyVoltage() const { return m_supply; }

private:
    SimMemory m_memory;
    std::array<SimMotor, 2> m_motors;
    std::array<int, 2> m_drivenAxis;
    std::optional<qint64> m_silentUntilMs;
    std::mt19937 m_rng;
    std::normal_distribution<double> m_noise{0.0, 1.0};
    double m_supply = 12.0;
};

} // namespace qmtsim
