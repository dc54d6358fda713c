/*
 * Tables that pin down how DebugDecoder labels and formats the three 16-bit values of a debug
 * message for a given identifier. titles() and values() treat the identifier separately: 130 gets
 * the same generic titles as 5 and 255, but a number format of its own.
 */
#include "logging/DebugDecoder.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using Texts = DebugDecoder::Texts;

Texts texts(const char* a, const char* b, const char* c) {
    return {QString::fromLatin1(a), QString::fromLatin1(b), QString::fromLatin1(c)};
}

TEST(DebugDecoder, titlesByIdentifier) {
    struct Case {
        int id;
        Texts titles;
    };
    const Case cases[] = {
        {0, texts("Debug1", "Debug2", "Gimbal Tilt")},
        {1, texts("Gimbal Tilt", "HSL Flags", "Debug3")},
        {2, texts("Gimbal Tilt", "Motor 1 Angle", "Motor 2 Angle")},
        {3, texts("Ext Tilt Gain", "Ext Roll Gain", "Ext Pan Gain")},
        {4, texts("Motor 0 Gain", "Motor 1 Gain", "Gimbal Tilt")},
        {5, texts("Debug1", "Debug2", "Debug3")},
        {130, texts("Debug1", "Debug2", "Debug3")},
        {255, texts("Debug1", "Debug2", "Debug3")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DebugDecoder::titles(c.id), c.titles) << c.id;
    // The designed titles have a space before the digit, unlike the generic ones above.
    EXPECT_EQ(DebugDecoder::designedTitles(), texts("Debug 1", "Debug 2", "Debug 3"));
}

TEST(DebugDecoder, valuesByIdentifier) {
    struct Case {
        int id;
        std::array<int, 6> bytes; ///< low, high of each value
        Texts values;
    };
    // Each pair is low byte first and is read as signed where the text is decimal. Tilt and motor
    // angles divide by 128: 0x00, 0xFF is -256 and gives -2.0. Identifier 4 shows 256 as 100%, so
    // 32767 rounds up to 12800%. Identifier 130 divides by 64 and keeps two decimals: 0xC0, 0xFF
    // is -64 and gives -1.00.
    const Case cases[] = {
        {0, {0x2B, 0x1A, 0x00, 0x00, 0x80, 0x00}, texts("$1A2B", "$0000", "1.0")},
        {1, {0x80, 0x00, 0x34, 0x12, 0x00, 0xFF}, texts("1.0", "$1234", "-2.0")},
        {2, {0x00, 0x01, 0xC0, 0xFF, 0x06, 0x00}, texts("2.0", "-0.5", "0.0")},
        {3, {0xFF, 0xFF, 0x10, 0x00, 0x00, 0x80}, texts("-1", "16", "-32768")},
        {3, {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}, texts("32767", "0", "1")},
        {4, {0x00, 0x01, 0x80, 0x00, 0x00, 0xFF}, texts("100%", "50%", "-2.0")},
        {4, {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x00}, texts("-12800%", "12800%", "0.0")},
        {130, {0x40, 0x00, 0xC0, 0xFF, 0x20, 0x00}, texts("1.00", "-1.00", "0.50")},
        {5, {0x2B, 0x1A, 0x0A, 0x00, 0xFF, 0xFF}, texts("$1A2B", "$000A", "$FFFF")},
        {129, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, texts("$0201", "$0403", "$0605")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DebugDecoder::values(c.id, c.bytes), c.values) << c.id;
}

} // namespace
