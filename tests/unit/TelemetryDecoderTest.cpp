/*
 * Checks how telemetry messages are decoded into CurrentValues. Fixtures build a buffer holding
 * one byte value per element, and the tests compare the decoded fields with figures worked out
 * from those bytes. The direct message fills both motors; the relayed one fills motor 0 and leaves
 * motor 1 and the hardware flags as they were. The two messages also give different meanings to
 * the upper status bits, so each has its own table of cases.
 */
#include "telemetry/TelemetryDecoder.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace {

using namespace TelemetryDecoder;

MessageBuffer bufferWith(int type, std::initializer_list<int> payload) {
    MessageBuffer b{};
    // The payload starts at element 2, and the first element exceeds its length by 3: the direct
    // fixture's 45 values give 48. Elements after the payload stay 0, and nothing here checks that
    // it fits the buffer.
    b[0] = static_cast<std::int16_t>(payload.size() + 3);
    b[1] = static_cast<std::int16_t>(type);
    int position = 2;
    for (int v : payload)
        b[static_cast<std::size_t>(position++)] = static_cast<std::int16_t>(v);
    return b;
}

// Every field of the direct message holds its own value, so a field read from the wrong position shows.
MessageBuffer directFixture(int status = 0x81, int hardware = 0x00) {
    // Two-byte values have their low byte first and are signed. 0x40, 0x01 is 320, and 320 / 128
    // gives the rate 2.5; 0x80, 0xFF is -128 and gives the error -1.
    return bufferWith(121, {
                               0x40, 0x01, 0x80, 0xFF, 0xA0, 0x00, 0xF0, 0xFF, 0x21,   0x00,     0x80, 0x16,
                               128,  0x80, 0x0C, 0x00, 0xFE, 0x33, 0x00, 0x40, 0x00,   0x10,     0x00, 0xC0,
                               0xFF, 0xC0, 0xF4, 64,   0x80, 0x02, 0x80, 0x0B, status, hardware, 100,  75,
                               1,    2,    3,    4,    5,    6,    7,    7,    1,
                           });
}

// The first motor block of both fixtures carries the same eight fields.
void expectFixtureMotorBlock(const MotorTelemetryRecord& m0) {
    // Exact comparison works because the scales are powers of two: 33 / 64 is 0.515625 without
    // rounding.
    EXPECT_EQ(m0.AxisRate, 2.5f);
    EXPECT_EQ(m0.AxisError, -1.0f);
    EXPECT_EQ(m0.Pcomp, 2.5f);
    EXPECT_EQ(m0.Icomp, -0.25f);
    EXPECT_EQ(m0.Dcomp, 0.515625f);
    EXPECT_EQ(m0.ElecAngle, 90.0f);
    // A single byte scaled by 100 / 256, so 128 becomes 50.
    EXPECT_EQ(m0.Power, 50.0f);
    EXPECT_EQ(m0.MotorAngle, 25.0f);
}

TEST(DirectTelemetry, decodesEveryFieldFromItsPosition) {
    CurrentValues store;
    // Set to non-zero first, to show that decoding a direct message resets the axis angle.
    store.MotorTelemetry[0].AxisAngle = 3.0f;
    store.MotorTelemetry[1].AxisAngle = -3.0f;
    decodeDirect(directFixture(), store);

    const MotorTelemetryRecord& m0 = store.MotorTelemetry[0];
    expectFixtureMotorBlock(m0);
    EXPECT_EQ(m0.ExtGain, 100);
    EXPECT_EQ(m0.AxisAngle, 0.0f);

    const MotorTelemetryRecord& m1 = store.MotorTelemetry[1];
    EXPECT_EQ(m1.AxisRate, -4.0f);
    EXPECT_EQ(m1.AxisError, 0.3984375f);
    EXPECT_EQ(m1.Pcomp, 1.0f);
    EXPECT_EQ(m1.Icomp, 0.25f);
    EXPECT_EQ(m1.Dcomp, -1.0f);
    EXPECT_EQ(m1.ElecAngle, -45.0f);
    EXPECT_EQ(m1.Power, 25.0f);
    EXPECT_EQ(m1.MotorAngle, 5.0f);
    EXPECT_EQ(m1.ExtGain, 75);
    EXPECT_EQ(m1.AxisAngle, 0.0f);

    // 0x80, 0x0B is 2944, and 2944 / 256 = 11.5.
    EXPECT_EQ(store.Voltage, 11.5f);
    EXPECT_EQ(store.HardwareFlags, 0);
    EXPECT_EQ(debugSection(directFixture()), (std::array<int, 7>{1, 2, 3, 4, 5, 6, 7}));
    // The message ends with the version, minor number before major.
    EXPECT_EQ(firmwareVersion(directFixture()).minor, 7);
    EXPECT_EQ(firmwareVersion(directFixture()).major, 1);
}

struct StatusCase {
    int status;
    int buttonFlags;
    bool tuning0;
    bool tuning1;
    bool hslValid;
};

TEST(DirectTelemetry, splitsTheStatusByte) {
    // The low four bits are the buttons, bits 4 and 5 the tuning of motors 0 and 1, and bit 7 the
    // HSL state. 0x1E, for instance, is buttons 14 plus tuning of motor 0.
    const StatusCase cases[] = {
        {0x81, 1, false, false, true},
        {0x30, 0, true, true, false},
        {0x4F, 15, false, false, false}, // bit 6 is not used
        {0x1E, 14, true, false, false},
    };
    for (const StatusCase& c : cases) {
        CurrentValues store;
        decodeDirect(directFixture(c.status), store);
        EXPECT_EQ(store.ButtonFlags, c.buttonFlags) << c.status;
        EXPECT_EQ(store.TuningActive[0], c.tuning0) << c.status;
        EXPECT_EQ(store.TuningActive[1], c.tuning1) << c.status;
        EXPECT_EQ(store.HslValid, c.hslValid) << c.status;
    }
}

TEST(DirectTelemetry, hardwareBitThreeHidesTheSecondMotor) {
    CurrentValues store;
    // 0xF7 has every bit set except bit 3, so no other bit may hide the motor.
    decodeDirect(directFixture(0x81, 0xF7), store);
    EXPECT_EQ(store.HardwareFlags, 0xF7);
    EXPECT_FALSE(secondMotorHidden(store.HardwareFlags));
    decodeDirect(directFixture(0x81, 0x08), store);
    EXPECT_TRUE(secondMotorHidden(store.HardwareFlags));
}

// Axis, then the motor block one position up, voltage, status, external gain, axis angle.
MessageBuffer relayedFixture(int axis, int status) {
    // The last two bytes, 0x00 and 0xFF, are -256 and give an axis angle of -256 / 128 = -2.
    return bufferWith(122, {axis, 0x40, 0x01, 0x80, 0xFF, 0xA0, 0x00, 0xF0,   0xFF, 0x21, 0x00,
                            0x80, 0x16, 128,  0x80, 0x0C, 0x80, 0x0B, status, 42,   0x00, 0xFF});
}

TEST(RelayedTelemetry, fillsMotorZeroOnlyAndTheModuleFields) {
    CurrentValues store;
    // Fills motor 1 with non-zero values first, so that an overwrite by the relayed message would
    // show.
    decodeDirect(directFixture(), store);
    const MotorTelemetryRecord motor1Before = store.MotorTelemetry[1];
    // The direct message left 0 here, which could not reveal a reset.
    store.HardwareFlags = 0x08;

    decodeRelayed(relayedFixture(1, 0x83), 1, store);

    const MotorTelemetryRecord& m0 = store.MotorTelemetry[0];
    expectFixtureMotorBlock(m0);
    EXPECT_EQ(m0.ExtGain, 42);
    EXPECT_EQ(m0.AxisAngle, -2.0f);
    EXPECT_EQ(store.Voltage, 11.5f);
    EXPECT_EQ(store.ButtonFlags, 3);
    EXPECT_TRUE(store.TuningActive[0]);

    const MotorTelemetryRecord& m1 = store.MotorTelemetry[1];
    EXPECT_EQ(m1.AxisRate, motor1Before.AxisRate);
    EXPECT_EQ(m1.ExtGain, motor1Before.ExtGain);
    EXPECT_EQ(store.HardwareFlags, 0x08) << "the relayed message has no hardware byte";
}

struct HslCase {
    int axis;
    int status;
    std::array<bool, 3> axisValid;
    bool hslValid;
    bool tuning;
};

TEST(RelayedTelemetry, takesTheHslBitOfTheReportedAxis) {
    // Bits 4, 5 and 6 belong to axes 0, 1 and 2, and bit 7 is the tuning. Status 0x20 makes axis 1
    // valid, but HslValid stays false because the message reports axis 0.
    const HslCase cases[] = {
        {1, 0x70, {true, true, true}, true, false},
        {0, 0x80, {false, false, false}, false, true},
        {0, 0x20, {false, true, false}, false, false},
        {2, 0x40, {false, false, true}, true, false},
    };
    for (const HslCase& c : cases) {
        CurrentValues store;
        store.TuningActive[1] = true;
        decodeRelayed(relayedFixture(c.axis, c.status), c.axis, store);
        EXPECT_EQ(store.HslAxisValid, c.axisValid) << c.status;
        EXPECT_EQ(store.HslValid, c.hslValid) << c.status;
        EXPECT_EQ(store.TuningActive[0], c.tuning) << c.status;
        EXPECT_TRUE(store.TuningActive[1]) << "motor 1 keeps its state";
    }
}

TEST(RelayedTelemetry, onlyTheThreeAxesAreReported) {
    EXPECT_EQ(relayedAxis(relayedFixture(0, 0)), 0);
    EXPECT_EQ(relayedAxis(relayedFixture(2, 0)), 2);
    // 3 is the first value past the axes and 255 the largest byte; both give no axis instead of
    // being limited to 2.
    EXPECT_EQ(relayedAxis(relayedFixture(3, 0)), std::nullopt);
    EXPECT_EQ(relayedAxis(relayedFixture(255, 0)), std::nullopt);
}

} // namespace
