#pragma once

#include <cmath>
#include <numbers>
#include <ostream>
#include <random>
#include <vector>

// Axis errors of a loop that answers like a second-order system, sampled every 10 ms as the driver
// sends its telemetry.
namespace SecondOrderSystem {

constexpr double kPi = std::numbers::pi;
constexpr double kSampleS = 0.01;

// The unit step response of a second-order system.
struct SecondOrder {
    double zeta;
    double fnHz;

    double omega() const { return 2.0 * kPi * fnHz; }
    double y(double t) const {
        if (t <= 0.0)
            return 0.0;
        const double w = omega();
        if (zeta < 1.0) {
            const double root = std::sqrt(1.0 - zeta * zeta);
            const double wd = w * root;
            return 1.0 - std::exp(-zeta * w * t) * (std::cos(wd * t) + zeta / root * std::sin(wd * t));
        }
        if (zeta == 1.0)
            return 1.0 - std::exp(-w * t) * (1.0 + w * t);
        const double root = std::sqrt(zeta * zeta - 1.0);
        const double s1 = -w * (zeta - root);
        const double s2 = -w * (zeta + root);
        return 1.0 - (s2 * std::exp(s1 * t) - s1 * std::exp(s2 * t)) / (s2 - s1);
    }
    double overshootPercent() const {
        return zeta < 1.0 ? 100.0 * std::exp(-zeta * kPi / std::sqrt(1.0 - zeta * zeta)) : 0.0;
    }
    double peakS() const { return kPi / (omega() * std::sqrt(1.0 - zeta * zeta)); }

    // Fine-step references, in seconds after the step.
    double firstReaching(double level) const {
        double lo = 0.0;
        double hi = 0.0;
        while (y(hi) < level) {
            lo = hi;
            hi += 1e-4;
        }
        for (int i = 0; i < 60; ++i) {
            const double mid = (lo + hi) / 2;
            (y(mid) < level ? lo : hi) = mid;
        }
        return hi;
    }
    double settlingS(double until, double band = 0.05) const {
        double last = 0.0;
        for (double t = 0.0; t < until; t += 1e-5)
            if (std::fabs(1.0 - y(t)) > band)
                last = t;
        return last;
    }

    // The axis error of a trace whose step of amplitude a comes at sample step.
    std::vector<float> trace(int samples, int step, double a) const {
        std::vector<float> error(static_cast<std::size_t>(samples), 0.0f);
        add(error, step, a);
        return error;
    }
    // Adds the error of a step of amplitude a that comes phase of a sample before sample step.
    void add(std::vector<float>& error, double step, double a) const {
        for (std::size_t k = 0; k < error.size(); ++k) {
            const double t = (static_cast<double>(k) - step) * kSampleS;
            if (t >= 0.0)
                error[k] += static_cast<float>(a * (1.0 - y(t)));
        }
    }
};

inline std::ostream& operator<<(std::ostream& os, const SecondOrder& s) {
    return os << "zeta " << s.zeta << ", " << s.fnHz << " Hz";
}

inline void addNoise(std::vector<float>& error, double sigma, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, sigma);
    for (float& v : error)
        v += static_cast<float>(noise(random));
}

} // namespace SecondOrderSystem
