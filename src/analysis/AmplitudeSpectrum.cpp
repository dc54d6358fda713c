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
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> a = x[start + k];
                const std::complex<double> b = x[start + k + len / 2] * w;
                x[start + k] = a + b;
                x[start + k + len / 2] = a - b;
                w *= step;
            }
        }
    }
}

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

double Spectrum::amplitude(std::size_t k) const {
    return std::sqrt(power[k]) * amplitudeScale;
}

std::optional<Spectrum> of(std::span<const float> samples, double sampleHz) {
    if (samples.size() < kFewestSamples)
        return std::nullopt;
    const std::vector<double> level = detrended(samples);
    Spectrum out;
    out.swing = std::fabs(std::ranges::max(level, {}, [](double v) { return std::fabs(v); }));

    const std::size_t m = samples.size();
    const std::size_t bins = std::bit_ceil(std::max(m, static_cast<std::size_t>(kMinimumBins)));
    std::vector<std::complex<double>> spectrum(bins);
    double windowSum = 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                                 static_cast<double>(m - 1));
        spectrum[i] = level[i] * hann;
        windowSum += hann;
    }
    transform(spectrum);
    out.power.resize(bins / 2 + 1);
    for (std::size_t k = 0; k <= bins / 2; ++k)
        out.power[k] = std::norm(spectrum[k]);
    out.binHz = sampleHz / static_cast<double>(bins);
    // A sine of amplitude a gives |X| = a * windowSum / 2 at its frequency.
    out.amplitudeScale = 2.0 / windowSum;
    out.firstBin = std::max<std::size_t>(1, (2 * bins + m - 1) / m);
    out.samples = m;
    return out;
}

double refinedBin(const std::vector<double>& power, std::size_t k, std::size_t lo, std::size_t hi) {
    double offset = 0.0;
    if (k > lo && k < hi && power[k - 1] > 0.0 && power[k + 1] > 0.0 && power[k] > 0.0) {
        const double below = std::log(power[k - 1]);
        const double at = std::log(power[k]);
        const double above = std::log(power[k + 1]);
        const double curvature = below - 2.0 * at + above;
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
        const bool aboveBelow = k == lo || p[k] > p[k - 1];
        const bool aboveAbove = k == hi || p[k] >= p[k + 1];
        if (aboveBelow && aboveAbove && p[k] > 0.0)
            tops.push_back(k);
    }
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
    scale.top = largest > 0.0 ? largest * 1.1 : 1.0;
    scale.bottom = log ? scale.top * std::pow(10.0, -kLogDecades) : 0.0;
    return scale;
}

double fraction(double amplitude, const Scale& scale) {
    double f = 0.0;
    if (scale.log)
        f = amplitude <= scale.bottom ? 0.0 : std::log10(amplitude / scale.bottom) / kLogDecades;
    else
        f = amplitude / scale.top;
    return std::clamp(f, 0.0, 1.0);
}

double amplitudeAt(double fraction, const Scale& scale) {
    return scale.log ? scale.bottom * std::pow(10.0, fraction * kLogDecades) : fraction * scale.top;
}

QString amplitudeText(double amplitude) {
    return QString::number(amplitude, 'g', 2);
}

QString hzText(double hz) {
    return NumberFormat::format(hz, QStringLiteral("0.00")) + QStringLiteral(" Hz");
}

QString peakText(const std::optional<AmplitudeSpectrum::Peak>& peak) {
    return QStringLiteral("Peak ") + (peak ? hzText(peak->hz) : QStringLiteral("none"));
}

} // namespace SpectrumScale
