/*
 * Drives the CommsLink of a real main window through a fake port, a fake clock and a platform that
 * records message boxes. Bytes given to port.feed take the way of received data, port.takeWritten
 * returns what was sent, and clock.advance lets the link's timers run. The tests cover the framing
 * of messages, the quality label, the reporting of a lost link and the opening of the port,
 * including retries when its device is absent at start-up.
 */
#include "link/CommsLink.h"
#include "Frames.h"
#include "WindowTest.h"
#include "link/MessageSender.h"

#include <QLabel>
#include <functional>

namespace {

class CommsLinkTest : public WindowTest {
protected:
    CommsLink& link() { return main->commsLink(); }
    QString quality() { return control<QLabel>("CommsQualitylb").text(); }

    void feedTelemetryFrames(int count, int type = 121) {
        QByteArray frames;
        for (int i = 0; i < count; ++i)
            frames += typedFrame(type, QByteArray(type == 121 ? 45 : 22, '\0'));
        port.feed(frames);
    }
};

TEST_F(CommsLinkTest, opensPortTenAtStartUp) {
    EXPECT_EQ(port.openedPort(), 10);
    EXPECT_TRUE(link().PortReady());
    EXPECT_EQ(link().CurrentPort(), 10);
}

TEST_F(CommsLinkTest, sendMessageFramesTheMessageByteExact) {
    // Throws away what start-up has sent, so that the comparison sees only this test's bytes.
    port.takeWritten();
    // Element 0 is the length, counting itself and the check, and the last element is the sum of
    // those before it: 3 + 112 = 115, or 73 in hex. The sync byte 5a goes out in front and is not
    // counted.
    const std::int16_t read[] = {3, 112, 115};
    link().SendMessage(read);
    EXPECT_EQ(port.takeWritten(), hexBytes("5a037073"));
    // The sum 3 + 254 = 257 does not fit in a byte and goes out as 01.
    const std::int16_t restart[] = {3, 254, 257};
    link().SendMessage(restart);
    EXPECT_EQ(port.takeWritten(), hexBytes("5a03fe01"));
    const std::int16_t highElements[] = {4, 300, 511, 0x1234};
    link().SendMessage(highElements);
    EXPECT_EQ(port.takeWritten(), hexBytes("5a042cff34")) << "only the low 8 bits of each element go out";
    const std::int16_t tooShort[] = {2, 112, 114};
    link().SendMessage(tooShort);
    EXPECT_EQ(port.takeWritten(), hexBytes("5a")) << "a length below 3 stops after the sync byte";
}

TEST_F(CommsLinkTest, whatIsSentThroughTheMessageSenderGoesOnTheWire) {
    port.takeWritten();
    // Calls through the base class, to show that code knowing only MessageSender reaches the same
    // port with the same framing.
    MessageSender& sender = link();
    const std::int16_t selectRoll[] = {3, 132, 135};
    sender.SendMessage(selectRoll);
    EXPECT_EQ(port.takeWritten(), hexBytes("5a038487"));
}

TEST_F(CommsLinkTest, writeFailureIsReportedOnceAndLaterSendsAreDropped) {
    port.takeWritten();
    port.failWrites(QStringLiteral("Input/output error"));
    platform.answerBox(MsgResult::Ok);
    const std::int16_t read[] = {3, 112, 115};
    link().SendMessage(read);
    link().SendMessage(read);
    link().SendMessage(read);
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Comms Port"));
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("Error writing to comms port: Input/output error. Please reselect comms port"));
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    // The first failure takes the port out of use. The two later sends find it not ready and are
    // dropped, so no second box appears.
    EXPECT_FALSE(link().PortReady());
    EXPECT_TRUE(port.written().isEmpty());
}

TEST_F(CommsLinkTest, qualityLabelStartsBlankThenFollowsGoodFramesPerTick) {
    EXPECT_EQ(quality(), QStringLiteral(" "));
    feedTelemetryFrames(50);
    // The label is updated every 500 ms, and 50 good frames in that time make 100%. So 48 frames
    // give 96%, and a tick without frames gives 0%, because the count starts again at each tick.
    clock.advance(500);
    EXPECT_EQ(quality(), QStringLiteral("100%"));
    feedTelemetryFrames(48);
    clock.advance(500);
    EXPECT_EQ(quality(), QStringLiteral("96%"));
    clock.advance(500);
    EXPECT_EQ(quality(), QStringLiteral("0%"));
}

TEST_F(CommsLinkTest, framesWithAWrongCheckDoNotCount) {
    QByteArray frames;
    for (int i = 0; i < 50; ++i) {
        QByteArray f = typedFrame(121, QByteArray(45, '\0'));
        // Spoils the last byte, the check, in 5 of the 50 frames. The 45 good ones make 90%, which
        // also shows that a bad frame does not cost the good one after it.
        if (i % 10 == 0)
            f[f.size() - 1] = char(f[f.size() - 1] + 1);
        frames += f;
    }
    port.feed(frames);
    clock.advance(500);
    EXPECT_EQ(quality(), QStringLiteral("90%"));
}

class CountingListener : public CommsLossListener {
public:
    void PutCommsJustWentBad() override { ++calls; }
    int calls = 0;
};

TEST_F(CommsLinkTest, lostTelemetryIsReportedOncePerLoss) {
    CountingListener listener;
    link().setCommsLossListener(&listener);
    feedTelemetryFrames(5);
    // The link is good as soon as telemetry arrives, without waiting for a tick.
    EXPECT_TRUE(link().GetCommsGood());
    clock.advance(1000);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FALSE(link().GetCommsGood());
    clock.advance(3000);
    EXPECT_EQ(listener.calls, 1);
    // A single frame, here of the other telemetry type, makes the link good again, so the silence
    // after it is a new loss with its own report.
    feedTelemetryFrames(1, 122);
    clock.advance(1000);
    EXPECT_EQ(listener.calls, 2);
}

// The tuning window warns of a lost link in a modal box: the link ticks go on while it is open.
class BoxOpeningListener : public CommsLossListener {
public:
    explicit BoxOpeningListener(std::function<void()> whileOpen) : m_whileOpen(std::move(whileOpen)) {}
    void PutCommsJustWentBad() override {
        ++calls;
        // Only the first call opens the pretended box. The callback moves the clock on, which
        // could report another loss from within, and running it again would nest without end.
        if (calls == 1)
            m_whileOpen();
    }
    int calls = 0;

private:
    std::function<void()> m_whileOpen;
};

TEST_F(CommsLinkTest, ticksWhileTheLossBoxIsOpenDoNotWarnAgain) {
    // The clock moves while the report is still being handled, as in a modal box with its own
    // event loop. The link must already count the loss as reported before it calls the listener.
    BoxOpeningListener listener([&] { clock.advance(2000); });
    link().setCommsLossListener(&listener);
    feedTelemetryFrames(5);
    clock.advance(1000);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FALSE(link().GetCommsGood());
}

TEST_F(CommsLinkTest, telemetryResumingWhileTheLossBoxIsOpenLeavesTheLinkGood) {
    BoxOpeningListener listener([&] {
        // 700 ms contain at least one tick of the lost link before the telemetry resumes, still
        // inside the listener's call.
        clock.advance(700);
        feedTelemetryFrames(3);
    });
    link().setCommsLossListener(&listener);
    feedTelemetryFrames(5);
    clock.advance(1000);
    EXPECT_TRUE(link().GetCommsGood()) << "the closing box must not mark the resumed link bad";
    EXPECT_EQ(listener.calls, 1);
}

TEST_F(CommsLinkTest, memoryResponsesCountForQualityButDoNotMakeTheLinkGood) {
    CountingListener listener;
    link().setCommsLossListener(&listener);
    QByteArray frames;
    // Frames of type 120 are valid and raise the quality, but they are not telemetry. The link was
    // not good before either, so the silence afterwards is no loss and the listener is not called.
    for (int i = 0; i < 50; ++i)
        frames += typedFrame(120, QByteArray(60, '\x11'));
    port.feed(frames);
    EXPECT_FALSE(link().GetCommsGood());
    clock.advance(500);
    EXPECT_EQ(quality(), QStringLiteral("100%"));
    clock.advance(2000);
    EXPECT_EQ(listener.calls, 0);
}

TEST_F(CommsLinkTest, linkTickClearsAStuckDispatchingFlag) {
    link().setDispatching(true);
    // A frame that arrives while the flag is set is discarded, not kept for later. Without the
    // tick that clears the flag, one left set would shut out telemetry for good.
    port.feed(typedFrame(121, QByteArray(45, '\0')));
    EXPECT_FALSE(link().GetCommsGood()) << "discarded while dispatching";
    clock.advance(500);
    EXPECT_FALSE(link().Dispatching());
    port.feed(typedFrame(121, QByteArray(45, '\0')));
    EXPECT_TRUE(link().GetCommsGood());
}

TEST_F(CommsLinkTest, portInputIsDroppedWhileIgnored) {
    link().setIgnorePortInput(true);
    // These frames are lost, not delayed: the next tick counts none of them.
    feedTelemetryFrames(50);
    clock.advance(500);
    EXPECT_EQ(quality(), QStringLiteral("0%"));
    link().setIgnorePortInput(false);
    feedTelemetryFrames(50);
    clock.advance(500);
    EXPECT_EQ(quality(), QStringLiteral("100%"));
}

class CommsLinkWithoutPortTen : public WindowTest {
protected:
    void SetUp() override {
        // The ports and the answer to the box must be set before createWindows, because port 10 is
        // tried while the windows are being created.
        port.setExistingPorts({3});
        platform.answerBox(MsgResult::Ok);
        createWindows();
    }
};

TEST_F(CommsLinkWithoutPortTen, reportsTheFailureOnceAndSendsNothing) {
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Comms Port"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Error opening comms port 10 (%1) : No such file or directory")
                                 .arg(PortTable::defaultDevice(10)));
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    EXPECT_FALSE(main->commsLink().PortReady());
    const std::int16_t read[] = {3, 112, 115};
    main->commsLink().SendMessage(read);
    EXPECT_TRUE(port.written().isEmpty());
}

TEST_F(CommsLinkWithoutPortTen, triesPortTenQuietlyEverySecondAndOpensItOnceItsDeviceAppears) {
    // Several retries pass in these three seconds. They fail silently, so the box from start-up
    // stays the only one.
    clock.advance(3000);
    EXPECT_FALSE(main->commsLink().PortReady());
    port.setExistingPorts({3, 10}); // the adapter is plugged in
    clock.advance(1000);
    EXPECT_TRUE(main->commsLink().PortReady());
    EXPECT_EQ(main->commsLink().CurrentPort(), 10);
    EXPECT_EQ(platform.boxes().size(), 1u) << "the retries showed a box";
    port.takeWritten();
    clock.advance(1000); // the wait window's next offer reaches the driver
    // Two messages in a row, 131 and 112, each with its length and check: 3 + 131 = 134 is 86 in
    // hex, and 3 + 112 = 115 is 73.
    EXPECT_TRUE(port.written().contains(hexBytes("5a0383865a037073")))
        << port.written().toHex().toStdString();
}

} // namespace

namespace {

// The load sequence's box stands before the main window's start-up has run: a device found while it is
// open must not bring telemetry that the start-up would then overwrite.
class CommsLinkDeviceDuringStartUpBox : public WindowTest {
protected:
    void SetUp() override {
        port.setExistingPorts({});
        platform.answerBox(MsgResult::Ok);
        platform.duringBox = [this] {
            platform.duringBox = {};
            port.setExistingPorts({10});
            // Long enough for the retries that run every second, had they already begun. The
            // device exists by now, so a retry during the box would open the port.
            clock.advance(2000);
        };
        createWindows();
    }
};

TEST_F(CommsLinkDeviceDuringStartUpBox, isOpenedOnlyASecondAfterTheStartUp) {
    EXPECT_FALSE(main->commsLink().PortReady());
    // Not even one attempt succeeded during the box, which PortReady alone would not show if the
    // port had been opened and closed again.
    EXPECT_EQ(port.openCount(), 0);
    clock.advance(1000);
    EXPECT_TRUE(main->commsLink().PortReady());
    EXPECT_EQ(platform.boxes().size(), 1u);
}

} // namespace
