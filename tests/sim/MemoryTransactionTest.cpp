/*
 * Tests how the simulator's settings memory is read and written, in its direct mode and in the one
 * the navrix option selects. Direct messages carry both motors' blocks at once; relayed ones
 * concern a single driver's block, and their answers add the firmware version. The helpers at the
 * top build the expected bytes by hand, and the tests send a frame and compare the answer with
 * them. No time is advanced before such a comparison, so telemetry doesn't mix into the bytes.
 */
#include "TelemetryDecoding.h"

#include <gtest/gtest.h>

namespace {

// One motor block of a freshly set-up driver, written out from the memory layout.
QByteArray defaultBlock(int axis) {
    return QByteArray::fromHex("0000"  // DebugID (block 0), unused
                               "8813"  // PWM count 5000: 8 kHz
                               "0004"  // V1 4 × 256
                               "0004"  // V2
                               "8000"  // P 100 %: 128
                               "50"    // IA 5 × 16
                               "14"    // I 20
                               "2600"  // D 30 %: 38
                               "50"    // PowerError 5 × 16
                               "00") + // unused
           QByteArray(1, static_cast<char>(axis)) +
           QByteArray::fromHex("64"   // D term limit
                               "0e"   // 14 poles
                               "0001" // G 100 %: 256
                               "0040" // ratio 1: 16384
                               "00"   // recovery angle
                               "00"   // power-up trim
                               "0000000000");
}

QByteArray defaultImage() {
    return defaultBlock(0) + defaultBlock(1);
}

QByteArray directResponse(const QByteArray& image) {
    // 63 is the length byte: itself, the type, 60 bytes of memory and the check. The sync byte
    // isn't counted.
    return frameWithCheck(QByteArray(1, char(63)) + QByteArray(1, char(120)) + image);
}

QByteArray directWrite(const QByteArray& image) {
    return frameWithCheck(QByteArray(1, char(63)) + QByteArray(1, char(113)) + image);
}

QByteArray axisResponse(int axis, const QByteArray& block, int minor, int major) {
    // 35 counts the length, the type, 30 bytes of block, the two version bytes and the check. The
    // type is 136 plus the axis, and the minor number goes before the major.
    return frameWithCheck(QByteArray(1, char(35)) + QByteArray(1, char(136 + axis)) + block +
                          QByteArray(1, char(minor)) + QByteArray(1, char(major)));
}

QByteArray relayedWrite(int axis, const QByteArray& block) {
    // A relayed write addresses its driver as 131 plus the axis, a relayed read as 128 plus the
    // axis.
    return frameWithCheck(QByteArray(1, char(34)) + QByteArray(1, char(130)) +
                          QByteArray(1, char(131 + axis)) + block);
}

// An image different from the factory one in most fields.
QByteArray editedImage() {
    QByteArray image = defaultImage();
    image[0] = 2;          // DebugID
    image[8] = char(0x40); // P 250 %: 320 = 0x0140
    image[9] = char(0x01);
    image[30 + 18] = 12;         // motor 1 poles
    image[30 + 16] = char(0x82); // motor 1 axis Pan, reversed
    return image;
}

SimOptions navrixOptions() {
    SimOptions o;
    o.navrix = true;
    return o;
}

} // namespace

TEST(DirectMemory, readIsAnsweredWithTheWholeMemory) {
    SimHarness sim;
    sim.send(QByteArray::fromHex("5a037073"));
    EXPECT_EQ(sim.takeBytes(), directResponse(defaultImage()));
}

TEST(DirectMemory, goodWriteIsStoredAndAnsweredWithTheNewMemory) {
    SimHarness sim;
    sim.send(directWrite(editedImage()));
    EXPECT_EQ(sim.takeBytes(), directResponse(editedImage()));
    sim.send(QByteArray::fromHex("5a037073"));
    EXPECT_EQ(sim.takeBytes(), directResponse(editedImage()));
}

TEST(DirectMemory, writeWithBadCheckIsIgnored) {
    for (const int delta : {1, -1}) {
        SimHarness sim;
        QByteArray frame = directWrite(editedImage());
        // The sum is done on a quint8 because char may be signed, and the cast back wraps round at
        // 0 and 255. Being one off either way must be enough for the write to be dropped; the read
        // afterwards shows that the memory is untouched.
        frame[frame.size() - 1] = static_cast<char>(static_cast<quint8>(frame.back()) + delta);
        sim.send(frame);
        EXPECT_TRUE(sim.takeBytes().isEmpty());
        sim.send(QByteArray::fromHex("5a037073"));
        EXPECT_EQ(sim.takeBytes(), directResponse(defaultImage()));
    }
}

TEST(DirectMemory, relayedAndAxisSelectMessagesAreNotAnswered) {
    SimHarness sim;
    sim.send(QByteArray::fromHex("5a038386"));   // select Tilt
    sim.send(QByteArray::fromHex("5a04828107")); // relayed read, Roll
    EXPECT_TRUE(sim.takeBytes().isEmpty());
}

TEST(DirectMemory, noConfigReplyStaysSilentButStoresWrites) {
    SimOptions o;
    o.noConfigReply = true;
    SimHarness sim(o);
    sim.send(QByteArray::fromHex("5a037073"));
    sim.send(directWrite(editedImage()));
    EXPECT_TRUE(sim.takeBytes().isEmpty());
    // The stored DebugID shows in the telemetry.
    sim.advance(10);
    const auto frames = framesOfType(sim.takeFrames(), 121);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].byte(38), 2);
}

class RelayedRead : public ::testing::TestWithParam<int> {};

TEST_P(RelayedRead, isAnsweredWithThatDriversBlockAndFirmware) {
    const int axis = GetParam();
    SimOptions o = navrixOptions();
    // A version unlike the default 1.5 shows that the answer carries the numbers from the options.
    o.firmwareMajor = 2;
    o.firmwareMinor = 17;
    SimHarness sim(o);
    sim.send(frameWithCheck({4, 130, 128 + axis}));
    EXPECT_EQ(sim.takeBytes(), axisResponse(axis, defaultBlock(axis), 17, 2));
}

INSTANTIATE_TEST_SUITE_P(Navrix, RelayedRead, ::testing::Values(0, 1, 2));

TEST(NavrixMemory, relayedReadOfRollMatchesTheWireExample) {
    SimHarness sim(navrixOptions());
    sim.send(QByteArray::fromHex("5a04828107"));
    const auto frames = sim.takeFrames();
    ASSERT_EQ(frames.size(), 1u);
    // 137 is 136 plus axis 1, Roll.
    EXPECT_EQ(frames[0].type(), 137);
    EXPECT_EQ(frames[0].length(), 35);
}

TEST(NavrixMemory, relayedWriteIsStoredInThatDriverOnly) {
    SimHarness sim(navrixOptions());
    QByteArray block = defaultBlock(2);
    block[11] = 33; // I
    block[18] = 22; // poles
    sim.send(relayedWrite(2, block));
    // 5 and 1 are the default firmware 1.5, minor first. The reads that follow ask for axis 2
    // again (130 = 128 + 2) and for axis 0, whose block must still be the factory one.
    EXPECT_EQ(sim.takeBytes(), axisResponse(2, block, 5, 1));

    sim.send(frameWithCheck({4, 130, 130}));
    EXPECT_EQ(sim.takeBytes(), axisResponse(2, block, 5, 1));
    sim.send(frameWithCheck({4, 130, 128}));
    EXPECT_EQ(sim.takeBytes(), axisResponse(0, defaultBlock(0), 5, 1));
}

TEST(NavrixMemory, relayedWriteWithBadCheckIsIgnored) {
    SimHarness sim(navrixOptions());
    QByteArray block = defaultBlock(1);
    block[11] = 33;
    QByteArray frame = relayedWrite(1, block);
    frame[frame.size() - 1] = static_cast<char>(static_cast<quint8>(frame.back()) ^ 0x40);
    sim.send(frame);
    EXPECT_TRUE(sim.takeBytes().isEmpty());
    sim.send(frameWithCheck({4, 130, 129}));
    EXPECT_EQ(sim.takeBytes(), axisResponse(1, defaultBlock(1), 5, 1));
}

TEST(NavrixMemory, directReadIsNotAnswered) {
    SimHarness sim(navrixOptions());
    sim.send(QByteArray::fromHex("5a037073"));
    EXPECT_TRUE(sim.takeBytes().isEmpty());
}
