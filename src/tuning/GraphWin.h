#pragma once

#include "link/MessageSink.h"
#include "platform/HideOnCloseWindow.h"
#include "platform/Platform.h"
#include "tuning/PlotFigure.h"
#include "tuning/PlotPicture.h"
#include "tuning/ReferenceTrace.h"
#include "tuning/TraceRecorder.h"
#include "tuning/TuningLayout.h"
#include "tuning/ZoomWindow.h"

#include <QImage>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class ClickLabel;
class ConfigGains;
class GainPanel;
class Lamp;
class Platform;
class PlotCanvas;
class PlotRenderer;
class QAction;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;

/// The tuning window: plots rate and error of one motor and steps the gains the driver uses live.
class GraphWin : public HideOnCloseWindow, public CommsLossListener, private TracePlot {
    Q_OBJECT
public:
    /// The gain panel reaches the main window only through the operations it is given.
    GraphWin(Platform& platform, ConfigGains& configGains, QWidget* parent = nullptr);
    ~GraphWin() override;

    /// The window that "Close" hands the focus back to.
    void setMainWindow(QWidget* window) { m_mainWindow = window; }
    GainPanel& gainPanel() { return *m_gainPanel; }
    /// The HSL lamp, repainted only when the validity changes.
    void ShowHslValid(bool valid);
    /// Shows or hides the second motor's button (hidden on the one-motor link).
    void ShowSecondMotorButton(bool shown);

    /// One received sample of a motor's axis rate and axis error.
    void PutSample(int motor, double rate, float error);
    /// The same with the motor's tuning-drive bit, which the step trigger watches.
    void PutSample(int motor, double rate, float error, bool tuningDrive);
    void PutXAxisMinMax(float min, float max);
    /// Sets a channel's symmetric value range; draws nothing.
    void PutYAxisMinMax(float min, float max, int channel);
    void InitGraphFull() override;
    void InitGraphPartial() override;
    /// Switches live use of the working gains off.
    void SetEnable(bool flag);
    /// Asks whether modified gains may go to the configuration; true when nothing was modified.
    bool GoForUpdate();
    /// True while the working gains differ from the configuration's.
    bool GetDataModified() const;
    void PutCommsJustWentBad() override;
    /// Loads a tuning file named at start-up; the window need not be shown.
    void LoadTuningFileOnInit(const QString& fileName);
    void ChooseAndLoadTuningFile();
    void ChooseAndSaveTuningFile();
    QString TuningFileName; ///< the tuning file last chosen or given at start-up

    const TraceRecorder& recorder() const { return m_recorder; }
    const std::optional<ReferenceTrace>& reference() const { return m_reference; }
    /// The figures of the last complete or loaded trace.
    const std::optional<ReferenceTrace>& lastTrace() const { return m_lastTrace; }
    const ZoomWindow& zoom() const { return m_zoom; }
    /// The picture "PNG", "Save Picture..." and "Copy Picture" give: the plot at its device pixels with
    /// its legend, gains, figures and time labels.
    QImage plotPicture() const;
    /// Where the plot itself lies in that picture, in device pixels.
    QRect plotPictureArea() const;
    /// The smallest frame, title bar included, in which every control is seen, its frames in two rows.
    QSize smallestFrame() const;

    QFrame* Graphfr = nullptr;
    PlotCanvas* Graphpb = nullptr;
    std::array<QLabel*, 9> Y1lb{};
    std::array<QLabel*, 9> Y2lb{};
    QGroupBox* Controlsfr = nullptr;
    QGroupBox* HSLfr = nullptr;
    Lamp* HSLValid = nullptr;
    QGroupBox* Motorfr = nullptr;
    QGroupBox* TracesLoadSavefr = nullptr;
    QPushButton* LoadTracecb = nullptr;
    QPushButton* SaveTracecb = nullptr;
    QPushButton* FullWidthcb = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuLoad = nullptr;
    QAction* mnuSaveTrace = nullptr;
    QAction* mnuClose = nullptr;
    QPushButton* StopTracecb = nullptr;
    QPushButton* DisplayClearcb = nullptr;
    QPushButton* NowTrigcb = nullptr;
    QPushButton* RepeatTrigcb = nullptr;
    QPushButton* AutoScalecb = nullptr;
    QPushButton* DefaultScalecb = nullptr;
    QPushButton* FitScalecb = nullptr;
    QPushButton* Trace5scb() const { return m_durationButtons[0]; }
    QPushButton* Trace10scb() const { return m_durationButtons[1]; }
    QPushButton* Trace30scb() const { return m_durationButtons[2]; }
    QPushButton* Trace60scb() const { return m_durationButtons[3]; }
    QLabel* AxisRatelb = nullptr;
    QLabel* AxisAnglelb = nullptr;
    QLabel* AxisRateUnitlb = nullptr;
    QLabel* AxisAngleUnitlb = nullptr;
    QGroupBox* StepTrigfr = nullptr;
    QPushButton* StepTrigcb = nullptr;
    ClickLabel* StepLeveltb = nullptr;
    QWidget* Figuresfr = nullptr; ///< the column beside the plot
    QLabel* StepFigureslb = nullptr;
    QGroupBox* Referencefr = nullptr;
    QPushButton* RefHoldcb = nullptr;
    QPushButton* RefLoadcb = nullptr;
    QPushButton* RefClearcb = nullptr;
    QGroupBox* Viewfr = nullptr;
    QPushButton* ZoomResetcb = nullptr;
    QPushButton* Markscb = nullptr;
    QPushButton* SavePlotcb = nullptr;
    QLabel* Cursorlb = nullptr;
    QLabel* RefLegendlb = nullptr;
    QAction* mnuSavePicture = nullptr;
    QAction* mnuCopyPicture = nullptr;

    void ResetTrigger();
    void Trace5scb_Click();
    void Trace10scb_Click();
    void Trace30scb_Click();
    void Trace60scb_Click();
    void NowTrigcb_Click();
    void RepeatTrigcb_Click();
    void StopTracecb_Click();
    void DisplayClearcb_Click();
    void AutoScalecb_Click();
    void DefaultScalecb_Click();
    void Form_KeyDown(int key);
    void FullWidthcb_Click();
    void Form_Resize();
    void mnuExit_Click();
    void mnuClose_Click();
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
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrawSegment(int x1, int x2, float y1, float y2, int channel) override;
    void erasePreviousTrace(int x1, int x2) override;
    void DrawCursor(int x) override;
    void AutoScale(bool enabled) override;
    void Redraw();
    /// The surface cleared with its grid, the reference beneath where the traces go, and its labels.
    void prepareWholeSurface();
    void DefaultScale();
    /// Widens the ranges "Auto" found over the span to hold the reference's samples there too.
    void scaleForReference(SampleSpan span);
    void buildSideColumn();
    /// The gains the driver used for the trace: the working ones in live use, else the configuration's.
    WorkingGains gainsInUse() const;
    void traceCompleted();
    void showFigures();
    void showReference();
    StepResponse::Search stepSearch(std::optional<int> stepAt) const;
    /// A stopped or finished trace may be zoomed and read under the cursor; a running one never.
    bool traceAtRest() const;
    void applyZoom();
    void showWholeTrace();
    bool plotMouseEvent(QEvent* event);
    void showCursorAt(float pxTwips);
    PlotPicture::Texts pictureTexts() const;
    QStringList figureLines() const;
    void buildControls();
    void buildTraceControls(QGridLayout* controls);
    void buildMenus();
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
    QMenuBar* m_menuBar = nullptr;
    FileDialogRequest m_tuningDialog; ///< one dialog set-up for loading and saving
    bool m_hslValidShown = false;     ///< the lamp starts red
    int m_designedMinimumHeight = 0;
    std::optional<QRect> m_beforeFullWidth; ///< where and how wide the window was before ">>" widened it
    TraceRecorder m_recorder{*this};
    PlotFigure m_figure;
    std::unique_ptr<PlotRenderer> m_renderer; ///< once the surface and its labels exist
    std::array<QPushButton*, 4> m_durationButtons{};
    bool m_singleShown = true; ///< so that the first showing paints both trigger buttons
    bool m_repeatShown = true;
    std::optional<ReferenceTrace> m_lastTrace; ///< what "Hold" holds
    std::optional<ReferenceTrace> m_reference;
    ZoomWindow m_zoom;
    bool m_marksShown = true;
    std::optional<float> m_dragFrom; ///< twips across the plot where the last drag event was
    FileDialogRequest m_pictureDialog;
    std::unique_ptr<GainPanel> m_gainPanel; ///< after the recorder, whose motor it selects
};
