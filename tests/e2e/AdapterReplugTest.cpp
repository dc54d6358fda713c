#include "Frames.h"
#include "Harness.h"
#include "RecordingPort.h"
#include "ScriptedPlatform.h"
#include "app/MainEntry.h"
#include "link/CommsLink.h"
#include "platform/QtSerialPort.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QByteArray kSelectTiltAndRead = QByteArray::fromHex("5a0383865a037073");
const QByteArray kReadRequest = QByteArray::fromHex("5a037073");

// A USB serial adapter that can be pulled out and plugged back in: port 10 is a link in a folder of
// its own that points at a pseudo-terminal, and plugging in again points it at a new one. Every
// other port number names nothing, so that a scan finds port 10 alone.
class Adapter : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        device = folder.filePath(QStringLiteral("ttyUSB0"));
        plugIn();
        for (int n = PortTable::kFirstPort; n <= PortTable::kLastPort; ++n)
            table.setDevice(n, n == 10 ? device : folder.filePath(QStringLiteral("none%1").arg(n)));
        serial = std::make_unique<QtSerialPort>(table);
        port = std::make_unique<RecordingPort>(*serial);
        main = std::make_unique<MainEntry>(platform, *port, table);
        ASSERT_TRUE(main->commsLink().PortReady());
    }
    void TearDown() override {
        main.reset();
        port.reset();
        serial.reset();
    }

    void plugIn() {
        pty = std::make_unique<PtyPair>();
        ASSERT_TRUE(pty->ok());
        QFile::remove(device);
        ASSERT_TRUE(QFile::link(pty->slavePath(), device));
    }
    // Its device node goes with it, so a pseudo-terminal that another test opens later under the same
    // number is not taken for the adapter coming back.
    void pullOut() {
        pty.reset();
        QFile::remove(device);
    }

    /// Lets events run until the device has heard bytes for which done() holds.
    bool deviceHears(const std::function<bool(const QByteArray&)>& done) {
        QByteArray wire;
        return QTest::qWaitFor(
            [&] {
                wire += pty->readFor(1);
                return done(wire);
            },
            kSlowStartMs);
    }
    bool deviceHears(const QByteArray& bytes) {
        return deviceHears([&](const QByteArray& wire) { return wire.contains(bytes); });
    }
    QPushButton& button(const char* name) {
        return *main->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    void expectOneLossBox() {
        const auto boxes = platform.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Comms Port"));
        EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error writing to comms port: ")));
        EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral(". Please reselect comms port")));
        EXPECT_GT(boxes[0].text.size(),
                  QStringLiteral("Error writing to comms port: . Please reselect comms port").size())
            << "the system's reason is shown";
    }

    QTemporaryDir folder;
    QString device;
    std::unique_ptr<PtyPair> pty;
    ScriptedPlatform platform;
    PortTable table;
    std::unique_ptr<QtSerialPort> serial;
    std::unique_ptr<RecordingPort> port;
    std::unique_ptr<MainEntry> main;
};

TEST_F(Adapter, theSendThatFindsItGoneReportsItOnceAndNothingMoreIsWritten) {
    ASSERT_TRUE(deviceHears(kSelectTiltAndRead));
    pullOut();
    platform.answerBox(MsgResult::Ok);
    button("ReadConfigcb").click(); // no event has run since the pull: this send is the first to meet it
    ASSERT_EQ(platform.boxes().size(), 1u) << "the failing send itself reports";
    EXPECT_FALSE(main->commsLink().PortReady());
    const qsizetype writtenWhenReported = port->written().size();
    QTest::qWait(1500); // three wait-window ticks and the receiver's own view of the loss
    expectOneLossBox();
    EXPECT_EQ(port->written().size(), writtenWhenReported) << "a send after the report reached the port";
}

TEST_F(Adapter, lostWhileOnlyReceivingIsReportedOnce) {
    ASSERT_TRUE(deviceHears(kSelectTiltAndRead));
    pty->write(typedFrame(121, QByteArray(45, '\0'))); // a driver: the working windows come up
    ASSERT_TRUE(deviceHears(kReadRequest));
    pty->write(typedFrame(120, QByteArray(60, '\0'))); // its configuration: the tool has nothing to send
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->state().GainsHaveBeenLoaded; }, kSlowStartMs));
    const qsizetype writtenBeforePull = port->written().size();

    platform.answerBox(MsgResult::Ok);
    pullOut();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !platform.boxes().empty(); }, kSlowStartMs))
        << "a loss seen only by the receiver went unreported";
    EXPECT_FALSE(main->commsLink().PortReady());
    QTest::qWait(1500); // link ticks notice the lost telemetry meanwhile
    expectOneLossBox();
    EXPECT_EQ(port->written().size(), writtenBeforePull);
}

TEST_F(Adapter, pluggedBackInScanReconnectsAndTheNextReadRequestArrives) {
    ASSERT_TRUE(deviceHears(kSelectTiltAndRead));
    platform.answerBox(MsgResult::Ok);
    pullOut();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !platform.boxes().empty(); }, kSlowStartMs));

    plugIn();
    main->commsLink().findChild<QPushButton*>(QStringLiteral("RescanCOMportscb"))->click();
    EXPECT_TRUE(main->commsLink().PortReady());
    EXPECT_EQ(main->commsLink().CurrentPort(), 10);
    EXPECT_TRUE(deviceHears(kSelectTiltAndRead)) << "the wait window's offers do not reach the adapter";
    expectOneLossBox();
}

} // namespace
