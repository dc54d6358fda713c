#include "analysis/StepResponse.h"

#include "analysis/DominantFrequency.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace StepResponse {

namespace {

// A jump this many times the median jump of the trace stands out of the sensor's noise.
constexpr double kOutOfNoise = 8.0;
// The tuning drive's rise may show in the telemetry a little before the error moves.
constexpr int kNearSamples = 2;
// Right after a step the response only brings the error back: a further move away of this share of the
// jump is the rest of a step that the sampling has split.
constexpr double kSplitShare = 0.25;
// A later jump of this share of A, away from zero, is the next step and ends this step's response.
constexpr double kNextStepShare = 0.75;
constexpr double kSettledBand = 0.05;
// Half a second: a shorter settled part says little about a frequency.
constexpr std::size_t kFewestSettledSamples = 50;
constexpr double kSampleHz = 1000.0 / kSampleMs;

class Trace {
public:
    explicit Trace(std::span<const float> error) : m_e(error), m_n(static_cast<int>(error.size())) {}

    int size() const { return m_n; }
    double at(int k) const { return m_e[static_cast<std::size_t>(k)]; }
    double jump(int k) const { return at(k) - at(k - 1); }
    // A step drives the error away from zero; the recovery after one brings it back.
    bool awayFromZero(int k) const { return std::fabs(at(k)) > std::fabs(at(k - 1)); }
    bool isStep(int k, double limit) const { return std::fabs(jump(k)) > limit && awayFromZero(k); }

    double medianJump() const {
        if (m_n < 2)
            return 0.0;
        std::vector<double> jumps(static_cast<std::size_t>(m_n - 1));
        for (int k = 1; k < m_n; ++k)
            jumps[static_cast<std::size_t>(k - 1)] = std::fabs(jump(k));
        const auto middle = jumps.begin() + static_cast<std::ptrdiff_t>(jumps.size() / 2);
        std::nth_element(jumps.begin(), middle, jumps.end());
        return *middle;
    }

    std::optional<int> firstStep(double limit) const {
        for (int k = 1; k < m_n; ++k)
            if (isStep(k, limit))
                return k;
        return std::nullopt;
    }

    std::optional<int> largestJumpNear(int near, double limit) const {
        std::optional<int> best;
        for (int k = std::max(near, 1); k <= std::min(near + kNearSamples, m_n - 1); ++k)
            if (std::fabs(jump(k)) > limit && (!best || std::fabs(jump(k)) > std::fabs(jump(*best))))
                best = k;
        return best;
    }

    // A step that the sampling splits over neighbouring samples is one step: its jumps add up.
    Step wholeStep(int k) const {
        int last = k;
        while (last + 1 < m_n && std::fabs(jump(last + 1)) > kSplitShare * std::fabs(jump(k)) &&
               std::signbit(jump(last + 1)) == std::signbit(jump(k)))
            ++last;
        return {last, at(last) - at(k - 1)};
    }

    // The last sample of the step's response: the one before the next step, or the trace's last.
    int responseEnd(const Step& step, double limit) const {
        const double nextLimit = std::max(limit, kNextStepShare * std::fabs(step.amplitude));
        for (int k = step.index + 1; k < m_n; ++k)
            if (isStep(k, nextLimit))
                return k - 1;
        return m_n - 1;
    }

    std::span<const float> samples(int first, int last) const {
        return m_e.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
    }

private:
    std::span<const float> m_e;
    int m_n;
};

struct Response {
    const Trace& trace;
    Step step;
    int end;

    double y(int k) const { return 1.0 - trace.at(k) / step.amplitude; }

    // When y first reaches level from sample from on, between samples by linear interpolation; the
    // samples before the step are not the response, so reaching it at the step counts from there.
    std::optional<double> firstReaching(double level, int from) const {
        for (int k = from; k <= end; ++k) {
            if (y(k) < level)
                continue;
            if (k == step.index)
                return k;
            return (k - 1) + (level - y(k - 1)) / (y(k) - y(k - 1));
        }
        return std::nullopt;
    }

    std::optional<int> lastOutsideBand() const {
        for (int k = end; k >= step.index; --k)
            if (std::fabs(1.0 - y(k)) > kSettledBand)
                return k;
        return std::nullopt;
    }
};

void measureStep(const Trace& trace, const Step& step, double limit, Figures& figures) {
    const Response response{trace, step, trace.responseEnd(step, limit)};

    if (const auto rise10 = response.firstReaching(0.1, step.index)) {
        const int from = static_cast<int>(std::ceil(*rise10));
        if (const auto rise90 = response.firstReaching(0.9, from))
            figures.riseMs = (*rise90 - *rise10) * kSampleMs;
    }

    const std::optional<int> outside = response.lastOutsideBand();
    const bool settled = !outside || *outside < response.end;
    if (settled)
        figures.settlingMs = (outside ? *outside - step.index : 0) * kSampleMs;

    double highest = response.y(step.index);
    bool passedOne = false;
    bool backFromPeak = false;
    for (int k = step.index; k <= response.end; ++k) {
        highest = std::max(highest, response.y(k));
        passedOne = passedOne || response.y(k) > 1.0;
        backFromPeak = backFromPeak || (passedOne && response.y(k) <= 1.0);
    }
    // Once settled, or once the first overshoot has come back, the largest is known: the swings fade.
    if (settled || backFromPeak)
        figures.overshootPercent = std::max(0.0, highest - 1.0) * 100.0;

    if (settled) {
        const int first = outside ? *outside + 1 : step.index;
        if (static_cast<std::size_t>(response.end - first + 1) >= kFewestSettledSamples)
            figures.dominantHz = DominantFrequency::find(trace.samples(first, response.end), kSampleHz);
    }
}

} // namespace

Figures analyse(std::span<const float> error, const Search& search) {
    Figures figures;
    const Trace trace(error);
    if (trace.size() == 0)
        return figures;

    double sumSquares = 0.0;
    for (float v : error) {
        sumSquares += static_cast<double>(v) * v;
        figures.peakError = std::max(figures.peakError, std::fabs(static_cast<double>(v)));
    }
    figures.rmsError = std::sqrt(sumSquares / static_cast<double>(trace.size()));

    const double limit = std::max<double>(search.stepLevel, kOutOfNoise * trace.medianJump());
    std::optional<int> jumpAt;
    if (search.near && *search.near >= 0 && *search.near < trace.size())
        jumpAt = trace.largestJumpNear(*search.near, search.stepLevel);
    if (!jumpAt)
        jumpAt = trace.firstStep(limit);

    if (!jumpAt) {
        if (static_cast<std::size_t>(trace.size()) >= kFewestSettledSamples)
            figures.dominantHz = DominantFrequency::find(error, kSampleHz);
        return figures;
    }
    figures.step = trace.wholeStep(*jumpAt);
    measureStep(trace, *figures.step, limit, figures);
    return figures;
}

} // namespace StepResponse
