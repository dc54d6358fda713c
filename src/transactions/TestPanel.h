#pragma once

#include "platform/Timer.h"

#include <array>

class MainEntry;
class QPushButton;

/// The main window's part for live gains, motor tests, the tuning drive and the bootloader restart.
class TestPanel {
public:
    explicit TestPanel(MainEntry& main);

    /// Builds and sends one live-gain message for motor, in the form the link needs.
    void SendPID(float P, float I, float IA, float D, float G, float V1, float V2, int motor);
    void Testcb_Click(int m);
    void TestOffcb_Click(int m);
    /// Paints the direction and motor-off buttons from the test state.
    void ShowTestButtons();
    /// Switches both direction tests off; motors that are switched off stay off.
    void CancelTest();
    void TestDrivecb_Click(int m) { SendTuningDrive(m); }
    void TestRatetb_Click();
    void TestPtb_Click();
    void RestartIntoBootloader();

    Timer& TestTmr() { return m_testTmr; }

    std::array<bool, 2> DirectionTest{};
    std::array<bool, 2> MotorOffTest{};

    std::array<QPushButton*, 2> Testcb{};
    std::array<QPushButton*, 2> TestOffcb{};
    std::array<QPushButton*, 2> TestDrivecb{};
    QPushButton* RestartIntoBLcb = nullptr;

private:
    void buildControls();
    void connectEvents();
    void TestTmr_Timer();
    void SendTuningDrive(int m);

    MainEntry& m_main;
    Timer m_testTmr;
};
