#pragma once

#include "link/MessageSink.h"

#include "platform/HideOnCloseWindow.h"
#include <array>

class ConfigGains;
class Lamp;
class QGroupBox;
class QPushButton;

/// The tuning window: plots rate and error of one motor and steps the gains the driver uses live.
class GraphWin : public HideOnCloseWindow, public CommsLossListener {
    Q_OBJECT
public:
    explicit GraphWin(QWidget* parent = nullptr);

    /// The main-window operations the gain panel uses.
    void setConfigGains(ConfigGains& gains) { m_configGains = &gains; }
    /// The HSL lamp, repainted only when the validity changes.
    void ShowHslValid(bool valid);
    /// Shows or hides the second motor's button (hidden on the one-motor link).
    void ShowSecondMotorButton(bool shown);

    /// One received sample of a motor's axis rate and axis error.
    void PutSample(int motor, double rate, float error);
    /// Switches live use of the working gains off.
    void SetEnable(bool flag);
    /// True while the working gains differ from the configuration's.
    bool GetDataModified() const { return GainsModified; }
    bool GainsModified = false; ///< the working gains differ from the configuration's
    void PutCommsJustWentBad() override;
    void LoadTuningFileOnInit(const QString& fileName);

    QGroupBox* Controlsfr = nullptr;
    QGroupBox* HSLfr = nullptr;
    Lamp* HSLValid = nullptr;
    QGroupBox* Motorfr = nullptr;
    std::array<QPushButton*, 2> MotorSelcb{};

private:
    ConfigGains* m_configGains = nullptr;
    bool m_hslValidShown = false; ///< the lamp starts red
};
