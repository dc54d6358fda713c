/*
 * Tests how the simulated serial line goes wrong: bytes read at another rate than they were sent
 * at, a stall, and a hang-up in the middle of a frame. The WrongLineRate tests call misclocked()
 * directly, with the sender's rate and then the receiver's. The LineFaults tests set the faults
 * through SimOptions, pass messages to a device, move its time on by milliseconds and split what
 * it sends into frames. The faults' clock starts at the first message the device receives, so a
 * test that expects a fault sends a read request first.
 */
#include "SimLine.h"
#include "SimUart.h"
#include "TelemetryDecoding.h"

#include <gtest/gtest.h>
#include <vector>

using qmtsim::misclocked;

namespace {

QByteArray everyByteValue() {
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}

// Length 3, type 0x70, check 0x73. The length counts itself, the type and the check but not the
// sync byte 0x5A; the check is the low byte of the sum from the length on: 0x03 + 0x70 = 0x73.
const QByteArray kReadRequest = QByteArray::fromHex("5a037073");

// A second of a driver's telemetry at the right rate.
QByteArray oneSecondOfTelemetry() {
    SimHarness sim;
    sim.advance(1000);
    return sim.takeBytes();
}

} // namespace

TEST(WrongLineRate, aClockAFewPercentOffStillReadsEveryByte) {
    // A UART samples mid-bit, so a clock within about 3 % keeps the stop bit inside its bit.
    for (const int sender : {112000, 118500}) {
        EXPECT_EQ(misclocked(everyByteValue(), sender, 115200).toHex().toStdString(),
                  everyByteValue().toHex().toStdString())
            << sender;
    }
}

TEST(WrongLineRate, bytesReadFromASenderAtAnotherRate) {
    // Bytes go out low bit first, between a low start bit and a high stop bit. At 57600, 0f
    // reaches the receiver as 00 11 11 11 11 00 00 00 00 11: after the start bit come a zero and
    // seven ones, fe; the next fall starts a byte of seven zeros and a one, 80.
    const struct {
        int sender;
        const char* sent;
        const char* read;
        const char* why;
    } cases[] = {
        {9600, "ff", "00", "the start bit fills a whole byte, whose stop bit reads low"},
        {9600, "00", "00", "a line low for longer than a byte is a break: one byte, then a wait for a rise"},
        {9600, "55", "0000000000", "each of the five falls starts a byte of its own"},
        {57600, "0f", "fe80", "two bits to each sent one: the start bit and three ones, then the rest"},
        {57600, "ff", "fe", "the start bit shows in bit 0; the stop bit lands on the sent ones"},
        {230400, "00", "f8", "a faster sender's stop bit comes in the middle of the byte"},
        {230400, "0000", "08", "back-to-back bytes run together into one"},
    };
    for (const auto& c : cases) {
        const QByteArray read = misclocked(QByteArray::fromHex(c.sent), c.sender, 115200);
        EXPECT_EQ(read.toHex().toStdString(), c.read) << c.sent << " at " << c.sender << ": " << c.why;
    }
}

TEST(WrongLineRate, telemetryFromASlowerSenderIsNoiseWithoutASyncByte) {
    // A sent bit lasts two received ones or more, and a received byte begins where a sent bit does, so
    // its bits 0 and 1, or else its bits 1 and 2, read one sent bit. 0x5A's differ in both pairs: the
    // tool hunts through the noise without ever starting a frame.
    const QByteArray telemetry = oneSecondOfTelemetry();
    ASSERT_EQ(splitFrames(telemetry).size(), 100u);
    for (const int sender : {9600, 38400, 57600}) {
        const QByteArray noise = misclocked(telemetry, sender, 115200);
        EXPECT_GT(noise.size(), telemetry.size()) << sender << ": more falls than bytes sent";
        EXPECT_FALSE(noise.contains('\x5A')) << sender;
    }
}

TEST(WrongLineRate, aReceiverAtTheWrongRateMishearsTheTool) {
    const QByteArray heard = misclocked(kReadRequest.repeated(5), 115200, 57600);
    EXPECT_FALSE(heard.isEmpty());
    EXPECT_FALSE(heard.contains(kReadRequest));
}

namespace {

// A device whose every transmission is kept with the device time it went out at.
struct Transmission {
    qint64 atMs;
    QByteArray bytes;
};

class RecordedDevice {
public:
    explicit RecordedDevice(const SimOptions& options) : device(options) {
        // The callbacks hold this object's address, so it must stay where it was built: a copy's
        // device would still write to the original's list.
        device.setTransmit([this](const QByteArray& bytes) { sent.push_back({device.elapsedMs(), bytes}); });
        device.setHangUp([this] { ++hangUps; });
    }
    QByteArray bytesSince(std::size_t first) const {
        QByteArray bytes;
        for (std::size_t i = first; i < sent.size(); ++i)
            bytes += sent[i].bytes;
        return bytes;
    }

    SimDevice device;
    std::vector<Transmission> sent;
    int hangUps = 0;
};

// How a frame cut in half ends a stream: the bytes after its last whole frame.
QByteArray afterLastWholeFrame(const QByteArray& stream) {
    qsizetype end = 0;
    // Each search starts where the last frame ended, so a frame with the same bytes as an earlier
    // one is still found at its own place. With no whole frame, end stays 0 and the entire stream
    // comes back.
    for (const WireFrame& f : splitFrames(stream))
        end = stream.indexOf('\x5A' + f.body, end) + 1 + f.body.size();
    return stream.mid(end);
}

} // namespace

TEST(LineFaults, waitForTheToolsFirstMessage) {
    SimOptions o;
    // Zero seconds is due as soon as the clock starts, so receive() below cuts its own answer
    // without any advance().
    o.closeMidFrameAfterS = 0;
    RecordedDevice sim(o);
    sim.device.advance(2000);
    EXPECT_EQ(framesOfType(splitFrames(sim.bytesSince(0)), 121).size(), 200u);
    EXPECT_EQ(sim.hangUps, 0);
    EXPECT_FALSE(sim.device.lineCut());

    sim.device.receive(kReadRequest);
    EXPECT_TRUE(sim.device.lineCut()) << "the answer is the frame that is cut";
    EXPECT_EQ(sim.sent.back().bytes.size(), 32) << "half of the 64 bytes of a memory response";
}

TEST(LineFaults, aStallFinishesItsFrameAfterwardsLosesWhatFellDueAndHearsNothing) {
    SimOptions o;
    o.stallAfterS = 0.5;
    o.stallForS = 1;
    RecordedDevice sim(o);
    sim.device.receive(kReadRequest); // the faults' clock starts
    sim.device.advance(499);
    const std::size_t beforeStall = sim.sent.size();
    const QByteArray beforeBytes = sim.bytesSince(0);
    EXPECT_EQ(framesOfType(splitFrames(beforeBytes), 121).size(), 49u);
    EXPECT_TRUE(afterLastWholeFrame(beforeBytes).isEmpty());

    // The second request comes at 1000 ms, inside the stall from 500 to 1500, and the check after
    // it at 1499, the stall's last millisecond.
    sim.device.advance(501);
    sim.device.receive(kReadRequest); // unheard
    sim.device.advance(499);
    const QByteArray stalled = sim.bytesSince(beforeStall);
    EXPECT_EQ(stalled.size(), 24) << "half a telemetry frame, then nothing: "
                                  << stalled.toHex().toStdString();

    sim.device.advance(501);
    const QByteArray resumed = sim.bytesSince(beforeStall);
    const std::vector<WireFrame> frames = splitFrames(resumed);
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(frames.front().checkOk) << "the held half joins the first into one good frame";
    for (const WireFrame& f : frames)
        EXPECT_TRUE(f.checkOk);
    EXPECT_EQ(framesOfType(frames, 121).size(), 52u) << "the cut frame and the 51 from the stall's end on";
    EXPECT_TRUE(framesOfType(frames, 120).empty()) << "a request made during the stall was answered";
}

TEST(LineFaults, aLineClosedMidFrameHangsUpOnceSoonAfterItsHalfFrame) {
    SimOptions o;
    o.closeMidFrameAfterS = 0.5;
    RecordedDevice sim(o);
    sim.device.receive(kReadRequest);
    sim.device.advance(500);
    const QByteArray stream = sim.bytesSince(0);
    EXPECT_EQ(framesOfType(splitFrames(stream), 121).size(), 49u);
    // 0x30 is the length 48 and 0x79 the type 121, so the whole frame has 49 bytes and its half,
    // rounded down, 24.
    EXPECT_EQ(afterLastWholeFrame(stream).toHex().left(6), "5a3079") << "a telemetry frame was cut";
    EXPECT_EQ(afterLastWholeFrame(stream).size(), 24);
    EXPECT_TRUE(sim.device.lineCut());
    EXPECT_EQ(sim.hangUps, 0) << "the half frame must have time to be read before the line goes";

    sim.device.advance(static_cast<int>(qmtsim::SimLine::kHangUpDelayMs));
    EXPECT_EQ(sim.hangUps, 1);
    sim.device.receive(kReadRequest);
    sim.device.advance(2000);
    EXPECT_EQ(sim.hangUps, 1);
    EXPECT_EQ(sim.bytesSince(0), stream) << "nothing more was sent";
}

TEST(LineFaults, atTheWrongRateEachFrameIsWhatTheToolsReceiverReadsOfIt) {
    SimOptions wrong;
    wrong.wrongBaudAfterS = 0.2;
    wrong.wrongBaudForS = 0.3;
    wrong.wrongBaudRate = 38400;
    RecordedDevice clean{SimOptions{}}, noisy(wrong);
    // Both devices start from the same default seed and get the same calls, so what differs
    // between them comes from the wrong rate. The request at time 0 makes the faults' clock agree
    // with the device's, which lets atMs be compared with 200 and 500.
    for (RecordedDevice* sim : {&clean, &noisy}) {
        sim->device.receive(kReadRequest);
        sim->device.advance(1000);
    }
    std::vector<QByteArray> expected;
    for (const Transmission& t : clean.sent) {
        const bool misclockedNow = t.atMs >= 200 && t.atMs < 500;
        expected.push_back(misclockedNow ? misclocked(t.bytes, 38400, 115200) : t.bytes);
    }
    ASSERT_EQ(noisy.sent.size(), expected.size());
    int changed = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(noisy.sent[i].bytes.toHex().toStdString(), expected[i].toHex().toStdString())
            << "at " << noisy.sent[i].atMs << " ms";
        changed += noisy.sent[i].bytes != clean.sent[i].bytes;
    }
    EXPECT_EQ(changed, 30) << "the 30 frames of the 300 ms";
}

TEST(LineFaults, atTheWrongRateTheDeviceMishearsTheTool) {
    SimOptions o;
    o.wrongBaudAfterS = 0.2;
    o.wrongBaudForS = 0.3;
    SimHarness sim(o);
    // This request starts the clock and is answered at the right rate; the next, at 300 ms, falls
    // inside the window from 200 to 500, and the last, at 600, after it.
    sim.send(kReadRequest);
    sim.advance(300);
    EXPECT_EQ(framesOfType(sim.takeFrames(), 120).size(), 1u);
    sim.send(kReadRequest);
    sim.advance(300);
    EXPECT_TRUE(framesOfType(sim.takeFrames(), 120).empty()) << "a request heard at the wrong rate";
    sim.send(kReadRequest);
    sim.advance(10);
    EXPECT_EQ(framesOfType(sim.takeFrames(), 120).size(), 1u) << "heard again at the right rate";
}
