#include "transactions/TestPanel.h"

#include "app/MainEntry.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "transactions/CommandMessages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace {

QPushButton* testButton(const QString& caption, const QString& toolTip, const char* name, int m,
                        QWidget* parent) {
    auto* button = named(new QPushButton(caption, parent), indexedName(name, m));
    button->setToolTip(toolTip);
    Colours::setBackColour(button, Colours::kLightGrey);
    return button;
}

} // namespace

TestPanel::TestPanel(MainEntry& main) : m_main(main), m_testTmr(100) {
    buildControls();
    connectEvents();
    // Running from start-up: its first tick tells the driver that no test is on.
    m_testTmr.setEnabled(true);
}

void TestPanel::buildControls() {
    for (int m = 0; m < 2; ++m) {
        const auto i = static_cast<std::size_t>(m);
        QGroupBox* frame = m_main.MotorTestfr[i];
        Testcb[i] = testButton(QStringLiteral("Direction"),
                               QStringLiteral("Axis should turn tilt-up, roll-right or pan-clockwise"),
                               "Testcb", m, frame);
        TestOffcb[i] =
            testButton(QStringLiteral("Off"), QStringLiteral("Turns the motor off"), "TestOffcb", m, frame);
        TestDrivecb[i] =
            testButton(QStringLiteral("Tuning"),
                       QStringLiteral("Activates Navrix drive for tuning. Note Navrix must be in "
                                      "fixed-position mode for it to activate"),
                       "TestDrivecb", m, frame);
        auto* grid = static_cast<QGridLayout*>(frame->layout());
        grid->addWidget(Testcb[i], 1, 0);
        grid->addWidget(TestOffcb[i], 1, 1);
        grid->addWidget(TestDrivecb[i], 1, 2);
    }
    RestartIntoBLcb = named(new QPushButton(QStringLiteral("Restart Into Bootloader"), m_main.TestModefr),
                            QStringLiteral("RestartIntoBLcb"));
    static_cast<QGridLayout*>(m_main.TestModefr->layout())->addWidget(RestartIntoBLcb, 1, 0, 1, 2);
}

void TestPanel::connectEvents() {
    for (int m = 0; m < 2; ++m) {
        const auto i = static_cast<std::size_t>(m);
        QObject::connect(Testcb[i], &QPushButton::clicked, Testcb[i], [this, m] { Testcb_Click(m); });
        QObject::connect(TestOffcb[i], &QPushButton::clicked, TestOffcb[i],
                         [this, m] { TestOffcb_Click(m); });
        QObject::connect(TestDrivecb[i], &QPushButton::clicked, TestDrivecb[i],
                         [this, m] { TestDrivecb_Click(m); });
    }
    QObject::connect(RestartIntoBLcb, &QPushButton::clicked, RestartIntoBLcb,
                     [this] { RestartIntoBootloader(); });
    QObject::connect(m_main.TestRatetb, &ClickLabel::clicked, m_main.TestRatetb,
                     [this] { TestRatetb_Click(); });
    QObject::connect(m_main.TestPtb, &ClickLabel::clicked, m_main.TestPtb, [this] { TestPtb_Click(); });
    m_testTmr.setTick([this] { TestTmr_Timer(); });
}

void TestPanel::SendPID(float P, float I, float IA, float D, float G, float V1, float V2, int motor) {
    CommandMessages::buildLiveGains(m_main.state().SendBuffer,
                                    GainSet{.P = P, .I = I, .IA = IA, .D = D, .V1 = V1, .V2 = V2, .G = G},
                                    motor, {m_main.state().ViaNavrix, m_main.state().ConnectedAxis});
    m_main.sendMessage(m_main.state().SendBuffer);
}

void TestPanel::Testcb_Click(int m) {
    const auto i = static_cast<std::size_t>(m);
    DirectionTest[i] = !DirectionTest[i];
    if (DirectionTest[i])
        MotorOffTest[i] = false;
    ShowTestButtons();
    m_testTmr.setEnabled(true);
}

void TestPanel::TestOffcb_Click(int m) {
    const auto i = static_cast<std::size_t>(m);
    MotorOffTest[i] = !MotorOffTest[i];
    if (MotorOffTest[i])
        DirectionTest[i] = false;
    ShowTestButtons();
    m_testTmr.setEnabled(true);
}

void TestPanel::ShowTestButtons() {
    for (std::size_t i = 0; i < 2; ++i) {
        Colours::setBackColour(TestOffcb[i], MotorOffTest[i] ? Colours::kGreen : Colours::kLightGrey);
        Colours::setBackColour(Testcb[i], DirectionTest[i] ? Colours::kGreen : Colours::kLightGrey);
    }
}

void TestPanel::CancelTest() {
    DirectionTest = {false, false};
    ShowTestButtons();
}

void TestPanel::TestTmr_Timer() {
    const int t = CommandMessages::motorTestByte(DirectionTest, MotorOffTest,
                                                 {m_main.state().ViaNavrix, m_main.state().ConnectedAxis});
    // The tick that finds nothing on still sends, so the driver hears the last test switched off.
    if (t == 0)
        m_testTmr.setEnabled(false);
    CommandMessages::buildMotorTest(m_main.state().SendBuffer, t, m_main.state().TestRate,
                                    m_main.state().TestPower, m_main.state().ViaNavrix);
    m_main.sendMessage(m_main.state().SendBuffer);
}

void TestPanel::SendTuningDrive(int m) {
    CommandMessages::buildTuningDrive(m_main.state().SendBuffer, m,
                                      {m_main.state().ViaNavrix, m_main.state().ConnectedAxis});
    m_main.sendMessage(m_main.state().SendBuffer);
}

void TestPanel::TestRatetb_Click() {
    const float value = m_main.EnterParameter(m_main.state().TestRate,
                                              QStringLiteral("Enter new rate of turn for test-mode 0-255"));
    if (value >= 0.0f && value <= 255.0f)
        m_main.state().TestRate = value;
    m_main.RefreshConfigDisplay();
}

void TestPanel::TestPtb_Click() {
    const float value = m_main.EnterParameter(static_cast<float>(m_main.state().TestPower),
                                              QStringLiteral("Enter new power level for test-mode 0-100%"));
    if (value >= 0.0f && value <= 100.0f)
        m_main.state().TestPower = value;
    m_main.RefreshConfigDisplay();
}

void TestPanel::RestartIntoBootloader() {
    CommandMessages::buildBootloaderRestart(m_main.state().SendBuffer);
    m_main.sendMessage(m_main.state().SendBuffer);
}
