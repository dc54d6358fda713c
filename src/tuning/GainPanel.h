#pragma once

#include "platform/Timer.h"
#include "tuning/GainMemories.h"
#include "tuning/GainSteps.h"
#include "tuning/WorkingGains.h"

#include <array>

class ClickLabel;
class ConfigGains;
class Platform;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

/// The tuning window's "Gain" and "Memory" frames and its motor buttons: a working copy of one motor's
/// gains that the step buttons and entry boxes change, that the driver receives every 40 ms while live
/// use is on, and that goes to or comes from the main window's configuration on request.
class GainPanel {
public:
    /// Creates the two frames in the window and the motor buttons in their frame. The selected motor is
    /// the plot's, which records only that motor's samples.
    GainPanel(Platform& platform, ConfigGains& config, int& selectedMotor, QWidget* window,
              QGroupBox* motorFrame);

    /// Switches live use off; the flag is not looked at.
    void SetEnable(bool flag);
    /// Asks whether modified gains may go to the configuration; true when nothing was modified.
    bool GoForUpdate();
    bool GetDataModified() const { return GainsModified; }
    /// Warns once the link drops while modified gains were in use.
    void PutCommsJustWentBad();
    /// Back to a new panel: no motor chosen (the plot's first), no working gains shown, the memories
    /// empty, live use off and nothing modified.
    void forgetGains();
    /// A memory takes a gain set, as loading a tuning file does with its gains.
    void StoreMemoryValues(int k, const WorkingGains& gains);
    void UpdateGainIndicators();
    const WorkingGains& workingGains() const { return m_gains; }
    /// The gains the driver uses: the working ones in live use, else the configuration's.
    WorkingGains gainsInUse() const;
    bool panelEnabled() const { return PanelEnabled; }
    /// A step button: up (">", ">>") or down, the small (0) or large (1) step.
    QPushButton* stepButton(TunedGain gain, bool up, int size) const {
        return m_stepButtons[static_cast<std::size_t>(gain)][up ? 1 : 0][static_cast<std::size_t>(size)];
    }
    /// The line under the "Memory" frame that tells what the memory last used holds.
    void setMemoryLine(QLabel* line);

    QGroupBox* Gainfr = nullptr;
    QGroupBox* MemoryFr = nullptr;
    std::array<QPushButton*, 2> MotorSelcb{};
    std::array<ClickLabel*, 7> valueLabels{}; ///< Ptb, Itb, IAtb, Dtb, Gtb, V1tb, V2tb
    QCheckBox* LockVcb = nullptr;
    QCheckBox* Enablecb = nullptr;
    QPushButton* SaveGaincb = nullptr;
    QPushButton* Revertcb = nullptr;
    std::array<QPushButton*, GainMemories::kCount> MemStorecb{};
    std::array<QPushButton*, GainMemories::kCount> MemReccb{};
    std::array<QLabel*, GainMemories::kCount> MemIDlb{};
    QLabel* MemoryLinelb = nullptr;
    /// Beside the "Gain" caption: a typed value that the driver does not get while live use is off.
    QLabel* NotLivelb = nullptr;

    void MotorSelcb_Click(int k);
    void Enablecb_Click();
    void LockVcb_Click();
    void SaveGaincb_Click();
    void Revertcb_Click();
    void MemStorecb_Click(int k);
    void MemReccb_Click(int k);

private:
    void buildGainFrame(QWidget* window);
    void buildMemoryFrame(QWidget* window);
    void buildMotorButtons(QGroupBox* motorFrame);
    void connectEvents();
    void stepClicked(TunedGain gain, bool up, int size);
    void valueClicked(TunedGain gain);
    void ShowGains();
    void LoadGainsFromConfig();
    void WriteGainsToConfig();
    void EnsureLiveGains();
    void GainMsgTmr_Timer();
    void showLive(bool on);
    void showMemories();

    Platform& m_platform;
    ConfigGains& m_config;
    int& SelectedMotor;
    WorkingGains m_gains;
    GainMemories m_memories;
    bool PanelEnabled = false;
    bool GainsModified = false;
    float VLockOffset = 0.0f;
    int m_lastMemory = 0; ///< the memory last stored, recalled or loaded, which the line shows
    Timer GainMsgTmr{40};
    /// Step buttons per gain: [down, up][small, large].
    std::array<std::array<std::array<QPushButton*, 2>, 2>, 7> m_stepButtons{};
};
