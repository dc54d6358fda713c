/*
 * Sends the motor tests, live gains, tuning drive and bootloader restart, and paints the buttons
 * that belong to them. Clicks on Direction and Off only change m_tests and start a timer; its tick
 * turns the test state into a message, and the timer runs until a tick finds nothing on. The
 * Tuning buttons work the other way round: a click sends at once and the colour waits for the
 * driver's report. The messages are built in the one SendBuffer of the main state, so each must be
 * sent before the next is built.
 */
#include "transactions/TestPanel.h"

#include "config/MainState.h"
#include "config/ParameterEntry.h"
#include "link/MessageSender.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/NumberFormat.h"
#include "transactions/CommandMessages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace {

// The light grey set here is the "off" colour of onOff, which agrees with the test and tuning
// states that start false.
QPushButton* testButton(const QString& caption, const QString& toolTip, const char* name, int m,
                        QWidget* parent) {
    auto* button = named(new QPushButton(caption, parent), indexedName(name, m));
    button->setToolTip(toolTip);
    // As narrow as the caption, so that the three fit beside the Reverse box.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(caption) + 16);
    Colours::setBackColour(button, Colours::kLightGrey);
    return button;
}

QColor onOff(bool on) {
    return on ? Colours::kGreen : Colours::kLightGrey;
}

} // namespace

TestPanel::TestPanel(MainState& state, Platform& platform, MessageSender& sender, Host& host, QWidget* parent)
    : m_state(state), m_platform(platform), m_sender(sender), m_host(host), m_testTmr(100) {
    // The widgets come first because connectEvents uses them, and connectEvents comes before the
    // timer starts because it also gives the timer its tick.
    buildControls(parent);
    connectEvents();
    // Running from start-up: its first tick tells the driver that no test is on.
    m_testTmr.setEnabled(true);
}

void TestPanel::buildControls(QWidget* parent) {
    for (int m = 0; m < 2; ++m) {
        const auto i = static_cast<std::size_t>(m);
        // These three buttons are children of the given parent and not of the Test Mode frame, so
        // they can be laid out elsewhere through motorTestButtons.
        Testcb[i] = testButton(QStringLiteral("Direction"),
                               QStringLiteral("Axis should turn tilt-up, roll-right or pan-clockwise"),
                               "Testcb", m, parent);
        TestOffcb[i] =
            testButton(QStringLiteral("Off"), QStringLiteral("Turns the motor off"), "TestOffcb", m, parent);
        TestDrivecb[i] =
            testButton(QStringLiteral("Tuning"),
                       QStringLiteral("Activates Navrix drive for tuning. Note Navrix must be in "
                                      "fixed-position mode for it to activate"),
                       "TestDrivecb", m, parent);
    }
    TestModefr = named(new QGroupBox(QStringLiteral("Test Mode"), parent), QStringLiteral("TestModefr"));
    auto* grid = new QGridLayout(TestModefr);
    // The texts "8" and "30%" stand only until ShowTestSettings writes the values held in the
    // state.
    TestRatetb = named(new ClickLabel(QStringLiteral("8"), TestModefr), QStringLiteral("TestRatetb"));
    TestRatetb->setToolTip(QStringLiteral("Rate of turn for Motor Test mode"));
    TestPtb = named(new ClickLabel(QStringLiteral("30%"), TestModefr), QStringLiteral("TestPtb"));
    TestPtb->setToolTip(QStringLiteral("Power level for Motor Test mode"));
    RestartIntoBLcb = named(new QPushButton(QStringLiteral("Restart Into Bootloader"), TestModefr),
                            QStringLiteral("RestartIntoBLcb"));
    grid->addWidget(captionedValue(QStringLiteral("Rate"), TestRatetb, TestModefr), 0, 0);
    grid->addWidget(captionedValue(QStringLiteral("Power"), TestPtb, TestModefr), 0, 1);
    grid->addWidget(RestartIntoBLcb, 0, 2, Qt::AlignBottom);
}

// The motor must be 0 or 1, since the index is not checked. The pointers are handed out for
// layout; the Qt parent still owns the widgets.
std::vector<QWidget*> TestPanel::motorTestButtons(int motor) const {
    const auto i = static_cast<std::size_t>(motor);
    return {Testcb[i], TestOffcb[i], TestDrivecb[i]};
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
    QObject::connect(TestRatetb, &ClickLabel::clicked, TestRatetb, [this] { TestRatetb_Click(); });
    QObject::connect(TestPtb, &ClickLabel::clicked, TestPtb, [this] { TestPtb_Click(); });
    m_testTmr.setTick([this] { TestTmr_Timer(); });
}

// G comes before V1 and V2 in the parameters but after them in GainSet. The named initialisers
// keep the values apart, where a plain list in parameter order would put G into V1.
void TestPanel::SendPID(float P, float I, float IA, float D, float G, float V1, float V2, int motor) {
    CommandMessages::buildLiveGains(m_state.SendBuffer,
                                    GainSet{.P = P, .I = I, .IA = IA, .D = D, .V1 = V1, .V2 = V2, .G = G},
                                    motor, {m_state.ViaNavrix, m_state.ConnectedAxis});
    m_sender.SendMessage(m_state.SendBuffer);
}

// On a closed port a test is not switched on, but one that is on may still be switched off.
void TestPanel::Testcb_Click(int m) {
    if (!m_sender.CheckPortOpen() && !m_tests.DirectionTest[static_cast<std::size_t>(m)])
        return;
    // Switching a direction test on also clears the same motor's off state, so both kinds of
    // button have to be repainted.
    m_tests.toggleDirection(m);
    ShowTestButtons();
    // The timer is started on switching off as well: a tick must still run to send the state
    // without this test.
    m_testTmr.setEnabled(true);
}

void TestPanel::TestOffcb_Click(int m) {
    if (!m_sender.CheckPortOpen() && !m_tests.MotorOffTest[static_cast<std::size_t>(m)])
        return;
    // If motor 0 has its direction test on, this turns the off state on and the test off, and the
    // next tick sends both changes in one byte.
    m_tests.toggleMotorOff(m);
    ShowTestButtons();
    m_testTmr.setEnabled(true);
}

void TestPanel::ShowTestButtons() {
    for (std::size_t i = 0; i < 2; ++i) {
        Colours::setBackColour(TestOffcb[i], onOff(m_tests.MotorOffTest[i]));
        Colours::setBackColour(Testcb[i], onOff(m_tests.DirectionTest[i]));
    }
}

// Compares with what was last painted, which starts as both off, like the grey buttons.
void TestPanel::ShowTuningActive(const std::array<bool, 2>& active) {
    // Asked with every telemetry message; the buttons change only when the driver's state does.
    if (active == m_tuningActiveShown)
        return;
    m_tuningActiveShown = active;
    for (std::size_t i = 0; i < 2; ++i)
        Colours::setBackColour(TestDrivecb[i], onOff(active[i]));
}

// Direction and Off are left alone, because they show the tool's own test state and not something
// the driver reports.
void TestPanel::ShowStale(bool stale) {
    for (QPushButton* button : TestDrivecb)
        Colours::setStale(button, stale);
}

// Keeps no state of its own: the button turns green only when ShowTuningActive is told that the
// drive is on.
void TestPanel::TestDrivecb_Click(int m) {
    if (m_sender.CheckPortOpen())
        SendTuningDrive(m);
}

void TestPanel::ShowTestSettings() {
    TestPtb->setText(NumberFormat::format(m_state.TestPower, QStringLiteral("0")) + QLatin1Char('%'));
    TestRatetb->setText(NumberFormat::format(m_state.TestRate, QStringLiteral("0")));
}

// Leaves the timer alone. If a test was running, the next tick sends the reduced state; the timer
// then stops, unless a motor is still switched off.
void TestPanel::CancelTest() {
    m_tests.cancelDirectionTests();
    ShowTestButtons();
}

void TestPanel::TestTmr_Timer() {
    // The link form and the axis are read at every tick, so a change of target applies from the
    // next message on.
    const int t = CommandMessages::motorTestByte(m_tests.DirectionTest, m_tests.MotorOffTest,
                                                 {m_state.ViaNavrix, m_state.ConnectedAxis});
    // The tick that finds nothing on still sends, so the driver hears the last test switched off.
    if (t == 0)
        m_testTmr.setEnabled(false);
    // Rate and power are also taken afresh, so a new setting reaches a running test without
    // restarting it.
    CommandMessages::buildMotorTest(m_state.SendBuffer, t, m_state.TestRate, m_state.TestPower,
                                    m_state.ViaNavrix);
    m_sender.SendMessage(m_state.SendBuffer);
}

void TestPanel::SendTuningDrive(int m) {
    CommandMessages::buildTuningDrive(m_state.SendBuffer, m, {m_state.ViaNavrix, m_state.ConnectedAxis});
    m_sender.SendMessage(m_state.SendBuffer);
}

void TestPanel::TestRatetb_Click() {
    const float value = EnterParameter(m_platform, m_state.TestRate,
                                       QStringLiteral("Enter new rate of turn for test-mode 0-255"));
    // Both ends count: 0 and 255 are taken, while 256 leaves the old rate in place.
    if (MotorTestSettings::acceptsRate(value))
        m_state.TestRate = value;
    // Runs after a refused entry too, so the display always goes back to what the state holds.
    m_host.RefreshConfigDisplay();
}

void TestPanel::TestPtb_Click() {
    const float value = EnterParameter(m_platform, static_cast<float>(m_state.TestPower),
                                       QStringLiteral("Enter new power level for test-mode 0-100%"));
    // Here 100 is the highest value taken; 101 leaves the old power.
    if (MotorTestSettings::acceptsPower(value))
        m_state.TestPower = value;
    m_host.RefreshConfigDisplay();
}

void TestPanel::RestartIntoBootloader() {
    // Unlike the other messages built here, this one is given neither the link form nor an axis.
    CommandMessages::buildBootloaderRestart(m_state.SendBuffer);
    m_sender.SendMessage(m_state.SendBuffer);
}
