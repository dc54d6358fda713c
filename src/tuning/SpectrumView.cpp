/*
 * Draws the error spectra of several curves on one canvas and labels both axes. draw() computes
 * the spectra, fits one amplitude scale to all of them, then paints background, grid, border,
 * curves and peak marks in that order, each over the last. The first curve is the shown trace: it
 * sets the frequency axis, is drawn on top and alone gets marks. labelAxes() follows with the same
 * scale and top frequency, so the labels match the grid.
 */
#include "tuning/SpectrumView.h"

#include "analysis/ErrorSpectrum.h"
#include "platform/Controls.h"
#include "platform/Twips.h"
#include "plot/PlotCanvas.h"
#include "plot/PlotRenderer.h"

#include <QLabel>

namespace {

constexpr int kBands = 10;

} // namespace

SpectrumView::SpectrumView(PlotCanvas& canvas, QWidget* axisParent, std::array<QLabel*, 9> rateLabels,
                           std::array<QLabel*, 9> errorLabels)
    : m_canvas(canvas), m_axisParent(axisParent), m_rateLabels(rateLabels), m_errorLabels(errorLabels) {}

std::optional<AmplitudeSpectrum::Peak> SpectrumView::draw(const std::vector<Curve>& curves, bool log) {
    // Keeps one entry per curve, empty where no spectrum came out, so that an index finds both the
    // spectrum and its curve's colour.
    std::vector<std::optional<AmplitudeSpectrum::Spectrum>> spectra;
    for (const Curve& curve : curves)
        spectra.push_back(ErrorSpectrum::of(curve.error, curve.search));
    // Pointers into spectra, which must not grow from here on.
    std::vector<const AmplitudeSpectrum::Spectrum*> present;
    for (const auto& spectrum : spectra)
        if (spectrum)
            present.push_back(&*spectrum);
    const SpectrumScale::Scale scale = SpectrumScale::fitted(present, log);
    const double shownMs = curves.empty() || curves.front().search.sampleMs <= 0.0
                               ? StepResponse::kSampleMs
                               : curves.front().search.sampleMs;
    // Half the sampling rate, the highest frequency the samples can show: 10 ms apart gives 50 Hz.
    const double topHz = 500.0 / shownMs;
    const double w = m_canvas.plotWidth();
    const double h = m_canvas.plotHeight();
    // Frequency runs linearly to the right; y counts down from the top, so the fraction is taken
    // off the height.
    const auto at = [&](double hz, double amplitude) {
        return QPointF(w * hz / topHz, h - h * SpectrumScale::fraction(amplitude, scale));
    };

    m_canvas.clear(PlotRenderer::colour(PlotInk::Background));
    const QColor grid = PlotRenderer::colour(PlotInk::Grid);
    for (int i = 1; i < kBands; ++i) {
        m_canvas.line(QPointF(0, h * i / kBands), QPointF(w, h * i / kBands), grid, 1);
        m_canvas.line(QPointF(w * i / kBands, 0), QPointF(w * i / kBands, h), grid, 1);
    }
    const QColor centre = PlotRenderer::colour(PlotInk::Centre);
    const QPointF corners[] = {{2, 2}, {2, h - 2}, {w - 2, h - 2}, {w - 2, 2}, {2, 2}};
    for (int i = 0; i < 4; ++i)
        m_canvas.line(corners[i], corners[i + 1], centre, 4);

    std::optional<AmplitudeSpectrum::Peak> highest;
    // The shown trace last, over the overlays.
    for (std::size_t c = curves.size(); c-- > 0;) {
        if (!spectra[c])
            continue;
        const AmplitudeSpectrum::Spectrum& s = *spectra[c];
        m_points.resize(s.power.size());
        for (std::size_t k = 0; k < s.power.size(); ++k)
            m_points[k] = at(s.hz(static_cast<double>(k)), s.amplitude(k));
        m_canvas.polyline(m_points, curves[c].colour, 1);
        // Reached only when the first curve has a spectrum; otherwise no peak is marked and the
        // result is empty.
        if (c != 0)
            continue;
        const std::vector<AmplitudeSpectrum::Peak> peaks = AmplitudeSpectrum::peaks(s, kMarkedPeaks);
        if (!peaks.empty())
            highest = peaks.front();
        const QColor marker = PlotRenderer::colour(PlotInk::Marker);
        for (const AmplitudeSpectrum::Peak& peak : peaks) {
            const QPointF top = at(peak.hz, peak.amplitude);
            // The mark hangs 60 above the peak but starts no higher than 300, leaving room for its
            // 150: a peak at 2000 is marked from 1940 to 1790, one at 100 from 300 to 150.
            const qreal above = std::max<qreal>(top.y() - 60, 300);
            m_canvas.line(QPointF(top.x(), above), QPointF(top.x(), above - 150), marker, 1);
            m_canvas.text(QPointF(top.x() + 45, above - 30), SpectrumScale::hzText(peak.hz), marker);
        }
    }
    labelAxes(scale, topHz);
    return highest;
}

void SpectrumView::labelAxes(const SpectrumScale::Scale& scale, double topHz) {
    for (std::size_t k = 0; k < m_errorLabels.size(); ++k) {
        // Label 0 is the topmost: k = 0 gives 0.9 and k = 8 gives 0.1, the heights of the nine
        // inner grid lines. The nine labels depend on kBands being 10.
        const double fraction = static_cast<double>(kBands - 1 - static_cast<int>(k)) / kBands;
        m_errorLabels[k]->setText(SpectrumScale::amplitudeText(SpectrumScale::amplitudeAt(fraction, scale)));
        m_rateLabels[k]->clear();
        // The picture's axes take the same texts as the widgets, so the two cannot differ.
        m_pictureAxes.values[k] = {QString(), m_errorLabels[k]->text()};
    }
    m_pictureAxes.ticks.clear();
    // Makes the labels on the first call only, one for each of the 11 lines with both edges; later
    // calls reuse them.
    while (m_hzLabels.size() <= static_cast<std::size_t>(kBands)) {
        auto* label =
            named(new QLabel(m_axisParent), indexedName("SpectrumHzlb", static_cast<int>(m_hzLabels.size())));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_hzLabels.push_back(label);
    }
    // These are the canvas's coordinates in its own parent, so the axis labels' parent must share
    // them.
    const int top = m_canvas.y() + m_canvas.height() + 1;
    // Every line labelled where the labels fit beside one another, else every second or fifth.
    const int widest = m_hzLabels.front()->fontMetrics().horizontalAdvance(QStringLiteral("00 Hz")) + 8;
    const int band = std::max(1, m_canvas.width() / kBands);
    // 1, 2 and 5 all divide 10, so both ends keep their labels. A label width of 50 on a canvas
    // 400 wide has bands of 40 and labels every second line.
    const int every = widest <= band ? 1 : widest <= 2 * band ? 2 : 5;
    for (int i = 0; i <= kBands; ++i) {
        QLabel* label = m_hzLabels[static_cast<std::size_t>(i)];
        if (i % every != 0) {
            label->hide();
            continue;
        }
        const double hz = topHz * i / kBands;
        label->setText(QString::number(hz, 'g', 3) + QStringLiteral(" Hz"));
        // Picture ticks are in the plot's twips, whereas the widgets below are placed in pixels.
        m_pictureAxes.ticks.push_back({m_canvas.plotWidth() * static_cast<float>(i) / kBands, label->text()});
        // Sized to the new text first, because the centring below uses the label's width.
        label->adjustSize();
        label->move(m_canvas.x() + m_canvas.width() * i / kBands - label->width() / 2, top);
        // Needed for new labels and for those hidden by an earlier layout or by hideAxis().
        label->show();
        label->raise();
    }
}

// The labels are kept, and the next draw() shows the ones it needs again.
void SpectrumView::hideAxis() {
    for (QLabel* label : m_hzLabels)
        label->hide();
}
