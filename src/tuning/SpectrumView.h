#pragma once

#include "analysis/AmplitudeSpectrum.h"
#include "analysis/StepResponse.h"
#include "plot/PlotPictureImage.h"

#include <QColor>
#include <QPointF>
#include <array>
#include <optional>
#include <span>
#include <vector>

class PlotCanvas;
class QLabel;
class QWidget;

/// Draws the amplitude spectrum of axis errors over the tuning plot's surface: a grid of ten bands each
/// way, every curve in its colour from 0 Hz to half the first curve's sample rate, the largest peaks of the
/// first curve marked with their frequency; the value labels beside the surface give the amplitude, labels
/// under it the frequency in Hz.
class SpectrumView {
public:
    static constexpr std::size_t kMarkedPeaks = 3;

    struct Curve {
        std::span<const float> error;
        QColor colour;
        StepResponse::Search search; ///< its steps and its interval
    };

    SpectrumView(PlotCanvas& canvas, QWidget* axisParent, std::array<QLabel*, 9> rateLabels,
                 std::array<QLabel*, 9> errorLabels);

    /// Draws the spectra; the highest peak of the first curve, if it has one.
    std::optional<AmplitudeSpectrum::Peak> draw(const std::vector<Curve>& curves, bool log);
    /// Hides the frequency labels, for the time plot.
    void hideAxis();
    const std::vector<QLabel*>& frequencyLabels() const { return m_hzLabels; }
    /// The amplitudes and frequencies labelled beside and under the spectrum last drawn, for its picture.
    const PictureAxes& pictureAxes() const { return m_pictureAxes; }

private:
    void labelAxes(const SpectrumScale::Scale& scale, double topHz);

    PlotCanvas& m_canvas;
    QWidget* m_axisParent;
    std::array<QLabel*, 9> m_rateLabels;
    std::array<QLabel*, 9> m_errorLabels;
    std::vector<QLabel*> m_hzLabels;
    std::vector<QPointF> m_points;
    PictureAxes m_pictureAxes;
};
