#pragma once

#include "analysis/StepResponse.h"
#include "platform/Platform.h"
#include "plot/PlotFigure.h"
#include "plot/PlotPicture.h"
#include "plot/ZoomWindow.h"
#include "tuning/ReferenceTrace.h"
#include "tuning/WorkingGains.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <optional>

class ClickLabel;
class PlotCanvas;
class PlotRenderer;
class QEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TraceRecorder;
class TuningRuns;

/// What the tuning window's insight asks of the window: the working gains, the tuning file dialog, a
/// redraw of the plot and the name of the driver it plots.
class TuningInsightHost {
public:
    virtual ~TuningInsightHost() = default;
    /// The gain panel's working gains: those of a trace just recorded, and those the picture shows.
    virtual WorkingGains workingGains() const = 0;
    /// The dialog that chooses a tuning file, proposing the file last chosen.
    virtual FileDialogRequest tuningFileDialog() const = 0;
    /// Draws the whole plot again.
    virtual void Redraw() = 0;
    /// The picture's texts with its legend naming the driver the window plots.
    virtual PlotPicture::Texts namedPicture(PlotPicture::Texts texts) const = 0;
    /// The gains the driver used for the trace just recorded: the working ones in live use, else the
    /// configuration's.
    virtual WorkingGains gainsInUse() const = 0;
};

/// The tuning window's insight into its traces, beside the described plot: the step trigger, the step
/// figures of the last trace beside a reference's, the reference drawn beneath the traces, zoom and the
/// sample under the mouse on a trace at rest, and the picture of the plot. It makes the column beside the
/// plot and the two lines above it, and handles their controls and the mouse over the plot.
class TuningInsight : public QObject {
    Q_OBJECT
public:
    /// The column and the lines go into the frame; the picture takes the window's font.
    TuningInsight(Platform& platform, TuningInsightHost& host, TraceRecorder& recorder, PlotFigure& figure,
                  PlotRenderer& renderer, PlotCanvas& canvas, QWidget& window, QWidget* frame);
    ~TuningInsight() override;

    const std::optional<ReferenceTrace>& reference() const { return m_reference; }
    /// The figures of the last complete or loaded trace.
    const std::optional<ReferenceTrace>& lastTrace() const { return m_lastTrace; }
    const ZoomWindow& zoom() const { return m_zoom; }
    /// The picture "PNG", "Save Picture..." and "Copy Picture" give: the plot at its device pixels with
    /// its legend, gains, figures and time labels.
    QImage plotPicture() const;
    /// Where the plot itself lies in that picture, in device pixels.
    QRect plotPictureArea() const;

    /// The marks of where the figures come from, over a redrawn plot of the figures' trace.
    void drawMarks();
    /// Widens the ranges "Auto" found over the span to hold the reference's samples there too.
    void scaleForReference(SampleSpan span);
    /// A trace has started: the cursor's line is emptied and the runs note its time.
    void traceStarted();
    /// A trace has been recorded to its end: its figures are shown.
    void traceCompleted();
    /// A tuning file's trace, samples 0 to last of the store, has been loaded: its figures are shown, and
    /// it is a row of the runs.
    void traceLoaded(int last, const WorkingGains& gains, const QString& fileName);
    /// A row of the runs made the reference.
    void setReference(const ReferenceTrace& reference);
    /// The session's runs, told of every trace and reference; they outlive the insight's use of them.
    void setRuns(TuningRuns& runs) { m_runs = &runs; }
    /// The trace now runs from sample 0 to last, shown whole.
    void setWhole(float last);
    /// Shows the whole trace where part of it was shown; true when it did.
    bool unzoom();
    /// The line of the sample under the mouse is emptied, as when a trace starts.
    void clearCursor();
    /// No figures, reference, runs, zoom or cursor, as a new window has them; the plot is left to be
    /// drawn again.
    void forgetTraces();
    /// The column beside the plot where the layout puts it, level with the plot; the lines above the plot.
    void place(const QRect& side);

    QWidget* Figuresfr = nullptr; ///< the column beside the plot
    QLabel* StepFigureslb = nullptr;
    QGroupBox* StepTrigfr = nullptr;
    QPushButton* StepTrigcb = nullptr;
    ClickLabel* StepLeveltb = nullptr;
    QGroupBox* Referencefr = nullptr;
    QPushButton* RefHoldcb = nullptr;
    QPushButton* RefLoadcb = nullptr;
    QPushButton* RefClearcb = nullptr;
    QGroupBox* Viewfr = nullptr;
    QPushButton* ZoomResetcb = nullptr;
    QPushButton* Markscb = nullptr;
    QPushButton* FitScalecb = nullptr; ///< beside "Whole", so that the row under the plot keeps its width
    QPushButton* SavePlotcb = nullptr;
    QPushButton* RunsShowcb = nullptr; ///< shows the runs' table under the frames
    QLabel* Cursorlb = nullptr;
    QLabel* RefLegendlb = nullptr;

    void StepTrigcb_Click();
    void StepLeveltb_Click();
    void RefHoldcb_Click();
    void RefLoadcb_Click();
    void RefClearcb_Click();
    void ZoomResetcb_Click();
    void Markscb_Click();
    void FitScalecb_Click();
    void SavePlotcb_Click();
    void mnuCopyPicture_Click();

protected:
    /// Zooms and reads the plot under the mouse; a wheel's or a double-click's event is used up.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool plotMouseEvent(QEvent* event);
    void buildSideColumn(QWidget* frame);
    void showFigures();
    void showReference();
    StepResponse::Search stepSearch(std::optional<int> stepAt) const;
    /// A stopped or finished trace may be zoomed and read under the mouse; a running one never.
    bool traceAtRest() const;
    void applyZoom();
    void showWholeTrace();
    void showCursorAt(float pxTwips);
    /// The cursor readout and the reference's legend on the line above the plot, side by side.
    void layOutAbovePlot();
    PlotPicture::Texts pictureTexts() const;
    QStringList figureLines() const;

    Platform& m_platform;
    TuningInsightHost& m_host;
    TraceRecorder& m_recorder;
    PlotFigure& m_figure;
    PlotRenderer& m_renderer;
    PlotCanvas& m_canvas;
    QWidget& m_window;
    std::optional<ReferenceTrace> m_lastTrace; ///< what "Hold" holds
    std::optional<ReferenceTrace> m_reference;
    ZoomWindow m_zoom;
    std::optional<float> m_dragFrom; ///< twips across the plot where the last drag event was
    FileDialogRequest m_pictureDialog;
    TuningRuns* m_runs = nullptr;
    QWidget* m_frame;         ///< where the time labels go
    bool m_marksShown = true; ///< before the column that shows it is built
};
