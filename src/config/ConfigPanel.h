#pragma once

#include "platform/Platform.h"
#include "tuning/GainSet.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct MainState;
class ClickLabel;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

/// The main window's part for configuration display and entry, backup files and the configuration
/// buttons: the "Configuration" frame, both motor configuration frames and the "DbgID" frame.
class ConfigPanel {
public:
    /// What the panel needs from the main window.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void SetDataModified(bool flag) = 0;
        virtual void RefreshConfigDisplay() = 0;
        virtual void ReadConfigcb_Click() = 0;
        virtual void WriteConfigcb_Click() = 0;
    };

    ConfigPanel(MainState& state, Platform& platform, Host& host, QWidget* parent);

    /// The record, image and backup-dialog settings as the main window loads them.
    void setStartupValues();

    /// Image to record; then refreshes the display and clears DataModified.
    void UnpackMemoryImage();
    /// Record to image, with the Reverse check boxes; touches neither the display nor DataModified.
    void PackMemoryImage();

    /// Stores a gain and refreshes the display; P also marks the configuration modified.
    void putGain(GainField which, float value, int motor);

    /// Rewrites every configuration value label and the debug identifier from the record.
    void RefreshConfigDisplay();
    /// Shows the configured debug identifier in its label.
    void ShowDebugID();
    /// The Write button's colour and the status text for the modified mark.
    void ShowDataModified(bool modified);
    /// The transaction status beside the configuration buttons.
    void ShowStatus(const QString& text);
    /// Shows or hides the second motor's configuration frame.
    void ShowSecondMotor(bool shown);
    /// Shows or hides the "DbgID" frame, which goes with the debug window.
    void ShowDebugIDFrame(bool shown);

    /// The frames this panel owns, for the main window's layout.
    QGroupBox* configFrame() const { return ConfigFr; }
    QGroupBox* motorConfigFrame(int motor) const { return MotorConfigfr[static_cast<std::size_t>(motor)]; }
    QGroupBox* debugIDFrame() const { return DebugIDFr; }

    /// Places another panel's value in a motor's "Gain Settings" frame, in the cell after the gains.
    void placeInGainSettings(int motor, QWidget* value);
    /// Places another panel's buttons in a motor's "Test" frame, in the row under Reverse.
    void placeInMotorTest(int motor, const std::vector<QWidget*>& buttons);

    // Value-label clicks, with the motor of the clicked instance.
    void PTermtb_Click(int motor);
    void IAngletb_Click(int motor);
    void IRatetb_Click(int motor);
    void DTermtb_Click(int motor);
    void Powertb_Click(int motor);
    void PowerHitb_Click(int motor);
    void PowerErrortb_Click(int motor);
    void Freqtb_Click(int motor);
    void Gaintb_Click(int motor);
    void RecoveryAngletb_Click(int motor);
    void Polestb_Click(int motor);
    void Ratiotb_Click(int motor);
    void Axistb_Click(int motor);
    void FPTrimtb_Click(int motor);
    void DebIDtb_Click();
    void Reversecb_Click(int motor);

    // Backup files.
    void LoadConfigWithDialog();
    void SaveConfigWithDialog();
    void StartLoadOnInit(const QString& fileName);
    void SetShortFileName();
    void ReadBackupFile();
    void WriteBackupFile();
    QString BackupFileName;
    QString ShortFileName;
    const FileDialogRequest& backupDialog() const { return m_backupDialog; }

private:
    void buildConfigFrame(QWidget* parent);
    void buildMotorFrames(QWidget* parent);
    void connectEvents();
    void enterValue(const char* label, int motor);

    MainState& m_state;
    Platform& m_platform;
    Host& m_host;
    FileDialogRequest m_backupDialog;

    QGroupBox* ConfigFr = nullptr; ///< "Configuration": Read, Write, Save, Load, status
    QPushButton* ReadConfigcb = nullptr;
    QPushButton* WriteConfigcb = nullptr; ///< green while the configuration is modified
    QPushButton* SaveConfigcb = nullptr;
    QPushButton* LoadConfigcb = nullptr;
    QLabel* MemReqtb = nullptr; ///< transaction status
    std::array<QGroupBox*, 2> MotorConfigfr{};
    std::array<QGroupBox*, 2> GainSettingsfr{};
    std::array<QGroupBox*, 2> MotorVoltsfr{};
    std::array<QGroupBox*, 2> MotorTestfr{};
    QGroupBox* DebugIDFr = nullptr;                        ///< "DbgID", hidden at start
    std::vector<std::array<ClickLabel*, 2>> m_valueLabels; ///< in the order of configEntries()
    std::array<QCheckBox*, 2> Reversecb{};
    ClickLabel* DebIDtb = nullptr;
    std::optional<std::int16_t> m_debugIdShown; ///< none until the label shows one
};
