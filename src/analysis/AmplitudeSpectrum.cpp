/*
 * Turns evenly spaced samples into an amplitude spectrum, picks out its peaks and maps amplitudes
 * to plot heights. pooled() does the main work: it levels, windows, pads and transforms each
 * stretch, then averages the powers; of() is its case of a single stretch. peaks() reads the
 * resulting Spectrum from firstBin up and places tops between bins with refinedBin(). fitted()
 * makes the Scale that fraction() and amplitudeAt() must share for a height and its amplitude to
 * agree. No state is kept between calls.
 */
#include "analysis/AmplitudeSpectrum.h"

#include "platform/NumberFormat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>

namespace AmplitudeSpectrum {

void transform(std::vector<std::complex<double>>& x) {
    const std::size_t n = x.size();
    // Puts the samples in bit-reversed order, which the in-place butterflies need. j counts up
    // with its bits mirrored: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j
    // keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < n; start += len) {
            double wr = 1.0;
            double wi = 0.0;
            for (std::size_t k = 0; k < len / 2; ++k) {
                // Multiplied out by hand: std::complex's product checks for infinities at every butterfly.
                const std::complex<double> a = x[start + k];
                const std::complex<double> c = x[start + k + len / 2];
                const std::complex<double> b(c.real() * wr - c.imag() * wi, c.real() * wi + c.imag() * wr);
                x[start + k] = a + b;
                x[start + k + len / 2] = a - b;
                // wr is still needed for the new wi, so its successor waits in nextR.
                const double nextR = wr * step.real() - wi * step.imag();
                wi = wr * step.imag() + wi * step.real();
                wr = nextR;
            }
        }
    }
}

// Needs at least two samples, since sxx is zero for one; pooled() ensures this with
// kFewestSamples. Measuring x from the middle makes the dx sum to zero, so mean and slope can be
// found separately.
std::vector<double> detrended(std::span<const float> samples) {
    const auto n = static_cast<double>(samples.size());
    const double midX = (n - 1.0) / 2.0;
    double meanY = 0.0;
    for (float v : samples)
        meanY += v;
    meanY /= n;
    double sxy = 0.0;
    double sxx = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double dx = static_cast<double>(i) - midX;
        sxy += dx * (samples[i] - meanY);
        sxx += dx * dx;
    }
    const double slope = sxy / sxx;
    std::vector<double> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = samples[i] - meanY - slope * (static_cast<double>(i) - midX);
    return out;
}

// The root of an averaged power, so a pool gives the RMS of its stretches' amplitudes: 1 and 7
// give 5, not 4.
double Spectrum::amplitude(std::size_t k) const {
    return std::sqrt(power[k]);
}

namespace {

// The stretch less its level: its straight-line trend for a steady one.
std::vector<double> lessLevel(const Stretch& stretch) {
    if (stretch.window == Window::Steady)
        return detrended(stretch.samples);
    std::vector<double> out(stretch.samples.begin(), stretch.samples.end());
    for (double& v : out)
        v -= stretch.level;
    return out;
}

// u runs from 0 at the first sample to 1 at the last. Steady is 0 at both ends and 1 in the
// middle; Response stays 1 up to 0.75, is 0.5 at 0.875 and 0 at 1.
double weight(Window window, double u) {
    if (window == Window::Steady)
        return 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * u);
    return u <= 0.75 ? 1.0 : 0.5 + 0.5 * std::cos(std::numbers::pi * (u - 0.75) / 0.25);
}

// Takes a copy because nth_element reorders it. The list must not be empty; an even count gives
// the upper middle value, 200 for {100, 200}.
std::size_t medianOf(std::vector<std::size_t> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace

std::optional<Spectrum> of(std::span<const float> samples, double sampleHz) {
    const Stretch whole{samples, Window::Steady, 0.0};
    return pooled(std::span(&whole, 1), sampleHz);
}

std::optional<Spectrum> pooled(std::span<const Stretch> stretches, double sampleHz) {
    std::vector<const Stretch*> used;
    std::vector<std::size_t> lengths;
    for (const Stretch& stretch : stretches)
        if (stretch.samples.size() >= kFewestSamples) {
            used.push_back(&stretch);
            lengths.push_back(stretch.samples.size());
        }
    if (used.empty())
        return std::nullopt;
    // The longest stretch sets one size for all, so their bins line up and can be summed: 100
    // samples give 512 bins, 3000 give 4096 and 5000 give 8192.
    const std::size_t longest = std::ranges::max(lengths);
    // Short stretches, as a stepped trace's responses are, need no more than four times their samples.
    const std::size_t bins =
        std::bit_ceil(std::max(longest, std::min(4 * longest, static_cast<std::size_t>(kMinimumBins))));
    Spectrum out;
    out.binHz = sampleHz / static_cast<double>(bins);
    out.power.assign(bins / 2 + 1, 0.0);
    out.samples = medianOf(lengths);
    // Two cycles per typical stretch, rounded up to a whole bin: 4096 bins and 1000 samples give
    // 9. Bin 0 is never the first.
    out.firstBin = std::max<std::size_t>(1, (2 * bins + out.samples - 1) / out.samples);
    out.stretches = used.size();
    std::vector<std::complex<double>> spectrum;
    for (const Stretch* stretch : used) {
        const std::vector<double> level = lessLevel(*stretch);
        const double last = static_cast<double>(level.size() - 1);
        // Clears the previous stretch's transform too, so that the padding past this stretch is
        // zero.
        spectrum.assign(bins, {});
        double windowSum = 0.0;
        for (std::size_t i = 0; i < level.size(); ++i) {
            out.swing = std::max(out.swing, std::fabs(level[i]));
            const double w = weight(stretch->window, static_cast<double>(i) / last);
            spectrum[i] = level[i] * w;
            windowSum += w;
        }
        transform(spectrum);
        // A sine of amplitude a gives |X| = a * windowSum / 2 at its frequency.
        const double scale = 2.0 / windowSum;
        for (std::size_t k = 0; k <= bins / 2; ++k)
            out.power[k] += std::norm(spectrum[k]) * scale * scale;
    }
    // Each stretch counts equally, whatever its length.
    for (double& p : out.power)
        p /= static_cast<double>(used.size());
    return out;
}

double refinedBin(const std::vector<double>& power, std::size_t k, std::size_t lo, std::size_t hi) {
    double offset = 0.0;
    if (k > lo && k < hi && power[k - 1] > 0.0 && power[k + 1] > 0.0 && power[k] > 0.0) {
        const double below = std::log(power[k - 1]);
        const double at = std::log(power[k]);
        const double above = std::log(power[k + 1]);
        const double curvature = below - 2.0 * at + above;
        // Only a downward curve has a top, and this also avoids dividing by zero. Log powers 1, 3,
        // 2 give curvature -3 and an offset of 1/6 bin towards the larger neighbour.
        if (curvature < 0.0)
            offset = 0.5 * (below - above) / curvature;
    }
    return static_cast<double>(k) + offset;
}

std::vector<Peak> peaks(const Spectrum& spectrum, std::size_t count) {
    const std::vector<double>& p = spectrum.power;
    const std::size_t lo = spectrum.firstBin;
    const std::size_t hi = p.size() - 1;
    std::vector<std::size_t> tops;
    for (std::size_t k = lo; k <= hi; ++k) {
        // Strict on this side only, so a flat top counts once, at its lowest bin.
        const bool aboveBelow = k == lo || p[k] > p[k - 1];
        const bool aboveAbove = k == hi || p[k] >= p[k + 1];
        if (aboveBelow && aboveAbove && p[k] > 0.0)
            tops.push_back(k);
    }
    // Largest first, so the loop below can stop at the first top that is too small, and a kept
    // peak is never displaced by a later one.
    std::ranges::sort(tops, [&p](std::size_t a, std::size_t b) { return p[a] > p[b]; });
    // A Hann window's main lobe reaches two bins of the unpadded samples either side of its top.
    const double apart =
        std::max(kPeakSeparationHz, 4.0 * spectrum.binHz * static_cast<double>(p.size() - 1) * 2.0 /
                                        static_cast<double>(spectrum.samples));
    std::vector<Peak> out;
    for (std::size_t k : tops) {
        // A tenth of the amplitude is a hundredth of the power.
        if (out.size() == count || p[k] < p[tops.front()] / 100.0)
            break;
        const double hz = spectrum.hz(refinedBin(p, k, lo, hi));
        if (std::ranges::any_of(out, [&](const Peak& larger) { return std::fabs(larger.hz - hz) < apart; }))
            continue;
        // The frequency is refined between bins, but the amplitude is that of bin k itself.
        out.push_back({hz, spectrum.amplitude(k)});
    }
    return out;
}

} // namespace AmplitudeSpectrum

namespace SpectrumScale {

Scale fitted(const std::vector<const AmplitudeSpectrum::Spectrum*>& spectra, bool log) {
    double largest = 0.0;
    for (const AmplitudeSpectrum::Spectrum* s : spectra)
        for (std::size_t k = 1; k < s->power.size(); ++k)
            largest = std::max(largest, s->amplitude(k));
    Scale scale;
    scale.log = log;
    // With nothing above zero the top is 1, which keeps fraction() from dividing by zero. A
    // largest amplitude of 2 gives a top of 2.2 and, in log, a bottom of 0.0022.
    scale.top = largest > 0.0 ? largest * 1.1 : 1.0;
    scale.bottom = log ? scale.top * std::pow(10.0, -kLogDecades) : 0.0;
    return scale;
}

double fraction(double amplitude, const Scale& scale) {
    double f = 0.0;
    // Amplitudes at or below the bottom, zero included, never reach the logarithm. From 0.001 to
    // 1, an amplitude of 0.1 lies at 2/3.
    if (scale.log)
        f = amplitude <= scale.bottom ? 0.0 : std::log10(amplitude / scale.bottom) / kLogDecades;
    else
        f = amplitude / scale.top;
    return std::clamp(f, 0.0, 1.0);
}

// Undoes fraction() for amplitudes within the scale; those it clamped come back as the edge value.
double amplitudeAt(double fraction, const Scale& scale) {
    return scale.log ? scale.bottom * std::pow(10.0, fraction * kLogDecades) : fraction * scale.top;
}

QString amplitudeText(double amplitude) {
    // The 'g' format turns to an exponent from 100 up: 120 reads "1.2e+02".
    return QString::number(amplitude, 'g', 2);
}

QString hzText(double hz) {
    return NumberFormat::format(hz, QStringLiteral("0.00")) + QStringLiteral(" Hz");
}

QString peakText(const std::optional<AmplitudeSpectrum::Peak>& peak) {
    return QStringLiteral("Peak ") + (peak ? hzText(peak->hz) : QStringLiteral("none"));
}

} // namespace SpectrumScale
