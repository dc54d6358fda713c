/*
 * Presses buttons in the windows and compares the bytes that reach the port with exact frames.
 * Time is simulated: clock.advance() lets the test timer fire, and port.takeWritten() empties the
 * record so that the next check sees only what came after it. Feeding relayed or direct telemetry
 * decides the form in which later commands go out, so it has to come before the command under
 * test.
 */
#include "LiveFrames.h"
#include "WindowTest.h"
#include "app/PUPWait.h"
#include "platform/Colours.h"
#include "transactions/TestPanel.h"

#include <QLabel>
#include <QPushButton>

namespace {

class CommandsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        main->pupWait().StopInputSwitch(); // keep the wait window's offers off the wire
    }
    QPushButton& button(const char* name) { return control<QPushButton>(name); }
    QColor back(const char* name) { return Colours::backColour(&control<QWidget>(name)); }
    // Taking the messages also clears them, so two calls in a row do not return the same frames.
    // Relayed messages are found under type 130, not 116.
    std::vector<QByteArray> testMessages(int type = 116) { return framesOfType(port.takeWritten(), type); }
    Timer& testTimer() { return main->testPanel().TestTmr(); }
};

// The frame is the sync byte 5a, a length of 6 that counts everything after it, type 0x74 (116),
// three data bytes and a check. The check is the sum without the sync byte, modulo 256: 6 + 116 +
// 0 + 8 + 76 = 206, or 0xce.
TEST_F(CommandsTest, testTimerSendsOneAllOffMessageAtStartUpAndStops) {
    port.takeWritten();
    clock.advance(100);
    EXPECT_EQ(port.takeWritten(), hexBytes("5a067400084cce"));
    EXPECT_FALSE(testTimer().isEnabled());
    clock.advance(1000);
    EXPECT_TRUE(port.takeWritten().isEmpty());
}

TEST_F(CommandsTest, directionTestRepeatsUntilSwitchedOffOnTheDirectLink) {
    clock.advance(100);
    port.takeWritten();
    button("Testcb_1").click();
    EXPECT_EQ(back("Testcb_1"), Colours::kGreen);
    clock.advance(300);
    const auto on = testMessages();
    ASSERT_EQ(on.size(), 3u);
    for (const QByteArray& m : on)
        EXPECT_EQ(m, hexBytes("5a067402084cd0"));

    button("Testcb_1").click();
    EXPECT_EQ(back("Testcb_1"), Colours::kLightGrey);
    clock.advance(500);
    const auto off = testMessages();
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0], hexBytes("5a067400084cce"));
    EXPECT_FALSE(testTimer().isEnabled());
}

TEST_F(CommandsTest, motorOffReplacesTheDirectionTestOfTheSameMotorOnly) {
    button("Testcb_0").click();
    button("Testcb_1").click();
    button("TestOffcb_0").click();
    EXPECT_EQ(back("Testcb_0"), Colours::kLightGrey);
    EXPECT_EQ(back("TestOffcb_0"), Colours::kGreen);
    EXPECT_EQ(back("Testcb_1"), Colours::kGreen);
    port.takeWritten();
    clock.advance(100);
    const auto messages = testMessages();
    ASSERT_EQ(messages.size(), 1u);
    // The first data byte combines one bit per pressed button: 4 for TestOffcb_0 and 2 for
    // Testcb_1. The bit 1 of Testcb_0 must be gone.
    EXPECT_EQ(messages[0][3], char(4 + 2));

    button("Testcb_0").click();
    EXPECT_EQ(back("TestOffcb_0"), Colours::kLightGrey);
}

TEST_F(CommandsTest, cancelTestLeavesASwitchedOffMotorOff) {
    button("TestOffcb_0").click();
    button("Testcb_1").click();
    main->CancelTest();
    EXPECT_EQ(back("Testcb_1"), Colours::kLightGrey);
    EXPECT_EQ(back("TestOffcb_0"), Colours::kGreen);
    port.takeWritten();
    clock.advance(100);
    const auto messages = testMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][3], char(4));
}

TEST_F(CommandsTest, onTheRelayedLinkTheTestTimerKeepsSendingUntilTheLinkIsDirect) {
    clock.advance(100);
    port.feed(relayedTelemetry(1, 0x10));
    button("Testcb_0").click();
    // The second click switches the test off again, which leaves the timer running with nothing
    // under test.
    button("Testcb_0").click();
    port.takeWritten();
    clock.advance(500);
    const auto relayed = testMessages(130);
    ASSERT_EQ(relayed.size(), 5u) << "all tests off, still sent every 100 ms";
    // The relayed form puts 130 before the type, so the length grows from 6 to 7 and the check
    // covers the extra byte: the sum is 481, giving 225.
    EXPECT_EQ(relayed[0], hexBytes("5a078274") + QByteArray(1, char(144)) + hexBytes("084c") +
                              QByteArray(1, char((7 + 130 + 116 + 144 + 8 + 76) % 256)));

    port.feed(directTelemetry());
    port.takeWritten();
    clock.advance(500);
    const auto direct = testMessages();
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(direct[0], hexBytes("5a067400084cce"));
    EXPECT_FALSE(testTimer().isEnabled());
}

TEST_F(CommandsTest, testPowerAndRateEntriesAcceptOnlyTheirRanges) {
    clock.advance(100);
    // The answer is queued before the click because the input box opens during it. 150 is out of
    // range, so the power stays at 30.
    platform.answerInput(QStringLiteral("150"));
    clickWidget(control<QWidget>("TestPtb"));
    EXPECT_EQ(main->state().TestPower, 30.0);
    EXPECT_EQ(control<QLabel>("TestPtb").text(), QStringLiteral("30%"));
    ASSERT_EQ(platform.shown().size(), 1u);
    EXPECT_EQ(platform.shown()[0].text, QStringLiteral("Enter new power level for test-mode 0-100%"));
    EXPECT_EQ(platform.shown()[0].proposed, QStringLiteral("30.00"));

    platform.answerInput(QStringLiteral("100"));
    clickWidget(control<QWidget>("TestPtb"));
    platform.answerInput(QStringLiteral("300"));
    clickWidget(control<QWidget>("TestRatetb"));
    EXPECT_EQ(main->state().TestRate, 8.0f);
    platform.answerInput(QStringLiteral("12"));
    clickWidget(control<QWidget>("TestRatetb"));
    EXPECT_EQ(platform.shown().back().text, QStringLiteral("Enter new rate of turn for test-mode 0-255"));
    EXPECT_EQ(control<QLabel>("TestPtb").text(), QStringLiteral("100%"));
    EXPECT_EQ(control<QLabel>("TestRatetb").text(), QStringLiteral("12"));
    EXPECT_FALSE(testTimer().isEnabled()) << "an entry does not start the test timer";

    port.takeWritten();
    button("Testcb_0").click();
    clock.advance(100);
    const auto messages = testMessages();
    ASSERT_EQ(messages.size(), 1u);
    // The three data bytes are the motor bit, the rate 12 (0x0c) and the power scaled to 255, so
    // 100% becomes 0xff. The default 30% is 76.5 and goes out as 76 (0x4c).
    EXPECT_EQ(messages[0].mid(3, 3), QByteArray("\x01\x0c\xff", 3));
}

TEST_F(CommandsTest, tuningDriveSendsTheMotorBit) {
    EXPECT_EQ(button("TestDrivecb_0").text(), QStringLiteral("Tuning"));
    EXPECT_EQ(button("Testcb_0").toolTip(),
              QStringLiteral("Axis should turn tilt-up, roll-right or pan-clockwise"));
    port.takeWritten();
    button("TestDrivecb_1").click();
    EXPECT_EQ(port.takeWritten(), hexBytes("5a0475027b"));
    port.feed(relayedTelemetry(2, 0x40));
    port.takeWritten();
    button("TestDrivecb_0").click();
    EXPECT_EQ(port.takeWritten(), hexBytes("5a058275a1") + QByteArray(1, char((5 + 130 + 117 + 161) % 256)));
}

TEST_F(CommandsTest, liveGainsGoOutByteExactOnBothLinks) {
    port.takeWritten();
    main->SendPID(100, 20, 5, 30, 100, 4, 4, 0);
    EXPECT_EQ(port.takeWritten(), hexBytes("5a10730080001426000001000400045096"));

    port.feed(relayedTelemetry(1, 0x20));
    port.takeWritten();
    main->SendPID(100, 20, 5, 30, 100, 4, 4, 0);
    QByteArray expected = hexBytes("5a11827390800014260000010004000450");
    // The expected check is summed from index 1 to leave out the sync byte. Length 17 and the
    // added 130 raise the direct frame's sum from 406 to 537, so the last byte is 25.
    int sum = 0;
    for (qsizetype i = 1; i < expected.size(); ++i)
        sum += static_cast<unsigned char>(expected[i]);
    expected.append(char(sum % 256));
    EXPECT_EQ(port.takeWritten(), expected);
}

// This command is not wrapped for the relayed link: the same four bytes are expected, with the
// check 3 + 254 = 257 cut to 01.
TEST_F(CommandsTest, restartIntoTheBootloaderFromTheMainAndAboutWindows) {
    port.takeWritten();
    button("RestartIntoBLcb").click();
    EXPECT_EQ(port.takeWritten(), hexBytes("5a03fe01"));
    port.feed(relayedTelemetry(0, 0x10));
    port.takeWritten();
    main->mnuAbout->trigger();
    button("RebootIntoBL").click();
    EXPECT_EQ(port.takeWritten(), hexBytes("5a03fe01")) << "the same on the relayed link";
}

} // namespace
