/*
 * Checks the messages sent to the driver, number by number. A builder fills a SendBufferArray
 * whose element 0 is the message length, counting itself and the check at the end; the check is
 * the sum of the preceding elements, reduced to a byte on the wire. A relayed message has 130 put
 * in front of its type and carries an address byte, 128 plus 16 times the connected axis, to which
 * bits for motors or tests may be added.
 */
#include "transactions/CommandMessages.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace CommandMessages;

// The message as built: elements 0 to L-1, low 8 bits as they go on the wire.
std::vector<int> message(const SendBufferArray& b) {
    std::vector<int> bytes;
    for (int i = 0; i < b[0]; ++i)
        bytes.push_back(b[static_cast<std::size_t>(i)] & 255);
    return bytes;
}

const GainSet kExampleGains{
    .P = 100.0f, .I = 20.0f, .IA = 5.0f, .D = 30.0f, .V1 = 4.0f, .V2 = 4.0f, .G = 100.0f};

TEST(LiveGains, directMessageOfTheWorkedExample) {
    SendBufferArray b{};
    // P 100 goes out as 100 * 1.28 = 128, D 30 as 38.4 rounded to 38, G 100 as 256, V1 4 as 1024
    // and IA 5 as 80; words are sent low byte first. The first 15 bytes add up to 406, and 406 -
    // 256 = 150.
    buildLiveGains(b, kExampleGains, 0, {false, 3});
    EXPECT_EQ(message(b), (std::vector<int>{16, 115, 0, 128, 0, 20, 38, 0, 0, 1, 0, 4, 0, 4, 80, 150}));
}

TEST(LiveGains, relayedMessageAddressesTheConnectedAxisInsteadOfTheMotor) {
    SendBufferArray b{};
    // Motor 1 is passed but does not appear: element 3 is the address 128 + 16 * 1 = 144. The
    // extra leading byte makes the length 17.
    buildLiveGains(b, kExampleGains, 1, {true, 1});
    std::vector<int> expected{17, 130, 115, 144, 128, 0, 20, 38, 0, 0, 1, 0, 4, 0, 4, 80};
    int sum = 0;
    for (int v : expected)
        sum += v;
    expected.push_back(sum % 256);
    EXPECT_EQ(message(b), expected);
}

TEST(LiveGains, negativeAndHalfwayValuesGoOutAsTwosComplementRoundedToEven) {
    SendBufferArray b{};
    GainSet gains = kExampleGains;
    gains.P = -50.0f;
    gains.I = 20.5f;     // halfway: to the even neighbour
    gains.IA = 0.03125f; // 0.5 after scaling
    buildLiveGains(b, gains, 1, {false, 3});
    const std::vector<int> bytes = message(b);
    EXPECT_EQ(bytes[2], 1) << "motor number";
    // -50 * 1.28 is -64, or 65472 as an unsigned word, which is 255 * 256 + 192.
    EXPECT_EQ(bytes[3], 192);
    EXPECT_EQ(bytes[4], 255);
    EXPECT_EQ(bytes[5], 20);
    EXPECT_EQ(bytes[14], 0);
}

TEST(LiveGains, aGainBeyondItsFieldIsLimitedToTheFieldInsteadOfWrapping) {
    struct Case {
        const char* name;
        GainField gain;
        float value;
        std::size_t position;   ///< of the gain's first byte in the direct message
        std::vector<int> bytes; ///< low first
    };
    const Case cases[] = {
        {"P 30000 is the largest word, not -21200 %", &GainSet::P, 30000.0f, 3, {255, 127}},
        {"P -30000 is the smallest word", &GainSet::P, -30000.0f, 3, {0, 128}},
        {"P 25500 fits", &GainSet::P, 25500.0f, 3, {128, 127}},
        {"I -1 is 0, not the largest I", &GainSet::I, -1.0f, 5, {0}},
        {"I 300 is 255, not 44", &GainSet::I, 300.0f, 5, {255}},
        {"I 255 fits", &GainSet::I, 255.0f, 5, {255}},
        {"D 26000 is the largest word", &GainSet::D, 26000.0f, 6, {255, 127}},
        {"G 12800 is the largest word", &GainSet::G, 12800.0f, 8, {255, 127}},
        {"G -12800 fits exactly", &GainSet::G, -12800.0f, 8, {0, 128}},
        {"V1 200 is the largest word", &GainSet::V1, 200.0f, 10, {255, 127}},
        {"V2 -200 is the smallest word", &GainSet::V2, -200.0f, 12, {0, 128}},
        {"IA 16 is 255, not 0", &GainSet::IA, 16.0f, 14, {255}},
        {"IA -1 is 0", &GainSet::IA, -1.0f, 14, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GainSet gains = kExampleGains;
        gains.*c.gain = c.value;
        SendBufferArray b{};
        buildLiveGains(b, gains, 0, {false, 3});
        const std::vector<int> bytes = message(b);
        ASSERT_EQ(bytes.size(), 16u);
        EXPECT_EQ(std::vector<int>(bytes.begin() + static_cast<std::ptrdiff_t>(c.position),
                                   bytes.begin() + static_cast<std::ptrdiff_t>(c.position + c.bytes.size())),
                  c.bytes);
    }
}

struct TestByteCase {
    std::array<bool, 2> direction;
    std::array<bool, 2> off;
    Route route;
    int expected;
};

TEST(MotorTest, testByteCarriesOneBitPerTestAndTheRelayAddress) {
    // Bits 0 and 1 are the directions and bits 2 and 3 the off flags of the two motors. Relayed to
    // axis 2 with direction 1 and off 0 set, the byte is 128 + 32 + 2 + 4 = 166.
    const TestByteCase cases[] = {
        {{false, false}, {false, false}, {false, 3}, 0},  {{true, false}, {false, false}, {false, 3}, 1},
        {{false, true}, {false, false}, {false, 3}, 2},   {{false, false}, {true, false}, {false, 3}, 4},
        {{false, false}, {false, true}, {false, 3}, 8},   {{true, false}, {false, true}, {false, 3}, 9},
        {{false, false}, {false, false}, {true, 0}, 128}, {{false, true}, {true, false}, {true, 2}, 166},
    };
    for (const TestByteCase& c : cases)
        EXPECT_EQ(motorTestByte(c.direction, c.off, c.route), c.expected);
}

TEST(MotorTest, messageCarriesRateAndPowerScaledTo255) {
    SendBufferArray b{};
    // 30 % of 255 is 76.5 and goes out as 76; a rate of 8.5 goes out as 8. The second argument is
    // a byte the caller has already made, such as 144 for a relay to axis 1.
    buildMotorTest(b, 0, 8.0f, 30.0, false);
    EXPECT_EQ(message(b), (std::vector<int>{6, 116, 0, 8, 76, 206}));
    buildMotorTest(b, 2, 255.0f, 100.0, false);
    EXPECT_EQ(message(b), (std::vector<int>{6, 116, 2, 255, 255, (6 + 116 + 2 + 255 + 255) % 256}));
    buildMotorTest(b, 144, 8.5f, 0.0, true);
    EXPECT_EQ(message(b), (std::vector<int>{7, 130, 116, 144, 8, 0, (7 + 130 + 116 + 144 + 8) % 256}));
}

TEST(TuningDrive, oneBitPerMotorAndTheRelayAddress) {
    SendBufferArray b{};
    buildTuningDrive(b, 0, {false, 3});
    EXPECT_EQ(message(b), (std::vector<int>{4, 117, 1, 122}));
    buildTuningDrive(b, 1, {false, 3});
    EXPECT_EQ(message(b), (std::vector<int>{4, 117, 2, 123}));
    buildTuningDrive(b, 1, {true, 2});
    EXPECT_EQ(message(b), (std::vector<int>{5, 130, 117, 162, (5 + 130 + 117 + 162) % 256}));
}

TEST(BootloaderRestart, isBuiltWithItsUnreducedCheck) {
    SendBufferArray b{};
    buildBootloaderRestart(b);
    // Elements are read directly because message() would cut 3 + 254 = 257 down to 1.
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[1], 254);
    EXPECT_EQ(b[2], 257);
}

TEST(AxisSelect, typeNamesTheAxis) {
    SendBufferArray b{};
    const int expected[3][3] = {{3, 131, 134}, {3, 132, 135}, {3, 133, 136}};
    for (int axis = 0; axis < 3; ++axis) {
        buildAxisSelect(b, axis);
        EXPECT_EQ(message(b), (std::vector<int>{expected[axis][0], expected[axis][1], expected[axis][2]}));
    }
}

} // namespace
