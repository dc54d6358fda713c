#include "SimAxis.h"

#include <cmath>

namespace qmtsim {

namespace {
constexpr double kFrictionPerS = 2.0;      // viscous friction: rate decays by this fraction per second
constexpr double kNoiseAccel = 150.0;      // disturbance spread, degrees/s²
constexpr double kNoiseTimeS = 0.3;        // disturbance correlation time
constexpr double kBiasStepAccel = 800.0;   // largest sudden push (a knock, a gust), degrees/s²
constexpr double kMeanStepIntervalS = 4.0; // a push every few seconds on average
constexpr double kSensorFilterS = 0.005;   // the sensor's low-pass filter
constexpr double kSensorAngleNoise = 0.01; // degrees
constexpr double kSensorRateNoise = 0.2;   // degrees/s
} // namespace

double wrap180(double degrees) {
    double w = std::fmod(degrees + 180.0, 360.0);
    if (w < 0)
        w += 360.0;
    return w - 180.0;
}

SimAxis::SimAxis(quint32 seed, bool disturbed) : m_rng(seed), m_disturbed(disturbed) {
    std::exponential_distribution<double> interval(1.0 / kMeanStepIntervalS);
    m_nextStepS = interval(m_rng);
}

void SimAxis::updateDisturbance() {
    if (!m_disturbed)
        return;
    // Ornstein-Uhlenbeck noise keeps its spread independent of the step size.
    const double a = std::exp(-kStepS / kNoiseTimeS);
    m_noiseAccel = a * m_noiseAccel + kNoiseAccel * std::sqrt(1 - a * a) * m_normal(m_rng);
    if (m_timeS >= m_nextStepS) {
        std::uniform_real_distribution<double> bias(-kBiasStepAccel, kBiasStepAccel);
        std::exponential_distribution<double> interval(1.0 / kMeanStepIntervalS);
        m_biasAccel = bias(m_rng);
        m_nextStepS = m_timeS + interval(m_rng);
    }
}

void SimAxis::updateSensor() {
    const double delayedAngle = m_angleDelay[m_delayIndex];
    const double delayedRate = m_rateDelay[m_delayIndex];
    m_angleDelay[m_delayIndex] = m_angle;
    m_rateDelay[m_delayIndex] = m_rate;
    m_delayIndex = (m_delayIndex + 1) % kDelaySteps;

    const double k = kStepS / kSensorFilterS;
    const double angleNoise = m_disturbed ? kSensorAngleNoise * m_normal(m_rng) : 0.0;
    const double rateNoise = m_disturbed ? kSensorRateNoise * m_normal(m_rng) : 0.0;
    m_filteredAngle += (delayedAngle - m_filteredAngle) * k;
    m_sensedRate += (delayedRate + rateNoise - m_sensedRate) * k;
    m_sensedAngleNoise = angleNoise;
}

void SimAxis::step(const AxisDrive& drive) {
    updateDisturbance();
    if (drive.forceRate) {
        m_rate = drive.value;
    } else {
        const double disturbance = m_disturbed ? m_noiseAccel + m_biasAccel : 0.0;
        m_rate += (drive.value + disturbance - kFrictionPerS * m_rate) * kStepS;
    }
    m_angle += m_rate * kStepS; // semi-implicit Euler: the new rate moves the angle
    m_timeS += kStepS;
    updateSensor();
}

double SimAxis::angle() const {
    return wrap180(m_angle);
}

double SimAxis::sensedAngle() const {
    return wrap180(m_filteredAngle + m_sensedAngleNoise);
}

} // namespace qmtsim
