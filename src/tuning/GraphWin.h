#pragma once

#include "link/MessageSink.h"
#include "platform/HideOnCloseWindow.h"
#include "platform/Platform.h"
#include "tuning/PlotFigure.h"
#include "tuning/TraceRecorder.h"

#include <array>
#include <memory>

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
    QPushButton* Trace5scb() const { return m_durationButtons[0]; }
    QPushButton* Trace10scb() const { return m_durationButtons[1]; }
    QPushButton* Trace30scb() const { return m_durationButtons[2]; }
    QPushButton* Trace60scb() const { return m_durationButtons[3]; }
    QLabel* AxisRatelb = nullptr;
    QLabel* AxisAnglelb = nullptr;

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
    void DefaultScale();
    void buildControls();
    void buildTraceControls(QGridLayout* controls);
    void buildMenus();
    void connectEvents();
    void selectDuration(std::size_t chosen, std::int16_t samples, float divisions);
    void ShowTrigger();
    void SetStopped(bool stop);
    void ReadTuningFile();
    void WriteTuningFile();

    Platform& m_platform;
    ConfigGains& m_configGains;
    QWidget* m_mainWindow = nullptr;
    QMenuBar* m_menuBar = nullptr;
    FileDialogRequest m_tuningDialog; ///< one dialog set-up for loading and saving
    bool m_hslValidShown = false;     ///< the lamp starts red
    TraceRecorder m_recorder{*this};
    PlotFigure m_figure;
    std::unique_ptr<PlotRenderer> m_renderer; ///< once the surface and its labels exist
    std::array<QPushButton*, 4> m_durationButtons{};
    bool m_singleShown = true; ///< so that the first showing paints both trigger buttons
    bool m_repeatShown = true;
    std::unique_ptr<GainPanel> m_gainPanel; ///< after the recorder, whose motor it selects
};
