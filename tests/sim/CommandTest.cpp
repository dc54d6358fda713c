#include "TelemetryDecoding.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Live gains for one motor as the tool builds them; V1 and V2 in volts × 256.
QByteArray liveGains(int motor, int v1Raw, int v2Raw) {
    // P 100 (128), I 20, D 30 (38), G 100 (256), V1, V2, IA 5 (80)
    return frameWithCheck(
        {16, 115, motor, 128, 0, 20, 38, 0, 0, 1, v1Raw & 0xFF, v1Raw >> 8, v2Raw & 0xFF, v2Raw >> 8, 80});
}

QByteArray relayedLiveGains(int axis, int v1Raw, int v2Raw) {
    return frameWithCheck({17, 130, 115, 128 + 16 * axis, 128, 0, 20, 38, 0, 0, 1, v1Raw & 0xFF, v1Raw >> 8,
                           v2Raw & 0xFF, v2Raw >> 8, 80});
}

constexpr int kEightVolts = 8 * 256;
constexpr int kFactoryPower = 85; // 4 V of 12 V
constexpr int kEightVoltPower = 171;

SimOptions navrix() {
    SimOptions o;
    o.navrix = true;
    return o;
}

// Steps 10 ms at a time and returns the power byte of motor 0 in each direct frame.
std::vector<int> powerTrace(SimHarness& sim, int ms, int position = 14) {
    std::vector<int> trace;
    for (int t = 0; t < ms; t += 10) {
        sim.advance(10);
        const auto frames = sim.takeFrames();
        if (!frames.empty())
            trace.push_back(frames.back().byte(position));
        else
            trace.push_back(-1);
    }
    return trace;
}

} // namespace

TEST(LiveGains, replaceTheConfiguredGainsUntil500MsWithoutAMessage) {
    SimHarness sim;
    sim.advance(100);
    sim.takeFrames();
    sim.send(liveGains(0, kEightVolts, kEightVolts));
    // trace[k] is the frame at 10 × (k + 1) ms after the message.
    const std::vector<int> trace = powerTrace(sim, 800);
    for (int k = 0; k < 80; ++k) {
        const int atMs = 10 * (k + 1);
        if (atMs < 500)
            EXPECT_EQ(trace[k], kEightVoltPower) << atMs << " ms";
        else
            EXPECT_EQ(trace[k], kFactoryPower) << atMs << " ms";
    }
}

TEST(LiveGains, eachMessageRestartsTheHoldAndOnlyItsMotorIsAffected) {
    SimHarness sim;
    sim.send(liveGains(1, kEightVolts, kEightVolts));
    sim.advance(400);
    sim.send(liveGains(1, kEightVolts, kEightVolts));
    sim.advance(480);
    auto frames = sim.takeFrames();
    EXPECT_EQ(frames.back().byte(29), kEightVoltPower);
    EXPECT_EQ(frames.back().byte(14), kFactoryPower);
    sim.advance(30);
    frames = sim.takeFrames();
    EXPECT_EQ(frames.back().byte(29), kFactoryPower);
}

TEST(LiveGains, relayedGainsReachTheDriverOfTheirAxis) {
    SimHarness sim(navrix());
    sim.send(QByteArray::fromHex("5a038588")); // watch Pan
    sim.send(relayedLiveGains(2, kEightVolts, kEightVolts));
    sim.send(relayedLiveGains(0, 0, 0));
    sim.advance(100);
    EXPECT_EQ(sim.takeFrames().back().byte(15), kEightVoltPower);
    sim.send(QByteArray::fromHex("5a038386")); // watch Tilt
    sim.advance(100);
    EXPECT_EQ(sim.takeFrames().back().byte(15), 0);
    sim.send(QByteArray::fromHex("5a038487")); // watch Roll: untouched
    sim.advance(100);
    EXPECT_EQ(sim.takeFrames().back().byte(15), kFactoryPower);
}

TEST(MotorTest, directionTestTurnsTheMotorAtTheTestRateAndPower) {
    SimHarness sim;
    sim.send(frameWithCheck({6, 116, 0x01, 20, 128})); // direction test motor 0, 20 °/s, half power
    sim.advance(1000);
    const auto start = sim.takeFrames().back();
    sim.advance(1000);
    const auto end = sim.takeFrames().back();
    EXPECT_EQ(end.byte(14), 128);
    EXPECT_NEAR(end.word(2) / 128.0, 20.0, 1.0);                     // axis rate
    EXPECT_NEAR((end.word(15) - start.word(15)) / 128.0, 20.0, 0.5); // motor angle grew by one second's turn
    EXPECT_EQ(end.byte(29), kFactoryPower);                          // motor 1 keeps holding
}

TEST(MotorTest, ratioAndReverseShapeTheDirectionTest) {
    // Motor 0 geared 2:1 (ratio field 8192) and reversed: the axis turns at half the rate, backwards.
    QByteArray image = QByteArray::fromHex("000088130004000480005014260050008064"
                                           "0e000100200000"
                                           "0000000000");
    image += QByteArray::fromHex("000088130004000480005014260050000164"
                                 "0e000100400000"
                                 "0000000000");
    SimHarness sim;
    sim.send(frameWithCheck(QByteArray(1, char(63)) + QByteArray(1, char(113)) + image));
    sim.send(frameWithCheck({6, 116, 0x01, 40, 200}));
    sim.advance(1000);
    const auto end = sim.takeFrames().back();
    EXPECT_NEAR(end.word(2) / 128.0, -20.0, 1.0);
}

TEST(MotorTest, offSwitchesThePowerOffAndPolesSetTheElectricalAngle) {
    SimHarness sim;
    sim.send(frameWithCheck({6, 116, 0x08, 8, 76})); // motor 1 off
    sim.advance(500);
    for (const WireFrame& f : sim.takeFrames()) {
        EXPECT_EQ(f.byte(29), 0);
        EXPECT_EQ(f.word(21), 0); // no P term output
        // Undriven, the field sits on the rotor: 14 poles make 7 electrical turns per turn.
        const double motorAngle = f.word(30) / 128.0;
        double expected = std::fmod(motorAngle * 7.0, 360.0);
        if (expected < 0)
            expected += 360.0;
        EXPECT_NEAR(f.word(27) / 64.0, expected, 0.1);
    }
    sim.send(frameWithCheck({6, 116, 0x00, 8, 76}));
    sim.advance(20);
    EXPECT_EQ(sim.takeFrames().back().byte(29), kFactoryPower);
}

TEST(MotorTest, relayedTestCarriesItsAxisInTheTestByte) {
    SimHarness sim(navrix());
    sim.send(QByteArray::fromHex("5a038487"));                        // watch Roll
    sim.send(frameWithCheck({7, 130, 116, 128 + 16 * 1 + 4, 8, 76})); // Roll motor off
    sim.advance(50);
    EXPECT_EQ(sim.takeFrames().back().byte(15), 0);
    sim.send(QByteArray::fromHex("5a038386")); // Tilt still driven
    sim.advance(50);
    EXPECT_EQ(sim.takeFrames().back().byte(15), kFactoryPower);
}

TEST(TuningDrive, togglesItsStatusBitAndStepsTheAxisBetweenPlusAndMinusFive) {
    SimHarness sim;
    sim.send(frameWithCheck({4, 117, 1}));
    sim.advance(1800);
    auto frame = sim.takeFrames().back();
    EXPECT_EQ(frame.byte(34) & 0x30, 0x10);
    EXPECT_EQ(frame.byte(38), 0);
    EXPECT_NEAR(frame.word(43) / 128.0, 5.0, 1.5); // gimbal tilt (debug 0) has followed the step
    sim.advance(2000);
    frame = sim.takeFrames().back();
    EXPECT_NEAR(frame.word(43) / 128.0, -5.0, 1.5);

    sim.send(frameWithCheck({4, 117, 2}));
    sim.advance(10);
    EXPECT_EQ(sim.takeFrames().back().byte(34) & 0x30, 0x30);
    sim.send(frameWithCheck({4, 117, 1}));
    sim.advance(2000);
    frame = sim.takeFrames().back();
    EXPECT_EQ(frame.byte(34) & 0x30, 0x20);
    EXPECT_NEAR(frame.word(43) / 128.0, 0.0, 1.5);
}

TEST(TuningDrive, relayedToggleShowsInBit7OfThatAxis) {
    SimHarness sim(navrix());
    sim.send(frameWithCheck({5, 130, 117, 128 + 16 * 2 + 1}));
    sim.send(QByteArray::fromHex("5a038588")); // watch Pan
    sim.advance(20);
    EXPECT_EQ(sim.takeFrames().back().byte(20) & 0x80, 0x80);
    sim.send(QByteArray::fromHex("5a038386")); // Tilt has none
    sim.advance(20);
    EXPECT_EQ(sim.takeFrames().back().byte(20) & 0x80, 0);
}

// Live gains are cleared too, but they lapse within the silence anyway, so only tests and drive show.
TEST(Bootloader, restartSilencesTheDriverFor3sThenClearsTestsAndTuningDrive) {
    SimHarness sim;
    sim.send(frameWithCheck({6, 116, 0x08, 8, 76})); // motor 1 off
    sim.send(frameWithCheck({4, 117, 1}));           // tuning drive motor 0
    sim.advance(100);
    const auto before = sim.takeFrames();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back().byte(29), 0);
    EXPECT_EQ(before.back().byte(34) & 0x30, 0x10);
    sim.send(QByteArray::fromHex("5a03fe01"));
    sim.advance(1000);
    sim.send(QByteArray::fromHex("5a037073")); // not even a read is answered
    sim.advance(1990);
    EXPECT_TRUE(sim.takeBytes().isEmpty());
    sim.advance(20);
    const auto frames = sim.takeFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().type(), 121);
    EXPECT_EQ(frames.back().byte(29), kFactoryPower); // motor 1 no longer off
    EXPECT_EQ(frames.back().byte(34) & 0x30, 0);      // tuning drive off
    sim.send(QByteArray::fromHex("5a037073"));
    EXPECT_EQ(framesOfType(sim.takeFrames(), 120).size(), 1u);
}

TEST(Bootloader, navrixRelaysTheRestartToTheWatchedDriver) {
    SimHarness sim(navrix());
    sim.send(QByteArray::fromHex("5a038487")); // watch Roll
    sim.advance(100);
    sim.takeFrames();
    sim.send(QByteArray::fromHex("5a03fe01"));
    sim.advance(2990);
    sim.send(frameWithCheck({4, 130, 129}));
    EXPECT_TRUE(sim.takeBytes().isEmpty());
    sim.send(frameWithCheck({4, 130, 128})); // the Tilt driver still answers
    EXPECT_EQ(framesOfType(sim.takeFrames(), 136).size(), 1u);
    sim.advance(20);
    const auto frames = sim.takeFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().type(), 122);
    EXPECT_EQ(frames.front().byte(2), 1);
}
