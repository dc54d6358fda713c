/*
 * Checks what happens when the open port's device disappears: one message box, no more sending,
 * quiet attempts to reopen, and recovery by a scan or a click on the port's button. Each test
 * makes the fake port lose its device or fail a write, moves the scripted clock where time
 * matters, and then counts boxes and written bytes.
 */
#include "LiveFrames.h"
#include "WindowTest.h"
#include "link/CommsLink.h"
#include "platform/Controls.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kLostText =
    QStringLiteral("Error writing to comms port: Input/output error. Please reselect comms port");

// A device that goes away and comes back at the same port number, as a USB serial adapter pulled out and
// plugged in again does.
class PortLoss : public WindowTest {
protected:
    CommsLink& link() { return main->commsLink(); }
    void pullAdapter() {
        // The answer has to be ready first, because the box comes up while the loss is being
        // handled.
        platform.answerBox(MsgResult::Ok);
        port.loseDevice(QStringLiteral("Input/output error"));
    }
    void scan() { control<QPushButton>("RescanCOMportscb").click(); }
    void expectOneLossBox() {
        const auto boxes = platform.boxes();
        // A fatal failure here leaves only this helper, not the test that called it; it is enough
        // to guard the indexing below.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Comms Port"));
        EXPECT_EQ(boxes[0].text, kLostText);
        EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    }
};

TEST_F(PortLoss, deviceGoneWhileOnlyReceivingIsReportedOnceAndSendingStopsWhileItStaysAway) {
    port.feed(directTelemetry());
    port.feed(memoryResponse()); // loaded: telemetry asks for nothing more
    // Empties the record of written bytes, so that the check at the end sees only what is sent
    // after the loss.
    port.takeWritten();
    pullAdapter();
    port.setExistingPorts({});
    expectOneLossBox();
    EXPECT_FALSE(link().PortReady());
    main->SendPID(100, 20, 5, 30, 100, 4, 4, 0); // as the tuning window's live gains do
    clock.advance(3000);                         // the port is tried again every second, quietly
    expectOneLossBox();
    EXPECT_FALSE(link().PortReady());
    EXPECT_TRUE(port.written().isEmpty());
}

TEST_F(PortLoss, aLossSeenAfterAFailedSendIsNotReportedAgain) {
    port.failWrites(QStringLiteral("Input/output error"));
    platform.answerBox(MsgResult::Ok);
    control<QPushButton>("ReadConfigcb").click();
    port.loseDevice(QStringLiteral("Input/output error"));
    expectOneLossBox();
}

TEST_F(PortLoss, scanReopensTheChosenPortOnceTheAdapterIsBack) {
    pullAdapter();
    // Forgets earlier requests, so the single frame counted below can only come from the reopened
    // port.
    port.takeWritten();
    scan();
    EXPECT_EQ(port.openedPort(), 10);
    EXPECT_TRUE(link().PortReady());
    clock.advance(1000); // the wait window's next offer reaches the driver
    EXPECT_EQ(framesOfType(port.takeWritten(), 112).size(), 1u);
    expectOneLossBox();
}

TEST_F(PortLoss, scanWithTheAdapterStillOutTriesThePortOnceAndLeavesTheLinkDown) {
    pullAdapter();
    port.setExistingPorts({});
    platform.answerBox(MsgResult::Ok);
    scan();
    EXPECT_FALSE(link().PortReady());
    EXPECT_EQ(port.openedPort(), 0);
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, kLostText);
    EXPECT_EQ(boxes[1].text, QStringLiteral("Error opening comms port 10 (%1) : No such file or directory")
                                 .arg(PortTable::defaultDevice(10)));
}

TEST_F(PortLoss, clickOnThePortsButtonReopensIt) {
    pullAdapter();
    control<QRadioButton>("CommsPortob_9").click();
    EXPECT_EQ(port.openedPort(), 10);
    EXPECT_TRUE(link().PortReady());
    // Drops whatever was sent on reopening; the comparison below is with the whole output and has
    // to hold one request only.
    port.takeWritten();
    control<QPushButton>("ReadConfigcb").click();
    EXPECT_EQ(port.takeWritten(), hexBytes("5a037073"));
}

} // namespace
