#include "analysis/StepFinder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace StepFinder {

namespace {

// A jump this many times the spread of the changes before it stands out of the noise.
constexpr double kOutOfNoise = 8.0;
// ... and it stands this much above the largest change before it, so that a fast response's own swing
// is no step.
constexpr double kAboveRecent = 1.25;
// The most samples over which the jump of a step is complete.
constexpr int kJumpSamples = 3;
// A further move the same way of this share of the first is the rest of a step that the sampling split.
constexpr double kSplitShare = 0.25;
// A jump back of this share of the step, to within kGlitchNear of the level before, within
// kGlitchSamples samples, is a glitch that came back.
constexpr int kGlitchSamples = 3;
constexpr double kGlitchReturn = 0.6;
constexpr double kGlitchNear = 0.3;
// Samples of the level before a step, at the fewest.
constexpr int kFewestBefore = 3;
// The median absolute deviation of normal noise, times this, is its standard deviation.
constexpr double kMadToSigma = 1.4826;

double jumpAt(std::span<const float> e, int k) {
    return static_cast<double>(e[static_cast<std::size_t>(k)]) - e[static_cast<std::size_t>(k - 1)];
}

double value(std::span<const float> e, int k) {
    return e[static_cast<std::size_t>(k)];
}

template <std::size_t N> double medianOf(std::array<double, N>& v, int count) {
    const auto middle = v.begin() + count / 2;
    std::nth_element(v.begin(), middle, v.begin() + count);
    if (count % 2 == 1)
        return *middle;
    const double upper = *middle;
    const double lower = *std::max_element(v.begin(), middle);
    return (lower + upper) / 2.0;
}

// The local slope at a jump: the median of the three changes before it that are no step's or glitch's.
double trendAt(std::span<const float> e, int k, const std::vector<char>& notNoise) {
    std::array<double, 3> before{};
    int count = 0;
    for (int j = k - 1; j >= 1 && j >= k - kNoiseWindow && count < 3; --j)
        if (!notNoise[static_cast<std::size_t>(j)])
            before[static_cast<std::size_t>(count++)] = jumpAt(e, j);
    return count == 0 ? 0.0 : medianOf(before, count);
}

// The noise that the changes before a jump show, each off the slope where it came: their robust spread
// and the largest of them. A response's own swing is a slope that moves on smoothly; noise and steps are
// not. Jumps of earlier steps and glitches are no noise and are left out.
struct Noise {
    double trend = 0;
    double spread = 0;
    double largest = 0;      ///< of single changes
    double largestThree = 0; ///< of three changes in a row, which a step's whole jump must stand above
};

Noise noiseBefore(std::span<const float> e, int k, const std::vector<char>& notNoise) {
    std::array<double, kNoiseWindow> off{};
    int count = 0;
    Noise noise;
    noise.trend = trendAt(e, k, notNoise);
    std::array<double, kJumpSamples> lastThree{};
    for (int j = std::max(1, k - kNoiseWindow); j < k; ++j)
        if (!notNoise[static_cast<std::size_t>(j)]) {
            const double v = jumpAt(e, j) - trendAt(e, j, notNoise);
            noise.largest = std::max(noise.largest, std::fabs(v));
            lastThree[static_cast<std::size_t>(count % kJumpSamples)] = v;
            off[static_cast<std::size_t>(count++)] = std::fabs(v);
            noise.largestThree =
                std::max(noise.largestThree, std::fabs(lastThree[0] + lastThree[1] + lastThree[2]));
        }
    if (count > 0)
        noise.spread = kMadToSigma * medianOf(off, count);
    return noise;
}

double levelOf(std::span<const float> e, int first, int last) {
    std::array<double, kNoiseWindow> v{};
    int count = 0;
    for (int k = std::max(first, last - kNoiseWindow + 1); k <= last; ++k)
        v[static_cast<std::size_t>(count++)] = value(e, k);
    return medianOf(v, count);
}

// The top of a fast response from the samples r after its jump, off the level before. An axis under its
// controller answers a step as a second-order system, whose error obeys r[k + 1] = p r[k] + q r[k - 1]
// from sample to sample: p and q fitted by least squares give the error between the samples too, and
// where it had no slope the step came.
bool topOfFastStep(const std::vector<double>& r, double earliest, double& vertex, double& top) {
    double s11 = 0, s12 = 0, s22 = 0, s1y = 0, s2y = 0;
    for (std::size_t k = 1; k + 1 < r.size(); ++k) {
        s11 += r[k] * r[k];
        s12 += r[k] * r[k - 1];
        s22 += r[k - 1] * r[k - 1];
        s1y += r[k] * r[k + 1];
        s2y += r[k - 1] * r[k + 1];
    }
    const double det = s11 * s22 - s12 * s12;
    if (!(std::fabs(det) > 1e-3 * s11 * s22))
        return false;
    const double p = (s1y * s22 - s2y * s12) / det;
    const double q = (s2y * s11 - s1y * s12) / det;
    if (p * p + 4.0 * q >= 0.0 || q >= 0.0)
        return false; // not a ringing pair of roots: left to the parabola
    const double rho = std::sqrt(-q);
    const double theta = std::acos(std::clamp(p / (2.0 * rho), -1.0, 1.0));
    if (theta <= 0.01 || theta >= 3.1)
        return false;
    // r[k] = rho^k (a cos(k theta) + b sin(k theta)), a and b by least squares.
    double cc = 0, cs = 0, ss = 0, cy = 0, sy = 0;
    for (std::size_t k = 0; k < r.size(); ++k) {
        const double g = std::pow(rho, static_cast<double>(k));
        const double c = g * std::cos(theta * static_cast<double>(k));
        const double sn = g * std::sin(theta * static_cast<double>(k));
        cc += c * c;
        cs += c * sn;
        ss += sn * sn;
        cy += c * r[k];
        sy += sn * r[k];
    }
    const double d2 = cc * ss - cs * cs;
    if (d2 == 0.0)
        return false;
    const double a = (cy * ss - sy * cs) / d2;
    const double b = (sy * cc - cy * cs) / d2;
    const double lnRho = std::log(rho);
    // No slope where tan(theta t) = -(a lnRho + b theta) / (b lnRho - a theta): the root just before the
    // first sample.
    const double period = 3.14159265358979323846 / theta;
    double at = std::atan2(-(a * lnRho + b * theta), b * lnRho - a * theta) / theta;
    while (at > 1e-6)
        at -= period;
    while (at + period <= 1e-6)
        at += period;
    at = std::min(at, 0.0);
    if (at < earliest - 1e-6)
        return false;
    vertex = at;
    top = std::pow(rho, at) * (a * std::cos(theta * at) + b * std::sin(theta * at));
    return true;
}

// The top of a slower response, by least squares over the samples still near the top so that their
// noise averages: a parabola whose vertex is where the step came, where the samples bend more than noise
// could make them, else one with no slope midway between the samples where the step may have come.
double topOfSlowStep(const std::vector<double>& r, double earliest, double noise, double& vertex) {
    std::size_t used = 0;
    while (used < r.size() && used < 10 && (used < 3 || std::fabs(r[used]) >= 0.75 * std::fabs(r[0])))
        ++used;
    // The vertex from the first few samples only, over which the top is still close to a parabola.
    const std::size_t bent = std::min<std::size_t>(used, 4);
    double s[5] = {};
    double y[3] = {};
    for (std::size_t k = 0; k < bent; ++k) {
        const auto t = static_cast<double>(k);
        double power = 1.0;
        for (double& sum : s) {
            sum += power;
            power *= t;
        }
        y[0] += r[k];
        y[1] += t * r[k];
        y[2] += t * t * r[k];
    }
    const auto det3 = [](double a1, double b1, double c1, double a2, double b2, double c2, double a3,
                         double b3, double c3) {
        return a1 * (b2 * c3 - b3 * c2) - b1 * (a2 * c3 - a3 * c2) + c1 * (a2 * b3 - a3 * b2);
    };
    const double d = det3(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
    if (bent >= 3 && d != 0.0) {
        const double c = det3(y[0], s[1], s[2], y[1], s[2], s[3], y[2], s[3], s[4]) / d;
        const double b = det3(s[0], y[0], s[2], s[1], y[1], s[3], s[2], y[2], s[4]) / d;
        const double a = det3(s[0], s[1], y[0], s[1], s[2], y[1], s[2], s[3], y[2]) / d;
        // Bending back towards the level before, and more than noise would bend it over these samples.
        const double bendNoise = 3.0 * 1.22 * noise * std::sqrt(3.0 / static_cast<double>(bent));
        if (a != 0.0 && std::signbit(a) != std::signbit(r[0]) && std::fabs(a) > bendNoise) {
            vertex = std::clamp(-b / (2.0 * a), earliest, 0.0);
            return c + vertex * (b + a * vertex);
        }
    }
    vertex = earliest / 2.0;
    double s0 = 0, s1 = 0, s2 = 0, y0 = 0, y1 = 0;
    for (std::size_t k = 0; k < used; ++k) {
        const double u = (static_cast<double>(k) - vertex) * (static_cast<double>(k) - vertex);
        s0 += 1;
        s1 += u;
        s2 += u * u;
        y0 += r[k];
        y1 += u * r[k];
    }
    const double det = s0 * s2 - s1 * s1;
    if (used < 3 || det == 0.0)
        return r[0];
    // r = top + c u, with u the squared time from the vertex.
    return (y0 * s2 - y1 * s1) / det;
}

// Where the jumped-to level lies and when the step came. The position of an axis cannot turn at once,
// so its error leaves the top of a step with no slope.
void topOfStep(std::span<const float> e, Found& step, double before, double noise) {
    const int n = static_cast<int>(e.size());
    const int k = step.index;
    step.top = value(e, k);
    step.at = step.first - 0.5;
    std::vector<double> r;
    for (int j = k; j < std::min(n, k + 8); ++j)
        r.push_back(value(e, j) - before);
    if (r.size() < 3)
        return;
    const double jump = r[0];
    const double earliest = (step.first - 1) - k;
    const auto plausible = [&](double top) {
        // Never below the sample itself, nor past half the jump again: noise, not the response's top.
        return std::fabs(top) >= 0.9 * std::fabs(jump) && std::fabs(top - jump) <= 0.5 * std::fabs(jump);
    };
    // Fast: the error has come down by a third within three samples.
    if (r.size() >= 6 && std::fabs(r[3]) < (2.0 / 3.0) * std::fabs(jump)) {
        double vertex = 0.0;
        double top = 0.0;
        if (topOfFastStep(r, earliest, vertex, top) && plausible(top)) {
            step.top = top + before;
            step.at = k + vertex;
            return;
        }
    }
    double vertex = 0.0;
    const double top = topOfSlowStep(r, earliest, noise, vertex);
    if (plausible(top)) {
        step.top = top + before;
        step.at = k + vertex;
    }
}

bool sameWay(double jump, double first) {
    return jump != 0.0 && std::signbit(jump) == std::signbit(first);
}

} // namespace

double jumpSpread(std::span<const float> error, int first, int last) {
    std::vector<double> jumps;
    for (int k = std::max(first + 1, 1); k <= last; ++k)
        jumps.push_back(jumpAt(error, k));
    if (jumps.empty())
        return 0.0;
    auto middle = jumps.begin() + static_cast<std::ptrdiff_t>(jumps.size() / 2);
    std::nth_element(jumps.begin(), middle, jumps.end());
    const double trend = *middle;
    for (double& j : jumps)
        j = std::fabs(j - trend);
    middle = jumps.begin() + static_cast<std::ptrdiff_t>(jumps.size() / 2);
    std::nth_element(jumps.begin(), middle, jumps.end());
    return kMadToSigma * *middle;
}

std::vector<Found> find(std::span<const float> error, double stepLevel) {
    const int n = static_cast<int>(error.size());
    std::vector<Found> steps;
    if (n < 3)
        return steps;
    std::vector<char> notNoise(static_cast<std::size_t>(n), 0);
    int levelFrom = 0; // the level before a step is taken from after the previous step
    const double firstLimit = stepLevel / kJumpSamples;
    // Until the error has come back to the level before the last step, a move back towards it is that
    // step's response, however fast, and no step of its own.
    int backFrom = -1;
    int backChecked = -1;
    bool cameBack = true;
    const auto recovering = [&](int k, double jump) {
        if (steps.empty() || !sameWay(-jump, steps.back().top - steps.back().before) ||
            k > steps.back().index + 2 * kNoiseWindow)
            return false;
        const double towards = steps.back().top - steps.back().before;
        for (int j = std::max(backChecked, backFrom) + 1; j < k && !cameBack; ++j) {
            backChecked = j;
            cameBack = (value(error, j) - steps.back().before) * towards <= 0.0;
        }
        return !cameBack;
    };
    for (int k = 1; k < n;) {
        // A step needs a level before it: a few samples since the trace's start or the last step.
        if (std::fabs(jumpAt(error, k)) <= firstLimit || k - levelFrom < kFewestBefore) {
            ++k;
            continue;
        }
        const Noise noise = noiseBefore(error, k, notNoise);
        const double guard = std::max({stepLevel, kOutOfNoise * noise.spread, kAboveRecent * noise.largest});
        const double first = jumpAt(error, k) - noise.trend;
        if (std::fabs(first) <= guard / kJumpSamples || recovering(k, first)) {
            ++k;
            continue;
        }
        const double further = std::max(kSplitShare * std::fabs(first), 3.0 * noise.spread);
        const auto continues = [&](int j) {
            return j < n && sameWay(jumpAt(error, j) - noise.trend, first) &&
                   std::fabs(jumpAt(error, j) - noise.trend) > further;
        };
        int last = k;
        while (last - k + 1 < kJumpSamples && continues(last + 1))
            ++last;
        if (continues(last + 1)) {
            // A ramp: the change goes on past three samples. None of it is a step.
            while (continues(last + 1))
                ++last;
            k = last + 1;
            continue;
        }
        Found step;
        step.first = k;
        step.index = last;
        step.steadyFrom = std::max(levelFrom, k - kNoiseWindow);
        const double before = levelOf(error, step.steadyFrom, k - 1);
        step.before = before;
        topOfStep(error, step, before, noise.spread / std::sqrt(2.0));
        const double size = step.top - before;
        const double beyondTrend = value(error, last) - value(error, k - 1) - noise.trend * (last - k + 1);
        if (std::fabs(size) < stepLevel ||
            std::fabs(beyondTrend) < std::max(guard, kAboveRecent * noise.largestThree)) {
            k = last + 1;
            continue;
        }
        int back = -1;
        for (int j = last + 1; j <= std::min(last + kGlitchSamples, n - 1) && back < 0; ++j)
            if (std::fabs(value(error, j) - before) < kGlitchNear * std::fabs(size) &&
                !sameWay(jumpAt(error, j), size) &&
                std::fabs(jumpAt(error, j)) >= kGlitchReturn * std::fabs(size))
                back = j;
        const int through = back >= 0 ? back : last;
        for (int j = k; j <= through; ++j)
            notNoise[static_cast<std::size_t>(j)] = 1;
        k = through + 1;
        if (back >= 0)
            continue;
        steps.push_back(step);
        levelFrom = last;
        backFrom = last;
        backChecked = last;
        cameBack = false;
    }
    return steps;
}

} // namespace StepFinder
