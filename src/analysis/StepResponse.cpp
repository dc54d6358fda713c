#include "analysis/StepResponse.h"

#include "analysis/DominantFrequency.h"
#include "analysis/ErrorSpectrum.h"
#include "analysis/StepFinder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace StepResponse {

namespace {

constexpr double kBandShare = 0.05;
// The band holds the settled part's noise: this many of its standard deviations either side.
constexpr double kNoiseBand = 3.0;
// ... and of the mean of five, whose samples a long settled stretch has many of.
constexpr double kSmoothedNoiseBand = 4.0;
// A settled response stays in its band for a quarter of its settling time, and at least this long:
// a lightly damped one that only passes through the band at the trace's end has not settled.
constexpr double kHoldShare = 0.25;
constexpr double kShortestHoldMs = 100.0;
// The first peak of a response comes within this many times the time to its 90 % crossing.
constexpr double kPeakWithin = 4.0;
// Fewer samples before a step than this are no steady level.
constexpr int kFewestBefore = 3;
// Half a second: a shorter stretch after a response says little about a frequency.
constexpr double kShortestOscillationMs = 500.0;
constexpr double kMadToSigma = 1.4826;
// How far the ringing timed from its crossings may lie from the responses' spectral top, which a damped
// sine's spectrum holds a few percent off its swings.
constexpr double kCrossingsBesideSpectrum = 0.10;
constexpr std::size_t kFewestResponsesForTheSpectrum = 3;

double median(std::vector<double> v) {
    const auto middle = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), middle, v.end());
    if (v.size() % 2 == 1)
        return *middle;
    return (*std::max_element(v.begin(), middle) + *middle) / 2.0;
}

class Response {
public:
    Response(std::span<const float> e, const StepFinder::Found& found, int end, double sampleMs)
        : m_e(e), m_index(found.index), m_end(end), m_sampleMs(sampleMs) {
        m.step = {found.index, found.top - found.before};
        m.before = found.before;
        m.at = found.at;
        m.end = end;
    }

    StepMeasure measure(bool steadyBefore) {
        m.measured = steadyBefore;
        measureRise();
        measureSettling();
        measureOvershoot();
        return m;
    }

    /// Where the settled error starts, whose spectrum may show an oscillation that outlasts the step.
    std::optional<int> settledFrom() const {
        if (m.settled)
            return static_cast<int>(std::ceil(*m.settled));
        return std::nullopt;
    }

    /// The times between the error's crossings of its level after the step, each half a period of the
    /// ringing, for as long as its swings stand clear of the noise: a crossing counts once the error is
    /// beyond the level by more than the noise on the other side.
    void ringingHalfPeriods(std::vector<double>& out) const {
        if (!m.rise90)
            return;
        const double clear = std::max(kNoiseBand * m_noise, 0.02 * size());
        // From the 90 % crossing, on the step's side of the level: the first crossing is y passing 1.
        const int from = static_cast<int>(std::ceil(*m.rise90));
        int side = m.step.amplitude > 0 ? 1 : -1;
        std::vector<double> crossings;
        for (int k = from + 1; k < m_end; ++k) {
            // The middle of three neighbours: a single noise sample makes no swing.
            const double a = e(k - 1) - m.before;
            const double b = e(k) - m.before;
            const double c = e(k + 1) - m.before;
            const double off = std::max(std::min(a, b), std::min(std::max(a, b), c));
            if (std::fabs(off) <= clear)
                continue;
            const int now = off > 0 ? 1 : -1;
            if (side != 0 && now != side) {
                // The crossing nearest before k: where the error last changed sides of its level.
                int j = k - 1;
                while (j > from && (e(j) - m.before) * now > 0.0)
                    --j;
                const double before = e(j) - m.before;
                const double after = e(j + 1) - m.before;
                const double crossing = before == after ? j : j + before / (before - after);
                // A swing faster than the three-sample filter follows finds its crossing behind the last.
                if (!crossings.empty() && crossing <= crossings.back() + 1.0)
                    break;
                // Long after the ringing has died, noise that happens to swing is no half period.
                if (crossings.size() >= 2 &&
                    crossing - crossings.back() > 3.0 * (crossings[1] - crossings[0]))
                    break;
                crossings.push_back(crossing);
            }
            side = now;
        }
        // A whole period from every other crossing, so that an offset that makes the halves unequal
        // cancels; half of it is what is kept.
        for (std::size_t i = 2; i < crossings.size(); ++i)
            out.push_back((crossings[i] - crossings[i - 2]) / 2.0);
        if (crossings.size() == 2)
            out.push_back(crossings[1] - crossings[0]);
    }

private:
    double e(int k) const { return m_e[static_cast<std::size_t>(k)]; }
    double y(int k) const { return 1.0 - (e(k) - m.before) / m.step.amplitude; }
    double size() const { return std::fabs(m.step.amplitude); }

    // Where y first reaches level from position from on. Before the first sample at the jumped-to level
    // the response leaves the step with no slope, as its top was found.
    std::optional<double> firstReaching(double level, double from) const {
        const double y0 = y(m_index);
        if (from <= m_index && y0 >= level) {
            const double span = m_index - m.at;
            return y0 > 0.0 && span > 0.0 ? m.at + span * std::sqrt(level / y0) : m_index;
        }
        for (int k = std::max(m_index + 1, static_cast<int>(std::ceil(from))); k <= m_end; ++k)
            if (smoothY(k) >= level)
                return (k - 1) + (level - smoothY(k - 1)) / (smoothY(k) - smoothY(k - 1));
        return std::nullopt;
    }

    void measureRise() {
        m.rise10 = firstReaching(0.1, m.at);
        if (m.rise10)
            m.rise90 = firstReaching(0.9, *m.rise10);
        // A slow rise is read again through the mean of neighbouring samples, so that noise does not
        // reach a level early; a fast one keeps its samples.
        if (m.rise10 && m.rise90) {
            m_smoothing = std::clamp(static_cast<int>((*m.rise90 - *m.rise10) / 8.0), 0, 5);
            if (m_smoothing > 0) {
                m.rise10 = firstReaching(0.1, m.at);
                m.rise90 = m.rise10 ? firstReaching(0.9, *m.rise10) : std::nullopt;
            }
        }
        if (m.rise10 && m.rise90)
            m.riseMs = (*m.rise90 - *m.rise10) * m_sampleMs;
    }

    // y at k through the mean of the samples within m_smoothing of it, the response's own only.
    double smoothY(int k) const {
        if (m_smoothing == 0)
            return y(k);
        const int half = std::min({m_smoothing, k - m_index, m_end - k});
        double sum = 0.0;
        for (int j = k - half; j <= k + half; ++j)
            sum += y(j);
        return sum / (2 * half + 1);
    }

    // The robust spread of single samples from their second differences, which a slow swing hardly moves.
    double sampleNoise(int first, int last) const {
        std::vector<double> bends;
        for (int k = first + 1; k < last; ++k)
            bends.push_back(e(k + 1) - 2.0 * e(k) + e(k - 1));
        if (bends.size() < 3)
            return 0.0;
        const double centre = median(bends);
        for (double& b : bends)
            b = std::fabs(b - centre);
        return kMadToSigma * median(bends) / std::sqrt(6.0);
    }

    // The error off its level as the band is judged on: a single sample that stands off both its
    // neighbours further than noise puts it is taken as their middle, and where noise shows, the mean
    // of five neighbours is taken, so that a noise sample does not unsettle a settled response.
    double settlingOff(int k) const {
        const auto cleaned = [this](int j) {
            if (j <= m_index || j >= m_end)
                return e(j) - m.before;
            const double a = e(j - 1) - m.before;
            const double b = e(j) - m.before;
            const double c = e(j + 1) - m.before;
            if (std::fabs(b - (a + c) / 2.0) <= std::max(4.0 * m_noise, 0.25 * kBandShare * size()))
                return b;
            return std::max(std::min(a, b), std::min(std::max(a, b), c));
        };
        // Five samples about k, shifted to lie within the response at its ends.
        const int width = std::min(2 * m_smoothBand + 1, m_end - m_index + 1);
        const int first = std::clamp(k - m_smoothBand, m_index, m_end - width + 1);
        double sum = 0.0;
        for (int j = first; j < first + width; ++j)
            sum += cleaned(j);
        return std::fabs(sum / width);
    }

    // The swing left in the settled part beyond what its noise accounts for: a sustained ringing.
    double ringingFrom(int first) const {
        if (m_end - first < 8)
            return 0.0;
        double sum = 0.0;
        double sumSquares = 0.0;
        int count = 0;
        for (int k = first + 2; k <= m_end - 2; ++k, ++count) {
            double mean = 0.0;
            for (int j = k - 2; j <= k + 2; ++j)
                mean += e(j) - m.before;
            mean /= 5.0;
            sum += mean;
            sumSquares += mean * mean;
        }
        const double variance = sumSquares / count - (sum / count) * (sum / count);
        // The mean of five keeps a fifth of the noise's variance; what is left swings a sine's root two.
        return std::sqrt(2.0 * std::max(0.0, variance - m_noise * m_noise / 5.0));
    }

    void measureSettling() {
        const int half = std::max(m_index, (m_index + m_end) / 2);
        m_noise = sampleNoise(half, m_end);
        // Noise worth a tenth of the band is read through the mean of five samples.
        m_smoothBand = kNoiseBand * m_noise >= 0.1 * kBandShare * size() ? 2 : 0;
        m.bandDeg =
            std::max(kBandShare * size(), kSmoothedNoiseBand * m_noise / std::sqrt(2.0 * m_smoothBand + 1.0));
        int outside = -1;
        for (int k = m_end; k >= m_index && outside < 0; --k)
            if (settlingOff(k) > m.bandDeg)
                outside = k;
        double settled = m.at;
        if (outside >= 0) {
            settled = outside;
            if (outside < m_end) {
                const double a = settlingOff(outside);
                const double b = settlingOff(outside + 1);
                settled += a > b ? std::clamp((a - m.bandDeg) / (a - b), 0.0, 1.0) : 1.0;
            }
        }
        const double settlingMs = (settled - m.at) * m_sampleMs;
        const double holdMs = (m_end - settled) * m_sampleMs;
        const bool held = outside < m_end && holdMs >= std::max(kShortestHoldMs, kHoldShare * settlingMs);
        if (held && ringingFrom(static_cast<int>(std::ceil(settled))) <= kBandShare * size()) {
            m.settled = settled;
            m.settlingMs = settlingMs;
        }
    }

    // The top of a parabola fitted by least squares to y over the samples around k.
    double fittedTop(int k, int half, double& where) const {
        const int first = std::max(k - half, m_index);
        const int last = std::min(k + half, m_end);
        where = k;
        if (last - first < 2)
            return y(k);
        double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, sy = 0, sty = 0, st2y = 0;
        for (int j = first; j <= last; ++j) {
            const double t = j - k;
            const double v = y(j);
            s0 += 1;
            s1 += t;
            s2 += t * t;
            s3 += t * t * t;
            s4 += t * t * t * t;
            sy += v;
            sty += t * v;
            st2y += t * t * v;
        }
        // The normal equations of c + b t + a t^2, solved by Cramer's rule.
        const auto det3 = [](double a1, double b1, double c1, double a2, double b2, double c2, double a3,
                             double b3, double c3) {
            return a1 * (b2 * c3 - b3 * c2) - b1 * (a2 * c3 - a3 * c2) + c1 * (a2 * b3 - a3 * b2);
        };
        const double d = det3(s0, s1, s2, s1, s2, s3, s2, s3, s4);
        if (d == 0.0)
            return y(k);
        const double c = det3(sy, s1, s2, sty, s2, s3, st2y, s3, s4) / d;
        const double b = det3(s0, sy, s2, s1, sty, s3, s2, st2y, s4) / d;
        const double a = det3(s0, s1, sy, s1, s2, sty, s2, s3, st2y) / d;
        if (a >= 0.0)
            return y(k);
        const double vertex = -b / (2.0 * a);
        if (vertex < first - k || vertex > last - k)
            return y(k);
        where = k + vertex;
        return c + vertex * (b + a * vertex);
    }

    void measureOvershoot() {
        if (!m.rise90)
            return;
        const double toNinety = *m.rise90 - m.at;
        const int first = static_cast<int>(std::ceil(*m.rise90));
        const int last = std::min(m_end, static_cast<int>(std::floor(m.at + kPeakWithin * toNinety)) + 1);
        int highest = -1;
        double highestY = 0.0;
        for (int k = std::max(first, m_index); k <= last; ++k) {
            const double smooth = (y(std::max(k - 1, m_index)) + y(k) + y(std::min(k + 1, m_end))) / 3.0;
            if (highest < 0 || smooth > highestY) {
                highest = k;
                highestY = smooth;
            }
        }
        if (highest < 0)
            return;
        // Wide enough to smooth the noise, narrow against the peak: half the time to the 90 % crossing.
        const int half = std::clamp(static_cast<int>(std::lround(toNinety / 2.0)), 1, 4);
        double where = highest;
        const double top = fittedTop(highest, half, where);
        // Turned back: after the peak the response came down from it by more than its noise.
        const double margin = std::max(0.02, kNoiseBand * m_noise / size());
        bool turnedBack = false;
        for (int k = highest + 1; k <= m_end && !turnedBack; ++k)
            turnedBack = y(k) < top - margin;
        if (turnedBack) {
            m.peak = where;
            m.peakY = top;
        }
        if (turnedBack || m.settled)
            m.overshootPercent = std::max(0.0, top - 1.0) * 100.0;
    }

    std::span<const float> m_e;
    int m_index;
    int m_end;
    double m_sampleMs;
    int m_smoothing = 0;  ///< samples either side that the rise is read through
    int m_smoothBand = 0; ///< samples either side that the band is judged through
    double m_noise = 0.0; ///< degrees: the spread of single samples in the settled part
    StepMeasure m;
};

// Samples first to last held one level: none strays from their median further than noise and 5 % of
// the step that follows allow.
bool steady(std::span<const float> e, int first, int last, double before, double stepSize) {
    if (last - first + 1 < kFewestBefore)
        return false;
    const double band =
        std::max(kBandShare * stepSize, 4.0 * StepFinder::jumpSpread(e, first, last) / std::sqrt(2.0));
    for (int k = first; k <= last; ++k) {
        const double a = std::fabs(e[static_cast<std::size_t>(std::max(k - 1, first))] - before);
        const double b = std::fabs(e[static_cast<std::size_t>(k)] - before);
        const double c = std::fabs(e[static_cast<std::size_t>(std::min(k + 1, last))] - before);
        if (std::max(std::min(a, b), std::min(std::max(a, b), c)) > band)
            return false;
    }
    return true;
}

std::optional<Spread> spreadOf(std::vector<double> values) {
    if (values.empty())
        return std::nullopt;
    Spread s;
    s.count = static_cast<int>(values.size());
    s.lowest = *std::ranges::min_element(values);
    s.highest = *std::ranges::max_element(values);
    s.median = median(std::move(values));
    return s;
}

Group groupOf(const std::vector<StepMeasure>& steps, int sign) {
    Group g;
    std::vector<double> rise, overshoot, settling, band;
    for (const StepMeasure& s : steps) {
        if (!s.measured || (sign > 0 && s.step.amplitude < 0) || (sign < 0 && s.step.amplitude > 0))
            continue;
        ++g.steps;
        if (s.riseMs)
            rise.push_back(*s.riseMs);
        if (s.overshootPercent)
            overshoot.push_back(*s.overshootPercent);
        if (s.settlingMs) {
            settling.push_back(*s.settlingMs);
            band.push_back(s.bandDeg);
        }
    }
    g.rise = spreadOf(rise);
    g.overshoot = spreadOf(overshoot);
    // Settled at all only where most of the steps settled.
    if (2 * settling.size() >= static_cast<std::size_t>(g.steps))
        g.settling = spreadOf(settling);
    if (g.settling)
        g.bandDeg = median(band);
    return g;
}

// Two groups differ where the medians of a figure lie further apart than either group spreads, and
// further than the sampling could move them.
bool differ(const std::optional<Spread>& a, const std::optional<Spread>& b, double least) {
    if (!a || !b)
        return false;
    const double spread = std::max({a->highest - a->lowest, b->highest - b->lowest, least});
    return std::fabs(a->median - b->median) > spread;
}

// The measured step whose figures lie nearest to the medians: the one the marks on the plot show.
int describedStep(const std::vector<StepMeasure>& steps, const Group& all) {
    int best = -1;
    double bestDistance = 0.0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const StepMeasure& s = steps[i];
        if (!s.measured)
            continue;
        double distance = 0.0;
        if (all.overshoot)
            distance += s.overshootPercent ? std::fabs(*s.overshootPercent - all.overshoot->median) : 1e6;
        if (all.rise)
            distance +=
                s.riseMs ? std::fabs(*s.riseMs - all.rise->median) / std::max(all.rise->median, 1.0) : 1e6;
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best >= 0 || steps.empty() ? best : 0;
}

} // namespace

Figures analyse(std::span<const float> error, const Search& search) {
    Figures figures;
    figures.sampleMs = search.sampleMs > 0.0 ? search.sampleMs : kSampleMs;
    const int n = static_cast<int>(error.size());
    if (n == 0)
        return figures;

    double sumSquares = 0.0;
    for (float v : error) {
        sumSquares += static_cast<double>(v) * v;
        figures.peakError = std::max(figures.peakError, std::fabs(static_cast<double>(v)));
    }
    figures.rmsError = std::sqrt(sumSquares / static_cast<double>(n));

    const double sampleHz = 1000.0 / figures.sampleMs;
    const auto fewestOscillation = static_cast<int>(std::ceil(kShortestOscillationMs / figures.sampleMs));
    DominantFrequency::Pool pool(sampleHz);
    std::vector<double> halfPeriods;
    const std::vector<StepFinder::Found> found = StepFinder::find(error, search.stepLevel);
    if (found.empty()) {
        if (n >= fewestOscillation)
            figures.dominantHz = DominantFrequency::find(error, sampleHz);
        return figures;
    }

    for (std::size_t i = 0; i < found.size(); ++i) {
        const StepFinder::Found& f = found[i];
        const int end = i + 1 < found.size() ? found[i + 1].first - 1 : n - 1;
        const bool previousSettled = i == 0 || !figures.steps.back().measured || figures.steps.back().settled;
        const bool steadyBefore = previousSettled && steady(error, f.steadyFrom, f.first - 1, f.before,
                                                            std::fabs(f.top - f.before));
        Response response(error, f, end, figures.sampleMs);
        figures.steps.push_back(response.measure(steadyBefore));
        response.ringingHalfPeriods(halfPeriods);
        if (const std::optional<int> from = response.settledFrom();
            from && end - *from + 1 >= fewestOscillation)
            pool.add(
                error.subspan(static_cast<std::size_t>(*from), static_cast<std::size_t>(end - *from + 1)));
    }
    // The ringing after the steps, timed from crossing to crossing; where nothing rang, an oscillation
    // that the settled error holds.
    if (!halfPeriods.empty())
        figures.dominantHz = 1000.0 / (2.0 * median(halfPeriods) * figures.sampleMs);
    else
        figures.dominantHz = pool.find();
    // Crossings missed where the ringing swings faster than the filter they are found through time a
    // period of a few swings, too slow: the responses' spectrum then names the ringing, where it pools
    // enough of them to stand out of their noise.
    if (!halfPeriods.empty() && found.size() >= kFewestResponsesForTheSpectrum) {
        const std::optional<AmplitudeSpectrum::Spectrum> responses =
            ErrorSpectrum::ofResponses(error, found, sampleHz);
        const std::vector<AmplitudeSpectrum::Peak> tops =
            responses ? AmplitudeSpectrum::peaks(*responses, 1) : std::vector<AmplitudeSpectrum::Peak>{};
        const std::optional<double> top = tops.empty() ? std::nullopt : std::optional(tops.front().hz);
        if (top && *figures.dominantHz < (1.0 - kCrossingsBesideSpectrum) * *top)
            figures.dominantHz = top;
    }

    figures.all = groupOf(figures.steps, 0);
    const Group up = groupOf(figures.steps, 1);
    const Group down = groupOf(figures.steps, -1);
    if (up.steps > 0 && down.steps > 0 &&
        (differ(up.rise, down.rise, figures.sampleMs) || differ(up.overshoot, down.overshoot, 2.0) ||
         differ(up.settling, down.settling, 2.0 * figures.sampleMs))) {
        figures.up = up;
        figures.down = down;
    }
    figures.described = describedStep(figures.steps, figures.all);
    if (figures.described >= 0)
        figures.step = figures.steps[static_cast<std::size_t>(figures.described)].step;
    if (figures.all.rise)
        figures.riseMs = figures.all.rise->median;
    if (figures.all.overshoot)
        figures.overshootPercent = figures.all.overshoot->median;
    if (figures.all.settling)
        figures.settlingMs = figures.all.settling->median;
    return figures;
}

} // namespace StepResponse
