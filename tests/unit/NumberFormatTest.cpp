/*
 * Checks how numbers become text and text becomes numbers. format() follows a pattern and rounds
 * halves away from zero, append() writes the same text straight into a byte array, and
 * roundHalfEven() rounds halves to the even neighbour. The two rounding rules differ on purpose in
 * these tests: 2.5 formats as 3 but rounds to 2. leadingNumber() reads the number at the start of
 * a text.
 */
#include "platform/NumberFormat.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct FormatCase {
    double value;
    const char* pattern;
    const char* text;
};

class NumberPattern : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberPattern, formats) {
    EXPECT_EQ(NumberFormat::format(GetParam().value, QString::fromLatin1(GetParam().pattern)),
              QString::fromLatin1(GetParam().text));
}

// 1.005 lies slightly below its decimal form in binary, yet "0.00" must give 1.01, so rounding
// works on the decimal digits. A value that rounds to zero loses its minus sign, as -0.04 does
// with "0.0". Each 0 in a pattern forces a digit, # does not, and % multiplies by 100 before
// rounding. 1e20 exceeds a 64-bit integer and must still print in full.
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberPattern,
    ::testing::Values(
        FormatCase{2.5, "0", "3"}, FormatCase{-2.5, "0", "-3"}, FormatCase{0.390625, "0", "0"},
        FormatCase{-0.4, "0", "0"}, FormatCase{-0.04, "0.0", "0.0"}, FormatCase{12.04, "0.0", "12.0"},
        FormatCase{2.5, "0.00", "2.50"}, FormatCase{1.005, "0.00", "1.01"}, FormatCase{5, "00", "05"},
        FormatCase{12, "00", "12"}, FormatCase{1234.5, "###0.00", "1234.50"}, FormatCase{0.96, "0%", "96%"},
        FormatCase{1.0, "0%", "100%"}, FormatCase{-2550, "0", "-2550"}, FormatCase{99.609375, "0", "100"},
        FormatCase{9.995, "0.00", "10.00"}, FormatCase{-0.005, "0.00", "-0.01"},
        FormatCase{0.0, "0.0", "0.0"}, FormatCase{-0.0, "0", "0"}, FormatCase{3, "000", "003"},
        FormatCase{-7.25, "00.0", "-07.3"}, FormatCase{1234.5, "0", "1235"}, FormatCase{-0.004, "0%", "0%"},
        FormatCase{-0.5, "0%", "-50%"}, FormatCase{123456789012.345, "0.00", "123456789012.35"},
        FormatCase{1e20, "0", "100000000000000000000"}));

TEST(NumberFormat, appendWritesWhatTheWholeAndDecimalPatternsFormat) {
    const char* const patterns[] = {"0", "0.0", "0.00"};
    for (double value : {0.0, -0.0, 2.5, -2.5, 0.390625, 99.609375, -0.004, -0.05, 1.005, 2.675, -512.0,
                         12.04, 9.995, 1234.5, 123456789012.345, 1e20, -1e20}) {
        for (int decimals = 0; decimals < 3; ++decimals) {
            // The text already in the line checks that append() adds to the end and keeps what was
            // there.
            QByteArray line("x,");
            NumberFormat::append(line, value, decimals);
            EXPECT_EQ(QString::fromLatin1(line),
                      QLatin1String("x,") + NumberFormat::format(value, QLatin1String(patterns[decimals])))
                << value << " with " << decimals << " decimals";
        }
    }
}

TEST(NumberFormat, roundHalfEven) {
    EXPECT_EQ(NumberFormat::roundHalfEven(2.5), 2);
    EXPECT_EQ(NumberFormat::roundHalfEven(3.5), 4);
    EXPECT_EQ(NumberFormat::roundHalfEven(-2.5), -2);
    EXPECT_EQ(NumberFormat::roundHalfEven(76.5), 76);
    EXPECT_EQ(NumberFormat::roundHalfEven(-3263.9), -3264);
    // Inputs without a fitting integer have set results: NaN gives 0, and huge values keep their
    // sign.
    EXPECT_EQ(NumberFormat::roundHalfEven(std::nan("")), 0);
    EXPECT_GT(NumberFormat::roundHalfEven(1e300), 0) << "saturates instead of wrapping";
    EXPECT_LT(NumberFormat::roundHalfEven(-1e300), 0);
}

TEST(NumberFormat, leadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that can't continue the number, so "3:1" gives 3 and
    // the unfinished exponent in "1e" is left out. Spaces are skipped even between digits, which
    // makes " - 2 5" read as -25. 1e39 is beyond single precision and must survive as a double.
    for (const Case& c :
         {Case{"14", 14}, Case{"  2.5", 2.5}, Case{"3:1", 3}, Case{"abc", 0}, Case{"-2550", -2550},
          Case{"1e2", 100}, Case{"1e", 1}, Case{".5", 0.5}, Case{"-", 0}, Case{"", 0}, Case{"20kHz", 20},
          Case{"1 000", 1000}, Case{" - 2 5", -25}, Case{"1e39", 1e39}})
        EXPECT_DOUBLE_EQ(NumberFormat::leadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

} // namespace
