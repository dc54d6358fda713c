#pragma once

#include "platform/LiveValueLabel.h"

#include <array>

struct CurrentValues;
class QLabel;
class Platform;
class QGroupBox;
class QWidget;

/// The main window's part for the current-values display: the two "Current Values" frames, the external
/// gains, the voltage and the button state.
class CurrentValuesPanel {
public:
    /// What the panel needs from the main window.
    class Host {
    public:
        virtual ~Host() = default;
        /// Brings up the debug window with the "DbgID" frame (a Shift-click on the voltage).
        virtual void ShowDebugDisplay() = 0;
    };

    CurrentValuesPanel(const CurrentValues& values, Platform& platform, Host& host, QWidget* parent);

    /// Writes a motor's values from the store to its labels.
    void ShowMotorValues(int motor);
    /// Writes the module's values (voltage, button) from the store to their labels.
    void ShowModuleValues();
    /// Greys every value while no telemetry comes; the values look as described again when it does.
    void ShowStale(bool stale);
    /// Shows or hides the second motor's "Current Values" frame.
    void ShowSecondMotor(bool shown);
    void Voltagetb_Click();

    QGroupBox* motorValuesFrame(int motor) const { return MotorValuesfr[static_cast<std::size_t>(motor)]; }
    QGroupBox* voltageFrame() const { return VoltageFr; }
    QGroupBox* buttonFrame() const { return ButtonFr; }
    /// The captioned "Ext Gain" value of a motor, which sits in the motor's "Gain Settings" frame.
    QWidget* extGainValue(int motor) const { return m_extGainValues[static_cast<std::size_t>(motor)]; }

private:
    void buildMotorFrames(QWidget* parent);

    const CurrentValues& m_values;
    Platform& m_platform;
    Host& m_host;

    std::array<QGroupBox*, 2> MotorValuesfr{};
    QGroupBox* VoltageFr = nullptr;
    QGroupBox* ButtonFr = nullptr; ///< hidden until the driver reports its button
    std::array<QWidget*, 2> m_extGainValues{};
    std::array<LiveValueLabel*, 2> ElecAngletb{};
    std::array<LiveValueLabel*, 2> AxisRatetb{};
    std::array<LiveValueLabel*, 2> AxisErrortb{};
    std::array<LiveValueLabel*, 2> AxisPtb{};
    std::array<LiveValueLabel*, 2> AxisItb{};
    std::array<LiveValueLabel*, 2> AxisDtb{};
    std::array<LiveValueLabel*, 2> ExtGaintb{};
    std::array<LiveValueLabel*, 2> AxisPowertb{};
    std::array<LiveValueLabel*, 2> AxisAngletb{};
    LiveValueLabel* Voltagetb = nullptr;
    QLabel* Switchtb = nullptr;
};
