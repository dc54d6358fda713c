#pragma once

#include "config/ConfigRecord.h"
#include "config/MemoryImage.h"
#include "platform/Platform.h"

#include <QString>
#include <array>
#include <vector>

class ClickLabel;
class MainEntry;
class QCheckBox;

/// The main window's part for configuration display and entry, the record and image, backup files.
class ConfigPanel {
public:
    explicit ConfigPanel(MainEntry& main);

    /// The configuration defaults and the image filled with 255, as the main window loads them.
    void setStartupValues();
    /// The backup-file dialog's settings at start-up.
    void prepareBackupDialog();

    /// Image to record; then refreshes the display and clears DataModified.
    void UnpackMemoryImage();
    /// Record to image, with the Reverse check boxes; touches neither the display nor DataModified.
    void PackMemoryImage();

    /// Stores a gain and refreshes the display; P also marks the configuration modified.
    void putGain(GainField which, float value, int motor);

    /// Rewrites every configuration value label and the debug identifier from the record.
    void RefreshConfigDisplay();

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
    /// Shows the configured debug identifier in its label.
    void ShowDebugID();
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
    void buildControls();
    void connectEvents();
    void enterValue(const char* label, int motor);
    void showCritical(const QString& text, const QString& title);
    ReverseFlags reverseFlags() const;

    MainEntry& m_main;
    FileDialogRequest m_backupDialog;

    std::vector<std::array<ClickLabel*, 2>> m_valueLabels; ///< in the order of configEntries()
    std::array<QCheckBox*, 2> Reversecb{};
    ClickLabel* DebIDtb = nullptr;
};
