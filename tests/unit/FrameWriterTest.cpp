/*
 * Checks how a message of 16-bit elements becomes one frame: a 0x5A sync byte, then the low bytes
 * of the elements, the first of which is the length. The length counts itself, so a full frame is
 * one byte longer than its length. A length that reduces to less than three gives the sync byte
 * alone. The cases go through framed(), which hands back just the bytes that write() reports.
 */
#include "link/FrameWriter.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The non-zero fill makes a padding byte that write() leaves untouched show up as 77 instead of
// passing for a zero.
QByteArray framed(const std::vector<std::int16_t>& message) {
    FrameWriter::Frame out;
    out.fill('\x77'); // whatever an earlier frame left behind
    const std::size_t size = FrameWriter::write(message, out);
    EXPECT_GE(size, 1u);
    EXPECT_LE(size, FrameWriter::kMaxFrameSize);
    return QByteArray(out.data(), static_cast<qsizetype>(size));
}

struct WriteCase {
    const char* name;
    std::vector<std::int16_t> message;
    const char* wire;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameWriterWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(FrameWriterWrite, putsTheExpectedBytesOnTheWire) {
    EXPECT_EQ(framed(GetParam().message).toHex(), QByteArray(GetParam().wire));
}

// For {5, 116, 1} the length asks for elements 1 to 4, and the two absent ones go out as zero: 5a
// 05 74 01 00 00. 259 reduces to 3 and sends two elements, while 258 reduces to 2 and sends none.
// Case names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Messages, FrameWriterWrite,
    ::testing::Values(WriteCase{"directReadRequest", {3, 112, 115}, "5a037073"},
                      WriteCase{"bootloaderRestartWithUnreducedCheck", {3, 254, 257}, "5a03fe01"},
                      WriteCase{
                          "elementsAboveAByteSendTheirLowEightBits", {4, 300, 511, 0x1234}, "5a042cff34"},
                      WriteCase{"negativeElementSendsItsLowEightBits", {4, 1, -1, 4}, "5a0401ff04"},
                      WriteCase{"lengthIsTakenAsAByte", {259, 112, 115}, "5a037073"},
                      WriteCase{"elementsBeyondTheLengthStayHome", {3, 112, 115, 99, 98, 97}, "5a037073"},
                      WriteCase{"lengthTwoSendsTheSyncByteAlone", {2, 112, 114}, "5a"},
                      WriteCase{"lengthOneSendsTheSyncByteAlone", {1, 112}, "5a"},
                      WriteCase{"lengthZeroSendsTheSyncByteAlone", {0, 112, 112}, "5a"},
                      WriteCase{"lengthAboveAByteThatReducesBelowThree", {258, 112, 114}, "5a"},
                      WriteCase{"messageShorterThanItsLengthIsPaddedWithZero", {5, 116, 1}, "5a0574010000"},
                      WriteCase{"emptyMessageHasLengthZero", {}, "5a"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(FrameWriterLimits, longestFrameFillsAllTwoHundredFiftySixBytes) {
    std::vector<std::int16_t> message(255);
    message[0] = 255;
    for (std::size_t i = 1; i < message.size(); ++i)
        message[i] = static_cast<std::int16_t>(i);
    const QByteArray wire = framed(message);
    ASSERT_EQ(wire.size(), 256);
    EXPECT_EQ(static_cast<unsigned char>(wire[0]), 0x5A);
    EXPECT_EQ(static_cast<unsigned char>(wire[1]), 255);
    // Element i sits at i + 1, behind the sync byte. The cast keeps values from 128 up from
    // comparing as negative where char is signed.
    for (int i = 1; i < 255; ++i)
        EXPECT_EQ(static_cast<unsigned char>(wire[i + 1]), i) << "element " << i;
}

TEST(FrameWriterLimits, longestLengthFromAOneElementMessageIsAllZeroAfterIt) {
    const QByteArray wire = framed({255});
    ASSERT_EQ(wire.size(), 256);
    EXPECT_EQ(wire.left(2).toHex(), QByteArray("5aff"));
    EXPECT_EQ(wire.mid(2), QByteArray(254, '\0'));
}

} // namespace
