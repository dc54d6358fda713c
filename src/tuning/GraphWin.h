#pragma once

#include "link/MessageSink.h"
#include "platform/HideOnCloseWindow.h"
#include "platform/Platform.h"
#include "plot/PlotFigure.h"
#include "plot/PlotRenderer.h"
#include "plot/ZoomWindow.h"
#include "tuning/ConfigGains.h"
#include "tuning/GainPanel.h"
#include "tuning/GraphWinControls.h"
#include "tuning/ReferenceTrace.h"
#include "tuning/TraceRecorder.h"
#include "tuning/TuningInsight.h"
#include "tuning/TuningLayout.h"
#include "tuning/TuningSubjectView.h"

#include <QImage>
#include <memory>
#include <optional>

class ConfigGains;
class Platform;
class GainKeys;
class RunsBand;
class TuningRuns;
class TuningSubjectView;

/// The tuning window: plots rate and error of one motor and steps the gains the driver uses live.
class GraphWin : public HideOnCloseWindow,
                 public GraphWinControls,
                 public CommsLossListener,
                 private TracePlot,
                 private TuningInsightHost {
    Q_OBJECT
public:
    /// The gain panel reaches the main window only through the operations it is given.
    GraphWin(Platform& platform, ConfigGains& configGains, QWidget* parent = nullptr);
    ~GraphWin() override;

    /// The window that "Close" hands the focus back to.
    void setMainWindow(QWidget* window) { m_mainWindow = window; }
    GainPanel& gainPanel() { return *m_gainPanel; }
    TuningRuns& runs() { return *m_runs; }
    const GainKeys& gainKeys() const { return *m_keys; }
    /// The HSL lamp, repainted only when the validity changes.
    void ShowHslValid(bool valid);
    /// The axis the main window's indicator shows (3: a direct link), named in the caption and legend.
    void ShowConnectedAxis(int axis) { m_subject->setAxis(axis); }
    /// Shows or hides the second motor's button (hidden on the one-motor link).
    void ShowSecondMotorButton(bool shown);

    /// One received sample of a motor's axis rate and axis error.
    void PutSample(int motor, double rate, float error) { PutSample(motor, rate, error, false); }
    /// The same with the motor's tuning-drive bit, which the step trigger watches.
    void PutSample(int motor, double rate, float error, bool tuningDrive);
    void PutXAxisMinMax(float min, float max);
    /// Sets a channel's symmetric value range; draws nothing.
    void PutYAxisMinMax(float min, float max, int channel);
    void InitGraphFull() override;
    void InitGraphPartial() override;
    /// Switches live use of the working gains off.
    void SetEnable(bool flag) { m_gainPanel->SetEnable(flag); }
    /// Asks whether modified gains may go to the configuration; true when nothing was modified.
    bool GoForUpdate() { return m_gainPanel->GoForUpdate(); }
    /// True while the working gains differ from the configuration's.
    bool GetDataModified() const { return m_gainPanel->GetDataModified(); }
    void PutCommsJustWentBad() override { m_gainPanel->PutCommsJustWentBad(); }
    /// Loads a tuning file named at start-up; the window need not be shown.
    void LoadTuningFileOnInit(const QString& fileName) {
        TuningFileName = fileName;
        ReadTuningFile();
    }
    void ChooseAndLoadTuningFile();
    void ChooseAndSaveTuningFile();
    QString TuningFileName; ///< the tuning file last chosen or given at start-up

    const TraceRecorder& recorder() const { return m_recorder; }
    /// Forgets the traces with their figures, the reference and the runs, the trigger's state and the gain
    /// panel's working gains and memories, as a new window has them, and draws the empty plot at the
    /// default scale; the display's other settings stay.
    void forgetTracesAndGains();
    /// The step trigger, figures, reference, zoom, cursor and picture, beside the plot.
    TuningInsight& insight() { return *m_insight; }
    const std::optional<ReferenceTrace>& reference() const { return m_insight->reference(); }
    /// The figures of the last complete or loaded trace.
    const std::optional<ReferenceTrace>& lastTrace() const { return m_insight->lastTrace(); }
    const ZoomWindow& zoom() const { return m_insight->zoom(); }
    QImage plotPicture() const { return m_insight->plotPicture(); }
    QRect plotPictureArea() const { return m_insight->plotPictureArea(); }
    /// The smallest frame, title bar included, in which every control is seen, its frames in two rows.
    QSize smallestFrame() const;
    /// The least height of the frame, title bar included, at which every control is seen at this width.
    int smallestHeightAt(int frameWidth) const;
    /// Before a resize: the next layout sets the least height anew for the new width, instead of a
    /// narrower layout's holding a wider window higher than it needs.
    void releaseMinimumHeight() { setMinimumHeight(m_designedMinimumHeight); }

    void ResetTrigger() {
        m_recorder.trigger.ResetTrigger();
        ShowTrigger();
    }
    void Trace5scb_Click() { selectDuration(0, 400, 4); }
    void Trace10scb_Click() { selectDuration(1, 1000, 10); }
    void Trace30scb_Click() { selectDuration(2, 3000, 30); }
    void Trace60scb_Click() { selectDuration(3, 6000, 60); }
    void NowTrigcb_Click() {
        m_recorder.trigger.NowTrig();
        ShowTrigger();
    }
    void RepeatTrigcb_Click() {
        m_recorder.trigger.RepeatTrig();
        ShowTrigger();
    }
    void StopTracecb_Click() { SetStopped(!m_recorder.trigger.DisplayStopped); }
    void DisplayClearcb_Click();
    void AutoScalecb_Click();
    void DefaultScalecb_Click() { DefaultScale(); }
    void Form_KeyDown(int key);
    void FullWidthcb_Click();
    void Form_Resize();
    void mnuExit_Click() { m_configGains.RemoteQueryUnload(); }
    void mnuClose_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrawSegment(int x1, int x2, float y1, float y2, int channel) override {
        m_renderer->DrawSegment(x1, x2, y1, y2, channel);
    }
    void erasePreviousTrace(int x1, int x2) override;
    void DrawCursor(int x) override;
    void AutoScale(bool enabled) override;
    void Redraw() override;
    WorkingGains workingGains() const override { return m_gainPanel->workingGains(); }
    FileDialogRequest tuningFileDialog() const override;
    PlotPicture::Texts namedPicture(PlotPicture::Texts texts) const override {
        return m_subject->named(std::move(texts));
    }
    WorkingGains gainsInUse() const override { return m_gainPanel->gainsInUse(); }
    void RunsShowcb_Click();
    /// The surface cleared with its grid, the reference beneath where the traces go, and its labels.
    void prepareWholeSurface();
    void DefaultScale();
    void connectEvents();
    void selectDuration(std::size_t chosen, std::int16_t samples, float divisions);
    void ShowTrigger();
    void SetStopped(bool stop);
    TuningLayout::Sizes layoutSizes(int outerWidth, int outerHeight) const;
    void ReadTuningFile();
    void WriteTuningFile();

    Platform& m_platform;
    ConfigGains& m_configGains;
    QWidget* m_mainWindow = nullptr;
    FileDialogRequest m_tuningDialog; ///< one dialog set-up for loading and saving
    bool m_hslValidShown = false;     ///< the lamp starts red
    int m_designedMinimumHeight = 0;
    std::optional<QRect> m_beforeFullWidth; ///< where and how wide the window was before ">>" widened it
    TraceRecorder m_recorder{*this};
    PlotFigure m_figure;
    std::unique_ptr<PlotRenderer> m_renderer; ///< once the surface and its labels exist
    std::unique_ptr<TuningInsight> m_insight; ///< the column beside the plot, made after the controls
    bool m_singleShown = true;                ///< so that the first showing paints both trigger buttons
    bool m_repeatShown = true;
    std::unique_ptr<GainPanel> m_gainPanel; ///< after the recorder, whose motor it selects
    std::unique_ptr<TuningSubjectView> m_subject;
    std::unique_ptr<TuningRuns> m_runs;
    std::unique_ptr<GainKeys> m_keys;
    std::unique_ptr<RunsBand> m_band;
};
