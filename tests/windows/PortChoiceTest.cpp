/*
 * Checks how the link window chooses a serial port: by its buttons, by a scan, and by falling back
 * to another port when the chosen one is not there. A test sets which ports exist in the fake
 * port, clicks, and then reads the opened port, the buttons and the message boxes. Before a scan
 * any choice is tried; after one, a choice that was not found gives way to the lowest found.
 */
#include "WindowTest.h"
#include "link/CommsLink.h"
#include "platform/Colours.h"

#include "platform/Controls.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

class PortChoice : public WindowTest {
protected:
    QRadioButton& portButton(int port) {
        // Ports count from 1 and the buttons' names from 0, so port 10 is button 9. The temporary
        // byte array lives until the call is over, which keeps the pointer valid.
        return control<QRadioButton>(indexedName("CommsPortob", port - 1).toLatin1().constData());
    }
    void scan() { control<QPushButton>("RescanCOMportscb").click(); }
};

TEST_F(PortChoice, beforeAnyScanEveryChoiceIsTriedAndAFailureReported) {
    platform.answerBox(MsgResult::Ok);
    portButton(5).click();
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Comms Port"));
    // Only the beginning is compared; the system's reason follows the colon.
    EXPECT_TRUE(boxes[0].text.startsWith(
        QStringLiteral("Error opening comms port 5 (%1) : ").arg(PortTable::defaultDevice(5))));
    EXPECT_FALSE(main->commsLink().PortReady());
}

TEST_F(PortChoice, scanShowsOnlyThePortsFoundInGreenAndReopensTheOpenOne) {
    port.setExistingPorts({3, 7});
    portButton(7).click();
    ASSERT_EQ(port.openedPort(), 7);
    scan();
    for (int n = 1; n <= 18; ++n) {
        const bool found = n == 3 || n == 7;
        // isVisibleTo tells whether a button would show if the link window did, so the window
        // itself may be hidden.
        EXPECT_EQ(portButton(n).isVisibleTo(&main->commsLink()), found) << "port " << n;
        EXPECT_EQ(Colours::captionColour(&portButton(n)), found ? Colours::kGreen : Colours::kLightGrey) << n;
    }
    EXPECT_EQ(port.openedPort(), 7);
    EXPECT_TRUE(main->commsLink().PortReady());
    EXPECT_FALSE(control<QLabel>("ScanMsglb").isVisibleTo(&main->commsLink()));
}

TEST_F(PortChoice, portGoneAtTheNextScanMovesToTheLowestFound) {
    port.setExistingPorts({3, 7});
    portButton(7).click();
    scan();
    port.setExistingPorts({3});
    scan();
    EXPECT_EQ(port.openedPort(), 3);
    EXPECT_EQ(main->commsLink().CurrentPort(), 3);
    EXPECT_TRUE(portButton(3).isChecked());
    EXPECT_TRUE(platform.boxes().empty());
}

TEST_F(PortChoice, afterAScanAnUnavailableChoiceOpensTheLowestFound) {
    port.setExistingPorts({4, 9, 10});
    scan();
    // The scan leaves button 2 hidden, so the choice is made by the call itself.
    main->commsLink().SelectCommsPort(2);
    EXPECT_EQ(port.openedPort(), 4);
    EXPECT_TRUE(portButton(4).isChecked());
}

TEST_F(PortChoice, scanFindingNothingAfterAnEarlierFindStillTriesTheChoiceOnce) {
    port.setExistingPorts({10});
    scan();
    port.setExistingPorts({});
    platform.answerBox(MsgResult::Ok); // the reopen of port 10 fails once, instead of looping
    scan();
    EXPECT_EQ(platform.boxes().size(), 1u);
    EXPECT_FALSE(main->commsLink().PortReady());
}

TEST_F(PortChoice, eachButtonsToolTipNamesItsDevice) {
    EXPECT_EQ(portButton(10).toolTip(), PortTable::defaultDevice(10));
    EXPECT_EQ(portButton(1).toolTip(), PortTable::defaultDevice(1));
}

} // namespace
