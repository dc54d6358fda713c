#include "Harness.h"
#include "RecordingPort.h"
#include "ScriptedPlatform.h"
#include "app/MainEntry.h"
#include "app/PUPWait.h"
#include "link/CommsLink.h"
#include "platform/QtSerialPort.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Two frames back to back, each ending in the sum of its length and type: 03 + 83 = 86, then 03 +
// 70 = 73.
const QByteArray kSelectTiltAndRead = QByteArray::fromHex("5a0383865a037073");

TEST(VanishingPort, aDeviceThatGoesAwayIsReportedOnceAndSendingStops) {
    auto pty = std::make_unique<PtyPair>();
    ASSERT_TRUE(pty->ok());
    // Port 10 is a link to the pseudo-terminal that goes when the adapter does, as its device node would:
    // the tool tries the port again, and another test may open a terminal under the same number.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString device = folder.filePath(QStringLiteral("ttyUSB0"));
    ASSERT_TRUE(QFile::link(pty->slavePath(), device));
    PortTable table;
    table.setDevice(10, device);
    QtSerialPort serial(table);
    RecordingPort port(serial);
    ScriptedPlatform platform;
    MainEntry main(platform, port, table);
    ASSERT_TRUE(main.commsLink().PortReady());
    QByteArray wire;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            wire += pty->readFor(1);
            return wire.contains(kSelectTiltAndRead);
        },
        kSlowStartMs))
        << "the device never heard the wait window's first select: " << wire.toHex().toStdString();

    pty.reset(); // the adapter is pulled out
    QFile::remove(device);
    platform.answerBox(MsgResult::Ok);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !platform.boxes().empty(); }, kSlowStartMs));
    const qsizetype writtenWhenReported = port.written().size();
    // Two more select ticks of the wait window come: a tick that finds the phase clear selects and sets it.
    int selectTicks = 0;
    bool phase = main.pupWait().SwitchPhase();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const bool now = main.pupWait().SwitchPhase();
            if (now && !phase)
                ++selectTicks;
            phase = now;
            return selectTicks == 2;
        },
        kSlowStartMs))
        << "the wait window stopped ticking";
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Comms Port"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error writing to comms port: ")));
    EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral(". Please reselect comms port")));
    EXPECT_FALSE(main.commsLink().PortReady());
    EXPECT_EQ(port.written().size(), writtenWhenReported) << "a select after the report reached the port";
}

} // namespace
