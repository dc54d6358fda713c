/*
 * Feeds telemetry frames into the simulated port and checks what the main window makes of them:
 * label texts, indicator colours, visible frames and windows, window width and the read requests
 * sent back. The first fixture covers mainly the direct link, where one message describes both
 * motors; the derived one covers the relayed link, where a message carries one axis. State builds
 * up within a test, so the order of messages matters: the first valid one sets up the windows, a
 * memory response ends the read requests, and a change of link changes the layout.
 */
#include "LiveFrames.h"
#include "WindowTest.h"
#include "app/PUPWait.h"
#include "link/CommsLink.h"
#include "logging/DebugDisp.h"
#include "logging/TelemetrySetup.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/Twips.h"
#include "tuning/GraphWin.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

class CurrentValuesTest : public WindowTest {
protected:
    QString text(const char* name) { return labelText(name); }
    QColor back(const char* name) { return Colours::backColour(&control<QWidget>(name)); }
    bool shown(const char* name) { return !control<QWidget>(name).isHidden(); }
    // Counts the direct read frames (type 112, 0x70) written since the port was last emptied. The
    // call empties it again, so a second call counts only newer frames.
    int readRequests() { return static_cast<int>(framesOfType(port.takeWritten(), 112).size()); }
};

TEST_F(CurrentValuesTest, directTelemetryShowsEveryValueOfBothMotors) {
    port.feed(directTelemetry());

    const std::pair<const char*, const char*> labels[] = {
        {"ElecAngletb_0", "90"},  {"AxisRatetb_0", "2.5"},  {"AxisErrortb_0", "-1.0"},
        {"AxisPtb_0", "2.50"},    {"AxisItb_0", "-0.25"},   {"AxisDtb_0", "0.52"},
        {"ExtGaintb_0", "100%"},  {"AxisPowertb_0", "50%"}, {"AxisAngletb_0", "25.0"},
        {"ElecAngletb_1", "-45"}, {"AxisRatetb_1", "-4.0"}, {"AxisErrortb_1", "0.4"},
        {"AxisPtb_1", "1.00"},    {"AxisItb_1", "0.25"},    {"AxisDtb_1", "-1.00"},
        {"ExtGaintb_1", "75%"},   {"AxisPowertb_1", "25%"}, {"AxisAngletb_1", "5.0"},
        {"Voltagetb", "11.5"},    {"Switchtb", "On"},       {"Versiontb", "1.07"},
    };
    for (const auto& [name, expected] : labels)
        EXPECT_EQ(text(name), QString::fromLatin1(expected)) << name;

    const CurrentValues& store = main->state().currentValues;
    // The store keeps the values unrounded behind the labels: 0.515625 is shown as 0.52 and
    // 0.3984375 as 0.4. Both are exact in binary (33/64 and 51/128), so the floats can be compared
    // for equality.
    EXPECT_EQ(store.MotorTelemetry[0].Dcomp, 0.515625f);
    EXPECT_EQ(store.MotorTelemetry[1].AxisError, 0.3984375f);
    EXPECT_EQ(store.Voltage, 11.5f);
    EXPECT_EQ(main->state().ConnectedAxis, 3);
    EXPECT_FALSE(main->state().ViaNavrix);
}

TEST_F(CurrentValuesTest, labelsSitInTheirCaptionedFrames) {
    const std::pair<const char*, const char*> captions[] = {
        {"ElecAngletb_1", "Phase"}, {"AxisRatetb_1", "Rate"},   {"AxisErrortb_1", "Error"},
        {"AxisPtb_1", "P"},         {"AxisItb_1", "I"},         {"AxisDtb_1", "D"},
        {"AxisPowertb_1", "Power"}, {"AxisAngletb_1", "Angle"}, {"ExtGaintb_1", "Ext Gain"}};
    for (const auto& [name, caption] : captions) {
        EXPECT_EQ(captionOf(control<QWidget>(name)), QString::fromLatin1(caption)) << name;
    }
    // The captions are the same whichever motor they belong to, so the enclosing frames have to
    // show that these labels are the second motor's.
    EXPECT_TRUE(control<QGroupBox>("MotorValuesfr_1").isAncestorOf(&control<QWidget>("AxisRatetb_1")));
    EXPECT_TRUE(control<QGroupBox>("GainSettingsfr_1").isAncestorOf(&control<QWidget>("ExtGaintb_1")));
    EXPECT_EQ(control<QWidget>("Voltagetb").toolTip(),
              QStringLiteral("Current supply voltage for the QMT motor driver"));
}

TEST_F(CurrentValuesTest, firstDirectMessageBringsUpTheWorkingWindows) {
    port.feed(directTelemetry());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->graphWin().isVisible());
    EXPECT_TRUE(main->telemetrySetup().isVisible());
    EXPECT_FALSE(main->pupWait().isVisible());
    EXPECT_FALSE(main->commsLink().isVisible());
    EXPECT_TRUE(main->state().DisplayShown);
    EXPECT_FALSE(shown("NavrixConnectFr"));
    EXPECT_FALSE(main->pupWait().InputSwitchTimer().isEnabled());

    // Shown by hand as a mark: if the second message repeated the set-up, it would hide the frame
    // again.
    control<QGroupBox>("NavrixConnectFr").setVisible(true);
    port.feed(directTelemetry());
    EXPECT_TRUE(shown("NavrixConnectFr")) << "the set-up is done once";
}

TEST_F(CurrentValuesTest, statusByteDrivesButtonHslAndTuningIndicators) {
    EXPECT_FALSE(shown("ButtonFr"));
    EXPECT_EQ(back("HSLValid"), Colours::kRed);

    // 0x81 sets bits 7 and 0, which between them give the pressed button and the valid HSL. The
    // later 0x30 clears both and sets bits 4 and 5, which light the two tuning drives.
    port.feed(directTelemetry({.status = 0x81}));
    EXPECT_TRUE(shown("ButtonFr")) << "made visible by the first press";
    EXPECT_EQ(text("Switchtb"), QStringLiteral("On"));
    EXPECT_EQ(back("HSLValid"), Colours::kGreen);
    EXPECT_EQ(back("TestDrivecb_0"), Colours::kLightGrey);
    EXPECT_EQ(back("TestDrivecb_1"), Colours::kLightGrey);

    port.feed(directTelemetry({.status = 0x30}));
    EXPECT_EQ(text("Switchtb"), QStringLiteral("Off"));
    EXPECT_TRUE(shown("ButtonFr")) << "stays once shown";
    EXPECT_EQ(back("HSLValid"), Colours::kRed);
    EXPECT_EQ(back("TestDrivecb_0"), Colours::kGreen);
    EXPECT_EQ(back("TestDrivecb_1"), Colours::kGreen);
}

TEST_F(CurrentValuesTest, powerOfZeroShowsOffAndOtherwiseWholePercent) {
    // Only an exact zero reads OFF. A power of 1 is under half a percent and so shows 0%, while
    // 128 is just over half of 255 and shows 50%.
    const std::pair<int, const char*> cases[] = {{0, "OFF"}, {1, "0%"}, {255, "100%"}, {128, "50%"}};
    for (const auto& [power, expected] : cases) {
        port.feed(directTelemetry({.power0 = power}));
        EXPECT_EQ(text("AxisPowertb_0"), QString::fromLatin1(expected)) << power;
    }
}

TEST_F(CurrentValuesTest, hardwareBitThreeHidesTheSecondMotorOnEveryMessage) {
    port.feed(directTelemetry({.hardware = 0x08}));
    EXPECT_FALSE(shown("MotorValuesfr_1"));
    EXPECT_FALSE(shown("MotorConfigfr_1"));
    EXPECT_EQ(main->widthTwips(), 5865);

    // Undoes part of the layout by hand. The next direct message must hide the frame again,
    // because on this link the layout is applied with each message and not just when the hardware
    // byte changes.
    control<QGroupBox>("MotorConfigfr_1").setVisible(true);
    port.feed(directTelemetry({.hardware = 0x08}));
    EXPECT_FALSE(shown("MotorConfigfr_1"));

    // 0xF7 sets every bit except bit 3, so this also shows that no other hardware bit hides the
    // second motor.
    port.feed(directTelemetry({.hardware = 0xF7}));
    EXPECT_TRUE(shown("MotorValuesfr_1"));
    EXPECT_TRUE(shown("MotorConfigfr_1"));
    EXPECT_EQ(main->widthTwips(), 9720);
}

TEST_F(CurrentValuesTest, versionIsWrittenOnlyWhenItChanges) {
    EXPECT_EQ(text("Versiontb"), QStringLiteral("-"));
    port.feed(directTelemetry({.minor = 0, .major = 0}));
    EXPECT_EQ(text("Versiontb"), QStringLiteral("-")) << "0.00 is the start value";
    port.feed(directTelemetry({.minor = 7, .major = 1}));
    EXPECT_EQ(text("Versiontb"), QStringLiteral("1.07"));
    // A repeated 1.07 would overwrite the mark, so its survival shows that the label was not
    // written. The minor number is padded to two digits: 7 gives 1.07 and 12 gives 2.12.
    control<QLabel>("Versiontb").setText(QStringLiteral("mark"));
    port.feed(directTelemetry({.minor = 7, .major = 1}));
    EXPECT_EQ(text("Versiontb"), QStringLiteral("mark"));
    port.feed(directTelemetry({.minor = 12, .major = 2}));
    EXPECT_EQ(text("Versiontb"), QStringLiteral("2.12"));
}

TEST_F(CurrentValuesTest, directMessagesRequestTheConfigurationUntilItIsLoaded) {
    port.takeWritten();
    // Three messages in one feed give three requests: the read is repeated with each direct
    // message until a memory response arrives, so a request that gets no answer is followed by
    // another.
    port.feed(directTelemetry() + directTelemetry() + directTelemetry());
    EXPECT_EQ(readRequests(), 3);
    EXPECT_EQ(text("MemReqtb"), QStringLiteral("Reading ..."));
    port.feed(memoryResponse()); // the driver answers the read
    port.feed(directTelemetry());
    EXPECT_EQ(readRequests(), 0);
}

TEST_F(CurrentValuesTest, shiftClickOnTheVoltageShowsTheDebugWindow) {
    port.feed(directTelemetry());
    clickWidget(control<QWidget>("Voltagetb"));
    EXPECT_FALSE(main->debugDisp().isVisible());
    EXPECT_FALSE(shown("DebugIDFr"));

    platform.setShiftHeld(true);
    clickWidget(control<QWidget>("Voltagetb"));
    EXPECT_TRUE(main->debugDisp().isVisible());
    EXPECT_TRUE(shown("DebugIDFr"));
}

class RelayedValuesTest : public CurrentValuesTest {};

TEST_F(RelayedValuesTest, allAxesValidLightsEveryLampAndBringsUpTheWindows) {
    // 0x70 joins the valid bits of the three axes: 0x10 for axis 0, 0x20 for axis 1 and 0x40 for
    // axis 2.
    port.feed(relayedTelemetry(1, 0x70));
    for (const char* lamp : {"QMTHSLValidInd_0", "QMTHSLValidInd_1", "QMTHSLValidInd_2"})
        EXPECT_EQ(back(lamp), Colours::kGreen) << lamp;
    EXPECT_EQ(back("HSLValid"), Colours::kGreen);
    EXPECT_EQ(back("TestDrivecb_0"), Colours::kLightGrey);
    EXPECT_EQ(back("QMTAxisSelcb_1"), Colours::kGreen);
    EXPECT_EQ(back("QMTAxisSelcb_0"), Colours::kLightGrey);
    EXPECT_EQ(main->state().ConnectedAxis, 1);
    EXPECT_TRUE(main->state().ViaNavrix);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(shown("NavrixConnectFr"));
    // The message comes from axis 1, yet its values go to the labels of motor 0, the column that
    // stays visible in the one-motor layout.
    EXPECT_EQ(text("AxisRatetb_0"), QStringLiteral("2.5"));
    EXPECT_EQ(text("ExtGaintb_0"), QStringLiteral("42%"));
    EXPECT_EQ(text("Voltagetb"), QStringLiteral("11.5"));
}

TEST_F(RelayedValuesTest, noHslBitKeepsWaitingAndShowsTheTuningDrive) {
    // 0x80 is the tuning drive bit without any valid bit. The indicator follows it at once, but
    // the working windows need at least one valid axis, so the waiting window stays.
    port.feed(relayedTelemetry(0, 0x80));
    EXPECT_FALSE(main->state().DisplayShown);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->pupWait().isVisible());
    EXPECT_EQ(back("TestDrivecb_0"), Colours::kGreen);
}

TEST_F(RelayedValuesTest, hslOfAnotherAxisDoesNotValidateTheWatchedOne) {
    // The message comes from axis 0 while only axis 1 has its valid bit set. The three lamps
    // report their own axes; HSLValid follows the axis the message is from.
    port.feed(relayedTelemetry(0, 0x20));
    EXPECT_EQ(back("QMTHSLValidInd_1"), Colours::kGreen);
    EXPECT_EQ(back("QMTHSLValidInd_0"), Colours::kRed);
    EXPECT_EQ(back("HSLValid"), Colours::kRed);
    EXPECT_TRUE(main->state().DisplayShown) << "any valid axis brings the windows up";
}

TEST_F(RelayedValuesTest, switchesToTheOneMotorLayoutOnceAndBackOnDirectTelemetry) {
    port.feed(directTelemetry());
    ASSERT_TRUE(shown("MotorConfigfr_1"));
    port.feed(relayedTelemetry(0, 0x10));
    EXPECT_FALSE(shown("MotorConfigfr_1"));
    EXPECT_FALSE(shown("MotorValuesfr_1"));
    EXPECT_FALSE(shown("MotorSelcb_1"));
    EXPECT_EQ(main->widthTwips(), 5865);

    // The same mark as in the direct hardware test, with the opposite result: the relayed layout
    // is applied when the link changes, not with each message.
    control<QGroupBox>("MotorConfigfr_1").setVisible(true);
    port.feed(relayedTelemetry(0, 0x10));
    EXPECT_TRUE(shown("MotorConfigfr_1")) << "later relayed messages leave the layout alone";

    port.feed(directTelemetry());
    EXPECT_TRUE(shown("MotorSelcb_1"));
    EXPECT_TRUE(shown("MotorValuesfr_1"));
    EXPECT_EQ(main->widthTwips(), 9720);
    EXPECT_FALSE(main->state().ViaNavrix);
}

TEST_F(RelayedValuesTest, oneMotorWidthHoldsEveryControlButTheSecondMotor) {
    port.feed(directTelemetry());
    // Pending layout and resize events have to run before width() is read, or it could still
    // report the earlier size.
    QApplication::processEvents();
    EXPECT_EQ(main->width(), Twips::toPixels(9720));
    port.feed(relayedTelemetry(0, 0x70));
    QApplication::processEvents();
    EXPECT_EQ(main->width(), Twips::toPixels(5865)) << "the layout must not hold the window wider";
    for (const char* name : {"ConfigFr", "TargetFr", "NavrixConnectFr", "VoltageFr", "MotorConfigfr_0",
                             "MotorValuesfr_0", "TestModefr"}) {
        QWidget* frame = &control<QWidget>(name);
        // A widget's own position is relative to its parent, so the corner is mapped to the window
        // first; otherwise the right edge of a nested frame would come out too small.
        const QRect inWindow(frame->mapTo(main.get(), QPoint(0, 0)), frame->size());
        EXPECT_LE(inWindow.right(), main->width()) << frame->objectName().toStdString();
    }
    port.feed(directTelemetry());
    QApplication::processEvents();
    EXPECT_EQ(main->width(), Twips::toPixels(9720));
}

TEST_F(RelayedValuesTest, requestsTheRelayedReadOnceAndNotAfterALoad) {
    port.takeWritten();
    // Two messages from axis 2 and one from axis 1 lead to a single read: neither a repeat nor a
    // change of the reporting axis asks again, unlike the direct link.
    port.feed(relayedTelemetry(2, 0x40) + relayedTelemetry(2, 0x40) + relayedTelemetry(1, 0x40));
    const auto reads = framesOfType(port.takeWritten(), 130);
    ASSERT_EQ(reads.size(), 1u);
    // The axis byte is 0x80 + 0, taken from the selection; the reporting axes would give 0x82 or
    // 0x81. The checksum 04 + 82 + 80 = 106 is kept as 06.
    EXPECT_EQ(reads[0], hexBytes("5a04828006")) << "relayed read for the selected axis, Tilt";
}

TEST_F(RelayedValuesTest, noReadWhenAConfigurationIsAlreadyLoaded) {
    port.feed(memoryResponse()); // the driver answers the read
    // Drops what was written so far, so that the check below sees only what the relayed message
    // causes.
    port.takeWritten();
    port.feed(relayedTelemetry(0, 0x10));
    EXPECT_TRUE(port.takeWritten().isEmpty());
}

TEST_F(RelayedValuesTest, axisAboveTwoIsIgnored) {
    port.takeWritten();
    // 3 is one past the last axis and also the value ConnectedAxis already holds, so the link
    // kind, labels and lamps are needed to show that the message was dropped whole. Both messages
    // carry valid bits, which must not count either.
    port.feed(relayedTelemetry(3, 0x70) + relayedTelemetry(255, 0xF0));
    EXPECT_EQ(main->state().ConnectedAxis, 3);
    EXPECT_FALSE(main->state().ViaNavrix);
    EXPECT_FALSE(main->state().DisplayShown);
    EXPECT_EQ(text("AxisRatetb_0"), QStringLiteral("-"));
    EXPECT_EQ(back("QMTHSLValidInd_0"), Colours::kRed);
    EXPECT_TRUE(port.takeWritten().isEmpty());

    port.feed(relayedTelemetry(2, 0x40));
    EXPECT_EQ(main->state().ConnectedAxis, 2) << "the link goes on with the next good message";
}

} // namespace
