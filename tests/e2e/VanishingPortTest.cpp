#include "Harness.h"
#include "ScriptedPlatform.h"
#include "app/MainEntry.h"
#include "link/CommsLink.h"
#include "platform/QtSerialPort.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(VanishingPort, aDeviceThatGoesAwayIsReportedOnceAndSendingStops) {
    auto pty = std::make_unique<PtyPair>();
    ASSERT_TRUE(pty->ok());
    PortTable table;
    table.setDevice(10, pty->slavePath());
    QtSerialPort serial(table);
    ScriptedPlatform platform;
    MainEntry main(platform, serial, table);
    ASSERT_TRUE(main.commsLink().PortReady());
    QTest::qWait(700); // the wait window has sent its first select and read request
    EXPECT_FALSE(pty->readFor(100).isEmpty());

    pty.reset(); // the adapter is pulled out
    platform.answerBox(MsgResult::Ok);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !platform.boxes().empty(); }, 5000));
    QTest::qWait(1500); // more ticks of the wait window try to send
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Comms Port"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error writing to comms port: ")));
    EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral(". Please reselect comms port")));
    EXPECT_FALSE(main.commsLink().PortReady());
}

} // namespace
