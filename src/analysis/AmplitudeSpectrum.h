#pragma once

#include <QString>
#include <complex>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

/// The amplitude spectrum of evenly spaced samples, or of several stretches of them pooled: each stretch
/// less its level, through its window, zero-padded to one power of two, the squared amplitudes averaged
/// over the stretches. The oscillation figure names the largest peak of a pool; the tuning window draws
/// one whole.
namespace AmplitudeSpectrum {

/// The stretches are zero-padded to this many samples, or to four times the longest where that is fewer
/// (a stepped trace's short responses), and never to fewer than the longest has.
inline constexpr int kMinimumBins = 4096;
/// Fewer samples give no spectrum.
inline constexpr std::size_t kFewestSamples = 16;

/// How a stretch is weighed before its transform.
enum class Window {
    /// A Hann window over the samples less their straight-line trend: for an error that holds what it
    /// does through the stretch, so that neither its ends nor a drift pass for an oscillation.
    Steady,
    /// Full weight from the first sample, less the level the response returns to, falling to nothing over
    /// its last quarter: for a response that starts at a step and dies away, its largest swings first.
    Response,
};

struct Stretch {
    std::span<const float> samples;
    Window window = Window::Steady;
    double level = 0; ///< the level a Response returns to
};

struct Spectrum {
    double binHz = 0;          ///< between neighbouring bins; bin k lies at k * binHz
    std::vector<double> power; ///< the squared amplitude of bins 0 to half the sample rate, averaged
    /// The slowest bin beyond two cycles over a typical stretch: below it lies the window's own main lobe
    /// around the removed level.
    std::size_t firstBin = 0;
    double swing = 0;        ///< the largest magnitude of a stretch less its level
    std::size_t samples = 0; ///< of a typical stretch
    std::size_t stretches = 0;

    double amplitude(std::size_t k) const;
    double hz(double bin) const { return bin * binHz; }
};

/// In-place radix-2 transform; the size is a power of two.
void transform(std::vector<std::complex<double>>& x);
/// The samples less their least-squares line, so that a drift does not pass for a slow oscillation.
std::vector<double> detrended(std::span<const float> samples);

/// The spectrum of the samples through a Steady window, none for fewer than kFewestSamples.
std::optional<Spectrum> of(std::span<const float> samples, double sampleHz);
/// The stretches' spectra averaged; a stretch of fewer than kFewestSamples is left out, none for none.
std::optional<Spectrum> pooled(std::span<const Stretch> stretches, double sampleHz);

/// A peak's bin refined between bins: a Hann window's main lobe is close to a Gaussian, so a parabola
/// through the log powers of bin k and its neighbours finds its top. Neighbours outside lo..hi are not
/// used.
double refinedBin(const std::vector<double>& power, std::size_t k, std::size_t lo, std::size_t hi);

struct Peak {
    double hz = 0;
    double amplitude = 0;
};

/// Peaks marked on a spectrum stand at least this far apart, and at least two main lobes of the window.
inline constexpr double kPeakSeparationHz = 1.0;

/// The largest local maxima from firstBin to half the sample rate, largest first, at most count of them;
/// none smaller than a tenth of the largest, none near a larger one.
std::vector<Peak> peaks(const Spectrum& spectrum, std::size_t count);

} // namespace AmplitudeSpectrum

/// How the tuning window lays a spectrum over its plot: amplitudes from the bottom edge up, linear from 0
/// or logarithmic over three decades below the largest.
namespace SpectrumScale {

inline constexpr double kLogDecades = 3.0;

struct Scale {
    double top = 1.0;    ///< the amplitude at the top edge
    double bottom = 0.0; ///< at the bottom edge
    bool log = false;
};

/// A scale a little above the largest amplitude of the spectra beyond their zero bin.
Scale fitted(const std::vector<const AmplitudeSpectrum::Spectrum*>& spectra, bool log);
/// Where an amplitude lies: 0 at the bottom edge, 1 at the top, held within them.
double fraction(double amplitude, const Scale& scale);
/// The amplitude at a fraction of the height.
double amplitudeAt(double fraction, const Scale& scale);
/// The label of an amplitude axis line, two significant digits: "0.12", "3.4", "0".
QString amplitudeText(double amplitude);
/// "Peak 2.90 Hz", or "Peak none".
QString peakText(const std::optional<AmplitudeSpectrum::Peak>& peak);
/// "2.90 Hz", the label of a marked peak.
QString hzText(double hz);

} // namespace SpectrumScale
