#include "SimMotor.h"

#include <algorithm>
#include <cmath>

namespace qmtsim {

namespace {
// Loop constants: with P 100 % an error of 10 degrees asks for full drive. Together with the sensor's
// lag they let the factory gains settle, while ten times the P ends in a sustained oscillation.
constexpr double kPPerPercent = 0.1 / 100.0;    // drive per degree per percent of P
constexpr double kDPerPercent = 0.0137 / 100.0; // drive per degree/s per percent of D
constexpr double kIPerUnit = 0.01;              // drive per second per unit of I, at or beyond the I angle
constexpr double kIntegralLimit = 0.6;
constexpr double kFullDriveAccel = 30000.0; // degrees/s² at full drive and full power
constexpr double kNominalSupply = 12.0;     // volts; V1 and V2 are shares of it
constexpr double kExternalGain = 1.0;       // the external gain input stands at 100 %
} // namespace

void SimMotor::setLiveGains(const GainSet& gains, qint64 nowMs) {
    m_liveGains = gains;
    m_liveGainsAtMs = nowMs;
}

bool SimMotor::liveGainsActive(qint64 nowMs) const {
    return m_liveGains && nowMs - m_liveGainsAtMs < kLiveGainHoldMs;
}

const GainSet& SimMotor::gains(qint64 nowMs) const {
    return liveGainsActive(nowMs) ? *m_liveGains : m_settings.gains;
}

void SimMotor::setTest(bool direction, bool off, int rate, int power) {
    m_directionTest = direction;
    m_offTest = off;
    m_testRate = rate;
    m_testPower = power;
}

void SimMotor::toggleTuningDrive(qint64 nowMs) {
    if (m_tuningSinceMs)
        m_tuningSinceMs.reset();
    else
        m_tuningSinceMs = nowMs;
}

void SimMotor::reset() {
    m_liveGains.reset();
    m_directionTest = m_offTest = false;
    m_tuningSinceMs.reset();
    m_integral = 0;
}

AxisDrive SimMotor::step(qint64 nowMs, const SimAxis* sensed, const SimAxis* driven) {
    MotorReport r;
    AxisDrive out;
    const GainSet& g = gains(nowMs);
    const double dir = m_settings.reverse ? -1.0 : 1.0;
    const double ratio = m_settings.ratio;
    if (driven && !m_startAngle)
        m_startAngle = driven->angle();

    if (m_tuningSinceMs) {
        const qint64 phase = (nowMs - *m_tuningSinceMs) / kTuningStepMs;
        r.setpoint = phase % 2 == 0 ? kTuningStepDeg : -kTuningStepDeg;
    }

    double drive = 0; // -1..1, the share of full torque asked for
    if (m_offTest) {
        // No power: the axis is left to the disturbances.
    } else if (m_directionTest) {
        r.power = m_testPower;
        // The field turns at the test rate and drags the rotor with it, as long as there is power.
        if (m_testPower > 0)
            out = {true, ratio > 0 ? dir * m_testRate / ratio : 0.0};
        if (driven) {
            r.rate = driven->sensedRate();
            r.error = wrap180(driven->sensedAngle() - r.setpoint);
        }
    } else if (sensed && m_settings.axis != 3) {
        const double error = wrap180(sensed->sensedAngle() - r.setpoint);
        const double rate = sensed->sensedRate();
        r.error = error;
        r.rate = rate;
        const double gain = g.g / 100.0 * kExternalGain;
        r.effectiveGain = gain * 100.0;

        // I ramps at its full rate beyond the I angle and fades to nothing as the error vanishes.
        const double ramp = g.ia > 0 ? std::min(std::abs(error) / g.ia, 1.0) : 1.0;
        m_integral -= std::copysign(g.i * kIPerUnit * ramp * SimAxis::kStepS, error);
        m_integral = std::clamp(m_integral, -kIntegralLimit, kIntegralLimit);

        const double p = -kPPerPercent * g.p * error * gain;
        const double i = m_integral * gain;
        const double d = -kDPerPercent * g.d * rate * gain;
        r.pTerm = p * 100.0;
        r.iTerm = i * 100.0;
        r.dTerm = d * 100.0;
        drive = std::clamp(p + i + d, -1.0, 1.0);

        const double blend =
            m_settings.powerError > 0 ? std::min(std::abs(error) / m_settings.powerError, 1.0) : 1.0;
        const double volts = g.v1 + (g.v2 - g.v1) * blend;
        const double powerShare = std::clamp(volts / kNominalSupply, 0.0, 1.0);
        r.power = std::clamp(static_cast<int>(std::lround(powerShare * 256.0)), 0, 255);
        // The reverse bit turns the drive round; on a motor wired the normal way the axis runs away.
        out = {false, dir * drive * powerShare * kFullDriveAccel};
    }

    if (driven) {
        r.motorAngle = wrap180((driven->angle() - *m_startAngle) * ratio * dir);
        // The field leads the rotor by up to a quarter turn in the direction of the drive.
        const double elec = r.motorAngle * m_settings.poles / 2.0 + 90.0 * drive * dir;
        r.elecAngle = std::fmod(std::fmod(elec, 360.0) + 360.0, 360.0);
    }
    m_report = r;
    return out;
}

} // namespace qmtsim
