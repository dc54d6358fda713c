#pragma once

#include <QtGlobal>
#include <array>
#include <random>

namespace qmtsim {

/// What a motor does to its axis during one step: push it with an acceleration, or force its rate.
struct AxisDrive {
    bool forceRate = false;
    double value = 0; // degrees/s² when pushing, degrees/s when forcing the rate
};

/// One gimbal axis: inertia with viscous friction, pushed by a random disturbance torque with occasional
/// steps, and the inertial sensor the driver reads it through. Works in degrees and one fixed step.
class SimAxis {
public:
    static constexpr double kStepS = 0.001;

    /// disturbed is false for an axis no motor holds, so that it stays where it is.
    SimAxis(quint32 seed, bool disturbed);

    /// Advances one step under what its motor does (nothing, for an axis without a motor).
    void step(const AxisDrive& drive = {});

    /// True angle wrapped to [-180, 180) and rate; what the gimbal really does.
    double angle() const;
    double rate() const { return m_rate; }
    /// Angle and rate as the sensor reports them: delayed, filtered and a little noisy.
    double sensedAngle() const;
    double sensedRate() const { return m_sensedRate; }

private:
    void updateDisturbance();
    void updateSensor();

    std::mt19937 m_rng;
    std::normal_distribution<double> m_normal{0.0, 1.0};
    bool m_disturbed;
    double m_angle = 0; // unwrapped, so the sensor filter never sees a jump
    double m_rate = 0;
    double m_noiseAccel = 0;
    double m_biasAccel = 0;
    double m_nextStepS = 0;
    double m_timeS = 0;
    static constexpr int kDelaySteps = 2;
    std::array<double, kDelaySteps> m_angleDelay{};
    std::array<double, kDelaySteps> m_rateDelay{};
    int m_delayIndex = 0;
    double m_filteredAngle = 0;
    double m_sensedRate = 0;
    double m_sensedAngleNoise = 0;
};

/// Wraps an angle to [-180, 180).
double wrap180(double degrees);

} // namespace qmtsim
