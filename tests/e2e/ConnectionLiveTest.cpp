/*
 * Runs the window set against a live simulator and checks how a connection comes up and how a gain
 * travels to the driver and back. Each test passes the simulator's options to startWith, waits
 * until a window or label reaches the wanted state, and then looks at labels, visibility, shared
 * state and the bytes written to the port. A direct driver and one behind the Navrix take
 * different paths: a plain read request for the first, a select followed by a relayed read for the
 * second. Events must keep running during a wait, or neither timers nor the port would make
 * progress.
 */
#include "SimulatorWindowSet.h"
#include "app/PUPWait.h"
#include "link/CommsLink.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "tuning/GainPanel.h"
#include "tuning/GraphWin.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The frames are sync, length, contents and check, the check being the low byte of the sum from
// the length on: 0x03 + 0x83 = 0x86. For the relayed read it is 0x04 + 0x82 + 0x80 = 0x106, so
// 0x06.
const QByteArray kSelectTilt = QByteArray::fromHex("5a038386");
const QByteArray kDirectRead = QByteArray::fromHex("5a037073");
const QByteArray kRelayedReadTilt = QByteArray::fromHex("5a04828006");

using ConnectionLive = SimulatorWindowSet;

TEST_F(ConnectionLive, directDriverBringsUpTheWorkingWindowsAndItsConfigurationIsRead) {
    startWith({});
    ASSERT_TRUE(waitFor([&] { return main->isVisible(); }, kSlowStartMs));
    EXPECT_FALSE(main->pupWait().isVisible());
    EXPECT_FALSE(main->commsLink().isVisible());
    EXPECT_TRUE(main->graphWin().isVisible());
    EXPECT_GE(countOccurrences(port->written(), kDirectRead), 1);
    // The main window shows before the configuration has arrived, so the labels can be relied on
    // only after this second wait.
    ASSERT_TRUE(
        waitFor([&] { return main->state().GainsHaveBeenLoaded && label("MemReqtb") == QLatin1String("OK"); },
                kSlowStartMs));
    EXPECT_EQ(label("Versiontb"), QStringLiteral("1.05"));
    EXPECT_FALSE(main->state().ViaNavrix);
    EXPECT_EQ(main->widthTwips(), 9720);
}

TEST_F(ConnectionLive, navrixAnswersTheWaitWindowsSelectAndTheRelayedReadForTiltFollows) {
    startWith({QStringLiteral("--navrix")});
    ASSERT_TRUE(waitFor([&] { return main->isVisible(); }, kSlowStartMs));
    const QByteArray wire = port->written();
    EXPECT_GE(countOccurrences(wire, kSelectTilt), 1);
    // If no relayed read had been sent, its index would be -1 and the comparison would fail, so
    // this checks its presence as well as the order.
    EXPECT_LT(wire.indexOf(kSelectTilt), wire.indexOf(kRelayedReadTilt)) << wire.toHex().toStdString();
    ASSERT_TRUE(waitFor([&] { return label("MemReqtb") == QLatin1String("OK"); }, 5000));
    EXPECT_EQ(countOccurrences(port->written(), kRelayedReadTilt), 1) << "the relayed decoder asks once";
    EXPECT_TRUE(main->state().ViaNavrix);
    EXPECT_EQ(main->state().ConnectedAxis, 0);
    EXPECT_EQ(main->widthTwips(), 5865);
    EXPECT_FALSE(main->findChild<QGroupBox*>(QStringLiteral("MotorConfigfr_1"))->isVisibleTo(main.get()));
    EXPECT_FALSE(main->graphWin().gainPanel().MotorSelcb[1]->isVisibleTo(&main->graphWin()));
    EXPECT_TRUE(main->findChild<QGroupBox*>(QStringLiteral("NavrixConnectFr"))->isVisibleTo(main.get()));
    EXPECT_EQ(label("Versiontb"), QStringLiteral("1.05"));
}

TEST_F(ConnectionLive, withoutAValidHslInputTheWaitGoesOnSelectingEverySecond) {
    startWith({QStringLiteral("--navrix"), QStringLiteral("--hsl"), QStringLiteral("0")});
    // 3.5 s from the first select: 3 at one a second, 2 or 4 when a tick runs half a second late.
    const std::optional<int> selects = countAfterFirst(
        [&](int ms) {
            QTest::qWait(ms);
            // QTest::qWait handles events while it waits. A plain sleep would stop the timer that
            // sends the selects, and the count would stand still.
            return countOccurrences(port->written(), kSelectTilt);
        },
        kSlowStartMs, 3500);
    ASSERT_TRUE(selects) << "the wait window never selected";
    EXPECT_GE(*selects, 2) << port->written().toHex().toStdString();
    EXPECT_LE(*selects, 4) << port->written().toHex().toStdString();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->pupWait().isVisible());
    EXPECT_TRUE(main->state().ViaNavrix) << "relayed telemetry arrives all the same";
}

TEST_F(ConnectionLive, editedGainWrittenToTheDriverComesBackFromIt) {
    startWith({});
    ASSERT_TRUE(
        waitFor([&] { return main->isVisible() && label("MemReqtb") == QLatin1String("OK"); }, kSlowStartMs));
    EXPECT_EQ(label("PTermtb_0"), QStringLiteral("100"));
    EXPECT_EQ(label("Freqtb_0"), QStringLiteral("8.0"));
    EXPECT_EQ(label("Polestb_1"), QStringLiteral("14"));

    // The answer must be in place before the click that asks for it.
    platform.answerInput(QStringLiteral("175"));
    QTest::mouseClick(main->findChild<ClickLabel*>(QStringLiteral("PTermtb_0")), Qt::LeftButton);
    auto* write = main->findChild<QPushButton*>(QStringLiteral("WriteConfigcb"));
    EXPECT_EQ(Colours::backColour(write), Colours::kGreen);
    write->click();
    // Checked right after the click, before events run again. It also shows that the old "OK" is
    // gone, so the wait below can end only on a new one.
    EXPECT_EQ(label("MemReqtb"), QStringLiteral("Writing ..."));
    ASSERT_TRUE(waitFor([&] { return label("MemReqtb") == QLatin1String("OK"); }, 3000));
    EXPECT_EQ(Colours::backColour(write), Colours::kLightGrey) << "the driver's answer is unpacked";

    // A local change that is never written must not survive a read: the value comes from the driver.
    main->PutP(50, 0);
    EXPECT_EQ(label("PTermtb_0"), QStringLiteral("50"));
    main->findChild<QPushButton*>(QStringLiteral("ReadConfigcb"))->click();
    ASSERT_TRUE(waitFor([&] { return label("MemReqtb") == QLatin1String("OK"); }, 3000));
    EXPECT_EQ(label("PTermtb_0"), QStringLiteral("175"));
    // The other axis keeps its 100, so the write changed the edited gain alone.
    EXPECT_EQ(label("PTermtb_1"), QStringLiteral("100"));
}

} // namespace
