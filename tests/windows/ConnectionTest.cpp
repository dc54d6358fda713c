/*
 * Clicks the link and axis buttons of the main window and checks their colours, the axis fields of
 * the state and the exact bytes written to the port. takeWritten() returns the bytes and empties
 * the record, so it is also called before an action to drop earlier output. The tests start on the
 * direct link, for which ConnectedAxis is 3; one feeds relayed telemetry first to change the link.
 */
#include "LiveFrames.h"
#include "WindowTest.h"
#include "platform/Colours.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

class ConnectionTest : public WindowTest {
protected:
    QPushButton& button(const char* name) { return control<QPushButton>(name); }
    QColor back(const char* name) { return Colours::backColour(&control<QWidget>(name)); }
    std::vector<QColor> axisColours() {
        return {back("QMTAxisSelcb_0"), back("QMTAxisSelcb_1"), back("QMTAxisSelcb_2")};
    }
    const std::vector<QColor> allGrey{Colours::kLightGrey, Colours::kLightGrey, Colours::kLightGrey};
};

TEST_F(ConnectionTest, startsWithTheDirectLinkAndNoAxisHighlighted) {
    EXPECT_EQ(main->state().ConnectedAxis, 3);
    EXPECT_EQ(axisColours(), allGrey);
    for (const char* lamp : {"QMTHSLValidInd_0", "QMTHSLValidInd_1", "QMTHSLValidInd_2"})
        EXPECT_EQ(back(lamp), Colours::kRed) << lamp;
    EXPECT_EQ(button("TgtSelcb_0").text(), QStringLiteral("QMT"));
    EXPECT_EQ(button("TgtSelcb_1").toolTip(),
              QStringLiteral("Connect to a QMT module through the Navrix module"));
    EXPECT_EQ(button("QMTAxisSelcb_2").toolTip(),
              QStringLiteral("Connects to the Pan QMT axis through the Navrix"));
}

TEST_F(ConnectionTest, targetButtonsSwitchTheFrameAndIndicatorButSendNothing) {
    port.takeWritten();
    button("TgtSelcb_1").click();
    EXPECT_FALSE(control<QGroupBox>("NavrixConnectFr").isHidden());
    EXPECT_EQ(axisColours(),
              (std::vector<QColor>{Colours::kGreen, Colours::kLightGrey, Colours::kLightGrey}));
    EXPECT_EQ(main->state().ConnectedAxis, 0);

    button("TgtSelcb_0").click();
    EXPECT_TRUE(control<QGroupBox>("NavrixConnectFr").isHidden());
    EXPECT_EQ(axisColours(), allGrey);
    EXPECT_EQ(main->state().ConnectedAxis, 3);
    EXPECT_FALSE(main->state().ViaNavrix) << "the link kind follows the telemetry, not the buttons";
    EXPECT_TRUE(port.takeWritten().isEmpty());
}

TEST_F(ConnectionTest, axisButtonSelectsTheAxisThenRequestsTheConfiguration) {
    port.takeWritten();
    button("QMTAxisSelcb_1").click();
    // Two frames in order: the axis selection, 0x84 for axis 1, then the direct read, 0x70. The
    // last byte is the sum of those after 0x5a: 03 + 84 = 87 and 03 + 70 = 73, in hexadecimal.
    EXPECT_EQ(port.takeWritten(), hexBytes("5a038487") + hexBytes("5a037073"));
    EXPECT_EQ(main->state().SelectedAxis, 1);
    EXPECT_EQ(control<QLabel>("MemReqtb").text(), QStringLiteral("Reading ..."));
    EXPECT_EQ(axisColours(), allGrey) << "the colours follow the relayed telemetry";
}

TEST_F(ConnectionTest, onTheRelayedLinkTheReadGoesToTheNewAxis) {
    port.feed(relayedTelemetry(0, 0x10));
    port.takeWritten();
    button("QMTAxisSelcb_2").click();
    // The selection is 0x85 for axis 2, and the relayed read carries the axis as 0x80 + 2 = 0x82.
    // Its sum, 04 + 82 + 82 = 108, keeps only the low byte 08. A read for the axis relayed so far
    // would carry 0x80.
    EXPECT_EQ(port.takeWritten(), hexBytes("5a038588") + hexBytes("5a04828208"));
}

TEST_F(ConnectionTest, modifiedDataAsksFirstAndNoSendsNothing) {
    main->SetDataModified(true);
    port.takeWritten();
    platform.answerBox(MsgResult::No);
    button("QMTAxisSelcb_1").click();
    ASSERT_EQ(platform.boxes().size(), 1u);
    const auto box = platform.boxes()[0];
    EXPECT_EQ(box.title, QStringLiteral("Data Modified"));
    EXPECT_EQ(box.text,
              QStringLiteral("The current data has been modified but not written. Continue with read ?"));
    EXPECT_EQ(box.icon, MsgIcon::Exclamation);
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    EXPECT_TRUE(port.takeWritten().isEmpty());
    // The refusal cancels the axis change as well as the read, so the selection still matches the
    // data on display.
    EXPECT_EQ(main->state().SelectedAxis, 0);

    platform.answerBox(MsgResult::Yes);
    button("QMTAxisSelcb_1").click();
    EXPECT_EQ(port.takeWritten(), hexBytes("5a038487") + hexBytes("5a037073"));
}

} // namespace
