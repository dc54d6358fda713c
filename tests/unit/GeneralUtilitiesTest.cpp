/*
 * Checks the splitting of integers into bytes, the joining of two bytes into a signed 16-bit
 * value, and the two-digit and four-digit hex texts.
 */
#include "link/GeneralUtilities.h"

#include <gtest/gtest.h>

namespace {

using namespace GeneralUtilities;

TEST(GeneralUtilities, lowAndHighByteSplitTwosComplement) {
    struct Case {
        int v, low, high;
    };
    // -3264 is 62272 as an unsigned 16-bit value, which is 243 * 256 + 64. Bits above the
    // sixteenth are dropped, so 65536 + 300 splits like 300.
    for (const Case& c : {Case{0, 0, 0}, Case{255, 255, 0}, Case{256, 0, 1}, Case{257, 1, 1},
                          Case{-1, 255, 255}, Case{-3264, 64, 243}, Case{-50 * 128 / 100, 192, 255},
                          Case{32767, 255, 127}, Case{-32768, 0, 128}, Case{65536 + 300, 44, 1}}) {
        EXPECT_EQ(LowByte(c.v), c.low) << c.v;
        EXPECT_EQ(HighByte(c.v), c.high) << c.v;
    }
}

TEST(GeneralUtilities, signed16AndHex) {
    EXPECT_EQ(Signed16(0xFF, 0xFF), -1);
    // Signed16 takes the low byte first, whereas Hex4 below prints its arguments in the order
    // given.
    EXPECT_EQ(Signed16(0x10, 0x00), 16);
    EXPECT_EQ(Signed16(0x00, 0x80), -32768);
    EXPECT_EQ(Signed16(0xFF, 0x7F), 32767);
    EXPECT_EQ(Signed16(0x00, 0x00), 0);
    EXPECT_EQ(Hex2(10), QStringLiteral("0A"));
    EXPECT_EQ(Hex2(255), QStringLiteral("FF"));
    EXPECT_EQ(Hex2(5), QStringLiteral("05"));
    EXPECT_EQ(Hex2(0x1FF), QStringLiteral("FF"));
    EXPECT_EQ(Hex4(0x1A, 0x2B), QStringLiteral("1A2B"));
    EXPECT_EQ(Hex4(0, 0), QStringLiteral("0000"));
}

} // namespace
