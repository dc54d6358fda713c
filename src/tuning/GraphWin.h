#pragma once

#include "link/MessageSink.h"
#include "platform/HideOnCloseWindow.h"
#include "tuning/PlotMapping.h"
#include "tuning/PlotScale.h"
#include "tuning/TraceRecorder.h"

#include <array>

class ConfigGains;
class Lamp;
class PlotCanvas;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

/// The tuning window: plots rate and error of one motor and steps the gains the driver uses live.
class GraphWin : public HideOnCloseWindow, public CommsLossListener, private TracePlot {
    Q_OBJECT
public:
    explicit GraphWin(QWidget* parent = nullptr);
    ~GraphWin() override;

    /// The main-window operations the gain panel uses.
    void setConfigGains(ConfigGains& gains) { m_configGains = &gains; }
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
    /// True while the working gains differ from the configuration's.
    bool GetDataModified() const { return GainsModified; }
    bool GainsModified = false; ///< the working gains differ from the configuration's
    void PutCommsJustWentBad() override;
    void LoadTuningFileOnInit(const QString& fileName);

    const TraceRecorder& recorder() const { return m_recorder; }

    QFrame* Graphfr = nullptr;
    PlotCanvas* Graphpb = nullptr;
    std::array<QLabel*, 9> Y1lb{};
    std::array<QLabel*, 9> Y2lb{};
    QGroupBox* Controlsfr = nullptr;
    QGroupBox* HSLfr = nullptr;
    Lamp* HSLValid = nullptr;
    QGroupBox* Motorfr = nullptr;
    std::array<QPushButton*, 2> MotorSelcb{};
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

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrawSegment(int x1, int x2, float y1, float y2, int channel, bool erase) override;
    void DrawCursor(int x) override;
    void AutoScale(bool enabled) override;
    void Redraw();
    void DefaultScale();
    void LabelYAxes();
    void layOutPlot();
    void buildTraceControls(class QVBoxLayout* controls);
    void connectEvents();
    void selectDuration(std::size_t chosen, std::int16_t samples, float divisions);
    void ShowTrigger();
    void SetStopped(bool stop);
    void prepareSurface(bool clearAndGrid);

    ConfigGains* m_configGains = nullptr;
    bool m_hslValidShown = false; ///< the lamp starts red
    TraceRecorder m_recorder{*this};
    PlotMapping m_mapping;
    std::array<ChannelRange, 2> m_range{};
    std::array<float, 2> ScaleMax{};
    float HorizontalDivisions = 10;
    float VerticalDivisions = 10;
    float PlotLeft = 0;
    std::array<QPushButton*, 4> m_durationButtons{};
    bool m_singleShown = true; ///< so that the first showing paints both trigger buttons
    bool m_repeatShown = true;
};
