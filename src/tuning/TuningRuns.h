#pragma once

#include "platform/Platform.h"
#include "plot/PlotOverlays.h"
#include "tuning/RunHistory.h"
#include "tuning/SpectrumView.h"
#include "tuning/TraceStore.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class PlotCanvas;
class PlotRenderer;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

/// The tuning session's runs beside the live plot: the "Runs" frame with its table of every completed
/// trace and loaded file, up to four of them laid beneath the live traces, any one made the reference,
/// a run saved as a tuning file, the table written as comma-separated text, and the plot turned into the
/// axis error's amplitude spectrum.
class TuningRuns : public QObject {
    Q_OBJECT
public:
    /// What the runs need of the tuning window.
    struct Host {
        std::function<void(const ReferenceTrace&)> setReference;
        std::function<void()> redraw;                 ///< the plot drawn again, as it shows now
        std::function<StepResponse::Search()> search; ///< how the shown trace is read for its steps
    };

    TuningRuns(Platform& platform, QWidget* window, PlotCanvas& canvas, PlotRenderer& renderer,
               QWidget* axisParent, std::array<QLabel*, 9> rateLabels, std::array<QLabel*, 9> errorLabels,
               Host host);
    ~TuningRuns() override;

    void traceStarted();
    /// A completed trace with the gains the driver used for it.
    void traceCompleted(const ReferenceTrace& trace, int motor);
    /// A tuning file loaded for viewing, or as the reference.
    void fileLoaded(const QString& path, const ReferenceTrace& trace, bool asReference);
    /// The last complete or loaded trace, just held, is the reference now; or none is.
    void referenceHeld();
    void referenceCleared();
    /// No runs, ticks or reference, as a new window has them; the spectrum view stays as it is.
    void forgetRuns();

    const RunHistory& history() const { return m_history; }
    const PlotOverlays& overlays() const { return m_overlays; }
    bool spectrumShown() const;
    /// The texts along the spectrum's edges as last drawn.
    const PictureAxes& spectrumAxes() const { return m_spectrum.pictureAxes(); }
    /// The spectrum of the shown trace's error and the overlays' in place of the time plot.
    void drawSpectrum(std::span<const float> shownError);
    /// Where the spectrum is shown, draws it of the span of the store's error; false where the time
    /// plot is shown.
    bool drawSpectrumOf(const TraceStore& store, SampleSpan span);
    /// The frame's height in pixels, placed along the window's bottom.
    int height() const;
    void place(int top, int width);

    QGroupBox* RunTablefr = nullptr;
    QTableWidget* RunTable = nullptr;
    QPushButton* RunRefcb = nullptr;
    QPushButton* RunSavecb = nullptr;
    QPushButton* RunCsvcb = nullptr;
    QPushButton* SpectrumViewcb = nullptr;
    QPushButton* SpectrumLogcb = nullptr;
    QLabel* SpectrumPeaklb = nullptr;
    QLabel* OverlayLegendlb = nullptr;

    void RunRefcb_Click();
    void RunSavecb_Click();
    void RunCsvcb_Click();
    void SpectrumViewcb_Click();
    void SpectrumLogcb_Click();

private:
    /// Every row filled again, as the history, the ticks and the reference say.
    void showRows();
    /// The newest run above the others, and the row that made room for it gone.
    void showNewestRow();
    void fillRow(int row, const Run& run);
    void fitColumns();
    void rowTicked(QTableWidgetItem* item);
    /// The ticked runs still held, with their colours, to the plot and its legend.
    void showOverlays();
    void placeLegend();
    std::optional<int> selectedId() const;

    Platform& m_platform;
    FileDialogRequest m_runDialog;
    FileDialogRequest m_csvDialog;
    PlotCanvas& m_canvas;
    PlotRenderer& m_renderer;
    Host m_host;
    RunHistory m_history;
    PlotOverlays m_overlays;
    SpectrumView m_spectrum;
    std::vector<std::pair<int, std::size_t>> m_ticked; ///< run id, colour
    std::optional<int> m_referenceId;
    std::optional<int> m_lastTraceId; ///< the row of the trace "Hold" holds
    QDateTime m_traceStarted;
    bool m_showingRows = false; ///< the table is being filled: its changes are no ticks
    bool m_spectrumShown = false;
    bool m_columnsFitted = false; ///< to the rows as they are
    bool m_log = false;
};
