#pragma once

#include "platform/Timer.h"
#include "transactions/MotorTests.h"

#include <array>
#include <vector>

struct MainState;
class ClickLabel;
class MessageSender;
class Platform;
class QGroupBox;
class QPushButton;
class QWidget;

/// The main window's part for live gains, motor tests, the tuning drive and the bootloader restart: the
/// "Test Mode" frame and the test buttons of each motor.
class TestPanel {
public:
    /// What the panel needs from the main window.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void RefreshConfigDisplay() = 0;
    };

    TestPanel(MainState& state, Platform& platform, MessageSender& sender, Host& host, QWidget* parent);

    /// Builds and sends one live-gain message for motor, in the form the link needs.
    void SendPID(float P, float I, float IA, float D, float G, float V1, float V2, int motor);
    void Testcb_Click(int m);
    void TestOffcb_Click(int m);
    /// Paints the direction and motor-off buttons from the test state.
    void ShowTestButtons();
    /// Switches both direction tests off; motors that are switched off stay off.
    void CancelTest();
    void TestDrivecb_Click(int m);
    void TestRatetb_Click();
    void TestPtb_Click();
    void RestartIntoBootloader();
    /// The Tuning buttons' colours: green while the driver reports its tuning drive on.
    void ShowTuningActive(const std::array<bool, 2>& active);
    /// Greys the Tuning buttons' colours, which the telemetry keeps, while no telemetry comes.
    void ShowStale(bool stale);
    /// The motor-test rate and power labels from the settings.
    void ShowTestSettings();

    Timer& TestTmr() { return m_testTmr; }
    QGroupBox* testModeFrame() const { return TestModefr; }
    /// A motor's Direction, Off and Tuning buttons, in the order the "Test" frame shows them.
    std::vector<QWidget*> motorTestButtons(int motor) const;

private:
    void buildControls(QWidget* parent);
    void connectEvents();
    void TestTmr_Timer();
    void SendTuningDrive(int m);

    MainState& m_state;
    Platform& m_platform;
    MessageSender& m_sender;
    Host& m_host;
    Timer m_testTmr;
    MotorTests m_tests;
    std::array<bool, 2> m_tuningActiveShown{}; ///< the Tuning buttons start light grey

    QGroupBox* TestModefr = nullptr;
    ClickLabel* TestRatetb = nullptr; ///< motor-test rate of turn
    ClickLabel* TestPtb = nullptr;    ///< motor-test power
    QPushButton* RestartIntoBLcb = nullptr;
    std::array<QPushButton*, 2> Testcb{};
    std::array<QPushButton*, 2> TestOffcb{};
    std::array<QPushButton*, 2> TestDrivecb{};
};
