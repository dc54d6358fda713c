/*
 * Checks the functions that turn raw bytes, low byte first, into floats. A table of worked values
 * covers each conversion, with its limits and sign changes, and a loop then runs three of them
 * over all 65536 byte pairs. Results are compared without tolerance, which works because each is a
 * 16-bit or smaller number scaled by a fraction with a power of two below it, and a float holds
 * that exactly.
 */
#include "telemetry/RawConversions.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace RawConversions;

struct ConversionCase {
    const char* name;
    // One signature fits the whole table. RawToPowerPerc takes a single byte, so its entries wrap
    // it in a lambda that ignores the high byte.
    std::function<float(int, int)> convert;
    int low;
    int high;
    float expected;
};

class RawConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(RawConversion, givesTheExactValue) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(c.convert(c.low, c.high), c.expected) << c.name; // exact: every result is representable
}

// Example for a negative value: low 0xC0 and high 0xFF make 0xFFC0, which is -64 as a signed
// number, and -64 / 64 gives the -1 of Angle_minus1. Gains scale by 100 / 256, so 128 gives 50.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, RawConversion,
    ::testing::Values(
        ConversionCase{"Angle2_1", RawToAngle2, 0x80, 0x00, 1.0f},
        ConversionCase{"Perc_1", RawToPerc, 0x80, 0x00, 1.0f},
        ConversionCase{"DirectPerc_1", RawToDirectPerc, 0x80, 0x00, 1.0f},
        ConversionCase{"Angle2_minus2", RawToAngle2, 0x00, 0xFF, -2.0f},
        ConversionCase{"Angle2_max", RawToAngle2, 0xFF, 0x7F, 255.9921875f},
        ConversionCase{"Angle2_min", RawToAngle2, 0x00, 0x80, -256.0f},
        ConversionCase{"Angle2_smallestNegative", RawToAngle2, 0xFF, 0xFF, -0.0078125f},
        ConversionCase{"Perc_100", RawToPerc, 0x00, 0x32, 100.0f},
        ConversionCase{"Angle_5", RawToAngle, 0x40, 0x01, 5.0f},
        ConversionCase{"Angle_minus1", RawToAngle, 0xC0, 0xFF, -1.0f},
        ConversionCase{"Angle_smallestNegative", RawToAngle, 0xFF, 0xFF, -0.015625f},
        ConversionCase{"Angle_high127Positive", RawToAngle, 0x00, 0x7F, 508.0f},
        ConversionCase{"Angle_high128Negative", RawToAngle, 0x00, 0x80, -512.0f},
        ConversionCase{"Voltage_12", RawToVoltage, 0x00, 0x0C, 12.0f},
        ConversionCase{"Voltage_11_5", RawToVoltage, 0x80, 0x0B, 11.5f},
        ConversionCase{"Gain_50", RawToGain, 0x80, 0x00, 50.0f},
        ConversionCase{"Gain_100", RawToGain, 0x00, 0x01, 100.0f},
        ConversionCase{"Gain_minus100", RawToGain, 0x00, 0xFF, -100.0f},
        ConversionCase{"Gain_19_92", RawToGain, 0x33, 0x00, 19.921875f},
        ConversionCase{"Gain_oneStep", RawToGain, 0x01, 0x00, 0.390625f},
        ConversionCase{"PowerPerc_25", [](int v, int) { return RawToPowerPerc(v); }, 64, 0, 25.0f},
        ConversionCase{"PowerPerc_255", [](int v, int) { return RawToPowerPerc(v); }, 255, 0, 99.609375f},
        ConversionCase{"PowerPerc_0", [](int v, int) { return RawToPowerPerc(v); }, 0, 0, 0.0f}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

TEST(RawConversion, everyTwoByteInputMatchesTheSignedValueOverItsDivisor) {
    for (int high = 0; high < 256; ++high)
        for (int low = 0; low < 256; ++low) {
            // The bytes are joined as unsigned and then read as signed, so 0xFF and 0xFF make
            // 65535 and then -1.
            const int value = static_cast<std::int16_t>(static_cast<std::uint16_t>(high * 256 + low));
            // ASSERT ends the test at the first mismatch; EXPECT could print thousands of
            // failures.
            ASSERT_EQ(RawToAngle2(low, high), static_cast<float>(value / 128.0));
            ASSERT_EQ(RawToAngle(low, high), static_cast<float>(value / 64.0));
            ASSERT_EQ(RawToVoltage(low, high), static_cast<float>(value / 256.0));
        }
}

} // namespace
