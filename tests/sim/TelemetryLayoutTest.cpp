/*
 * Checks the simulator's telemetry byte by byte: frame sizes, rates, field positions, status bits,
 * and the options that corrupt, stop or pollute the stream. A test sets options, builds a harness,
 * advances simulated time and takes what was sent, so frame counts follow exactly from the
 * milliseconds advanced. Direct telemetry flows from the start, while with the navrix option it
 * waits for an axis selection. Taking output empties the harness, which lets a test look at one
 * phase at a time.
 */
#include "TelemetryDecoding.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Each call starts a new device at time zero, so the frames are the first ms milliseconds of a
// run.
std::vector<WireFrame> directTelemetry(const SimOptions& options, int ms) {
    SimHarness sim(options);
    sim.advance(ms);
    return sim.takeFrames();
}

SimOptions navrix(int hslMask = 7) {
    SimOptions o;
    o.navrix = true;
    o.hslMask = hslMask;
    return o;
}

} // namespace

TEST(DirectTelemetry, everyFrameHasLength48AGoodCheckAndFillsTheWholeSecond) {
    SimHarness sim;
    sim.advance(1000);
    const QByteArray wire = sim.takeBytes();
    const auto frames = splitFrames(wire);
    ASSERT_EQ(frames.size(), 100u);
    // 48 counted bytes plus the sync byte make 49, so 100 frames fill 4900 bytes and stray bytes
    // would show up as a larger total.
    EXPECT_EQ(wire.size(), 100 * 49); // nothing between the frames
    for (const WireFrame& f : frames) {
        EXPECT_EQ(f.length(), 48);
        EXPECT_EQ(f.type(), 121);
        EXPECT_TRUE(f.checkOk);
    }
}

TEST(DirectTelemetry, rateOptionSetsFramesPerSecond) {
    // These rates give periods of 1000, 20, 4 and 1 ms, all whole milliseconds, so the expected
    // counts are exact.
    for (const int rate : {1, 50, 250, 1000}) {
        SimOptions o;
        o.rateHz = rate;
        EXPECT_EQ(directTelemetry(o, 3000).size(), static_cast<size_t>(3 * rate)) << rate;
    }
}

TEST(DirectTelemetry, moduleFieldsSitWhereTheToolReadsThem) {
    SimOptions o;
    o.firmwareMajor = 2;
    o.firmwareMinor = 17;
    const auto frames = directTelemetry(o, 500);
    ASSERT_FALSE(frames.empty());
    for (const WireFrame& f : frames) {
        EXPECT_EQ(f.byte(45), 17); // minor first
        EXPECT_EQ(f.byte(46), 2);
        // The word holds volts times 256: 12 V is 3072, or 0x0C00, and the tolerance of 0.5 allows
        // 128 counts either way.
        EXPECT_NEAR(f.word(32) / 256.0, 12.0, 0.5); // supply
        EXPECT_EQ(f.byte(34), 0x80);                // HSL valid, no button, no tuning drive
        EXPECT_EQ(f.byte(35), 0);
        EXPECT_EQ(f.byte(36), 100);
        EXPECT_EQ(f.byte(37), 100);
        EXPECT_EQ(f.byte(14), 85); // 4 V of 12 V is a third of full power
        EXPECT_EQ(f.byte(29), 85);
        EXPECT_EQ(f.byte(38), 0); // DebugID 0: counter, PWM count, tilt
        // Low byte first: 5000 is 0x1388, so position 41 holds 0x88 and position 42 holds 0x13.
        EXPECT_EQ(f.word(41), 5000);
    }
}

TEST(DirectTelemetry, optionsSetStatusAndHardwareBits) {
    struct Case {
        bool button, singleMotor;
        int hslMask, status, hardware;
    };
    // In the status byte bit 0 follows the button and bit 7 is set for mask 7 and clear for mask
    // 0, so a button with mask 7 gives 0x81. A single motor sets 0x08 in the hardware byte.
    for (const Case c : {Case{true, false, 7, 0x81, 0}, Case{false, true, 7, 0x80, 0x08},
                         Case{true, true, 0, 0x01, 0x08}, Case{false, false, 0, 0x00, 0}}) {
        SimOptions o;
        o.button = c.button;
        o.singleMotor = c.singleMotor;
        o.hslMask = c.hslMask;
        const auto frames = directTelemetry(o, 50);
        // At the default 100 Hz, 50 ms gives five frames. The assertion stops the test before
        // back() could be called on an empty list.
        ASSERT_EQ(frames.size(), 5u);
        EXPECT_EQ(frames.back().byte(34), c.status);
        EXPECT_EQ(frames.back().byte(35), c.hardware);
    }
}

TEST(DirectTelemetry, sameSeedRepeatsTheRunAndAnotherSeedDoesNot) {
    auto run = [](quint32 seed) {
        SimOptions o;
        o.seed = seed;
        SimHarness sim(o);
        sim.advance(2000);
        return sim.takeBytes();
    };
    EXPECT_EQ(run(5), run(5));
    // Without this second check, a simulator that ignored the seed would pass.
    EXPECT_NE(run(5), run(6));
}

TEST(NavrixTelemetry, startsOnlyOnceAnAxisIsSelected) {
    SimHarness sim(navrix());
    sim.advance(500);
    EXPECT_TRUE(sim.takeBytes().isEmpty());
    // The type byte is 131 plus the axis: 0x84 is 132, so axis 1, and the check byte is 3 + 132 =
    // 135, or 0x87.
    sim.send(QByteArray::fromHex("5a038487")); // select Roll
    EXPECT_EQ(sim.device().selectedAxis(), 1);
    sim.advance(1000);
    const auto frames = sim.takeFrames();
    // The selection itself adds no frame to the count: the 100 frames are all telemetry of type
    // 122.
    EXPECT_EQ(frames.size(), 100u); // 100 Hz
    for (const WireFrame& f : frames) {
        EXPECT_EQ(f.length(), 25);
        EXPECT_EQ(f.type(), 122);
        EXPECT_TRUE(f.checkOk);
        EXPECT_EQ(f.byte(2), 1);
        EXPECT_EQ(f.byte(15), 85);
        EXPECT_NEAR(f.word(18) / 256.0, 12.0, 0.5);
        EXPECT_EQ(f.byte(21), 100);
    }
}

TEST(NavrixTelemetry, statusCarriesTheHslMaskInBits4To6) {
    for (const int mask : {0, 1, 2, 4, 5, 7}) {
        SimHarness sim(navrix(mask));
        sim.send(QByteArray::fromHex("5a038386"));
        sim.advance(20);
        const auto frames = sim.takeFrames();
        ASSERT_EQ(frames.size(), 2u);
        // The whole byte is compared, so the bits outside 4 to 6 must be zero: mask 5 gives 0x50.
        EXPECT_EQ(frames.back().byte(20), mask << 4) << mask;
    }
}

TEST(NavrixTelemetry, reportsTheSelectedAxisAndItsAngle) {
    SimHarness sim(navrix());
    // The selection changes on each pass, and taking the frames each time leaves the next pass
    // only those sent after its own selection.
    for (const int axis : {2, 0, 1}) {
        sim.send(frameWithCheck({3, 131 + axis}));
        sim.advance(100);
        const auto frames = sim.takeFrames();
        ASSERT_EQ(frames.size(), 10u);
        EXPECT_EQ(frames.back().byte(2), axis);
        // The motor angle counts from power-on, where the axis stood at 0, so the two agree.
        EXPECT_NEAR(frames.back().word(16), frames.back().word(22), 13);
    }
}

class CorruptEvery : public ::testing::TestWithParam<int> {};

// The parameter is the corruption interval, counted from the first frame sent: with 3, frames 3,
// 6, 9 and so on must fail and the others must pass.
TEST_P(CorruptEvery, exactlyEveryNthFrameFailsItsCheck) {
    const int n = GetParam();
    SimOptions o;
    o.corruptEvery = n;
    SimHarness sim(o);
    sim.advance(700);
    sim.send(QByteArray::fromHex("5a037073")); // answers count as frames too
    sim.advance(300);
    const auto frames = sim.takeFrames();
    // 70 telemetry frames, one answer and 30 more telemetry frames. Were the answer left out of
    // the count, an interval of 2 would next corrupt frame 73 instead of 72.
    ASSERT_EQ(frames.size(), 101u);
    for (size_t k = 0; k < frames.size(); ++k) {
        const WireFrame& f = frames[k];
        const bool shouldFail = (k + 1) % n == 0;
        EXPECT_EQ(f.checkOk, !shouldFail) << "frame " << k + 1;
        // A corrupted check must not be the complement either, which the tool would accept.
        int sum = 0;
        for (int p = 0; p < f.length() - 1; ++p)
            sum += f.byte(p);
        // For a sum of 0x87 the complement is 0x78, so a corrupted check byte may be neither of
        // the two.
        EXPECT_NE(f.byte(f.length() - 1), 255 - (sum & 0xFF));
    }
}

// 1 corrupts every frame, the answer included, while 100 corrupts just one of the 101.
INSTANTIATE_TEST_SUITE_P(DirectTelemetry, CorruptEvery, ::testing::Values(1, 2, 3, 7, 100));

TEST(DirectTelemetry, stopAfterEndsTelemetryButNotAnswers) {
    SimOptions o;
    o.stopAfterS = 0.5;
    SimHarness sim(o);
    sim.advance(2000);
    // Half a second at 100 Hz gives 50 frames although the clock runs for two. Taking them also
    // empties the wire, so the next take holds the answer alone.
    EXPECT_EQ(framesOfType(sim.takeFrames(), 121).size(), 50u);
    sim.send(QByteArray::fromHex("5a037073"));
    const auto frames = sim.takeFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].type(), 120);
}

TEST(DirectTelemetry, garbageLiesOnlyBetweenFramesAndHasNoSyncByte) {
    SimOptions clean;
    SimOptions noisy;
    noisy.garbage = true;
    // Both devices keep the default seed, so their telemetry can be compared byte for byte.
    SimHarness a(clean), b(noisy);
    a.advance(2000);
    b.advance(2000);
    const QByteArray cleanWire = a.takeBytes();
    const QByteArray noisyWire = b.takeBytes();
    // Makes sure garbage was really added; otherwise the comparisons below would prove nothing.
    EXPECT_GT(noisyWire.size(), cleanWire.size());
    // 0x5A may also occur inside a frame, so the count is compared with the clean stream's and not
    // with the number of frames.
    EXPECT_EQ(noisyWire.count('\x5A'), cleanWire.count('\x5A'));
    // Taking out the bytes between frames leaves the clean stream.
    QByteArray stripped;
    for (const WireFrame& f : splitFrames(noisyWire)) {
        EXPECT_TRUE(f.checkOk);
        // The body leaves out the sync byte, so it is put back here.
        stripped += '\x5A' + f.body;
    }
    EXPECT_EQ(stripped, cleanWire);
}
