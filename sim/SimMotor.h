#pragma once

#include "SimAxis.h"
#include "SimMemory.h"

#include <QtGlobal>
#include <optional>

namespace qmtsim {

/// What one motor reports in the telemetry, in engineering units.
struct MotorReport {
    double rate = 0;  // degrees/s, as the controller sees it
    double error = 0; // degrees, sensed angle minus setpoint
    double pTerm = 0; // term outputs in percent of full drive
    double iTerm = 0;
    double dTerm = 0;
    double elecAngle = 0;     // degrees 0..360
    int power = 0;            // drive power 0..255
    double motorAngle = 0;    // degrees from the power-on position
    double setpoint = 0;      // degrees
    double effectiveGain = 0; // percent
};

/// One motor channel of a driver: its PID on the sensed axis, the power law between V1 and V2,
/// the live gains, the motor tests and the tuning drive.
class SimMotor {
public:
    static constexpr qint64 kLiveGainHoldMs = 500;
    static constexpr qint64 kTuningStepMs = 2000;
    static constexpr double kTuningStepDeg = 5.0;

    void setSettings(const MotorSettings& settings) { m_settings = settings; }
    const MotorSettings& settings() const { return m_settings; }

    void setLiveGains(const GainSet& gains, qint64 nowMs);
    bool liveGainsActive(qint64 nowMs) const;
    void setTest(bool direction, bool off, int rate, int power);
    void toggleTuningDrive(qint64 nowMs);
    bool tuningDriveActive() const { return m_tuningSinceMs.has_value(); }
    /// What a restart clears: live gains, tests, tuning drive and the controller's memory.
    void reset();

    /// One control step. sensed is the axis whose sensor the configured axis points the controller at
    /// (nullptr when there is none), driven the axis this motor turns (nullptr when nothing is attached).
    /// Returns what the motor does to the driven axis in this step; the caller applies it.
    AxisDrive step(qint64 nowMs, const SimAxis* sensed, const SimAxis* driven);
    const MotorReport& report() const { return m_report; }

private:
    const GainSet& gains(qint64 nowMs) const;

    MotorSettings m_settings;
    std::optional<GainSet> m_liveGains;
    qint64 m_liveGainsAtMs = 0;
    bool m_directionTest = false;
    bool m_offTest = false;
    int m_testRate = 0;
    int m_testPower = 0;
    std::optional<qint64> m_tuningSinceMs;
    double m_integral = 0;
    std::optional<double> m_startAngle;
    MotorReport m_report;
};

} // namespace qmtsim
