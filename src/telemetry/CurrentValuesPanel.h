#pragma once

#include <array>

class ClickLabel;
class MainEntry;
class QLabel;

/// The main window's part for the current-values display: the two "Current Values" frames, the external
/// gains, voltage, button state, the tuning buttons' colours and the layout for one or two motors.
class CurrentValuesPanel {
public:
    explicit CurrentValuesPanel(MainEntry& main);

    /// Writes the current-values store to the labels and indicators.
    void ShowCurrentValues();
    /// Switches between the two-motor layout and the one-motor layout of the relayed link.
    void SetSingleMotorLayout(bool single);
    /// Shows or hides the second motor's frames and sets the window width to match.
    void ShowSecondMotor(bool shown);
    /// Brings up the working windows once a driver has been found.
    void SetDisplayVisible();
    void Voltagetb_Click();

    static constexpr int kTwoMotorWidth = 9720; ///< twips
    static constexpr int kOneMotorWidth = 5865; ///< twips

    // Display memory: the indicators change only when the value does.
    bool HslValidShown = false;
    std::array<bool, 3> HslAxisValidShown{};

    std::array<QLabel*, 2> ElecAngletb{};
    std::array<QLabel*, 2> AxisRatetb{};
    std::array<QLabel*, 2> AxisErrortb{};
    std::array<QLabel*, 2> AxisPtb{};
    std::array<QLabel*, 2> AxisItb{};
    std::array<QLabel*, 2> AxisDtb{};
    std::array<QLabel*, 2> ExtGaintb{};
    std::array<QLabel*, 2> AxisPowertb{};
    std::array<QLabel*, 2> AxisAngletb{};
    ClickLabel* Voltagetb = nullptr;
    QLabel* Switchtb = nullptr;

private:
    void buildLabels();
    void showMotorValues(int i);

    MainEntry& m_main;
};
