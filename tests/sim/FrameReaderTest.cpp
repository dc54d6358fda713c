/*
 * Checks the simulator's framing in both directions: streams cut into chunks go through a reader,
 * and encoded frames are compared with literal bytes. A frame is a 5A sync, a length that counts
 * itself, the type, the payload and the check, then the check, which is the low byte of the sum
 * from the length onwards. The reader hands on the body without its sync.
 */
#include "SimFrame.h"

#include <gtest/gtest.h>
#include <vector>

using qmtsim::FrameReader;

namespace {

struct ReaderCase {
    const char* name;
    std::vector<int> stream;
    std::vector<std::vector<int>> expectedBodies;

    friend void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }
};

class FrameReaderCases : public ::testing::TestWithParam<ReaderCase> {};

QByteArray bytesOf(const std::vector<int>& values) {
    QByteArray bytes;
    for (const int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

// A fresh reader for each call keeps a partial frame from leaking into the next chunk size. The
// chunk must be positive or the loop would not advance; the last piece may be shorter.
std::vector<QByteArray> feedInChunks(const QByteArray& stream, int chunk) {
    FrameReader reader;
    std::vector<QByteArray> bodies;
    reader.setHandler([&](const QByteArray& body) { bodies.push_back(body); });
    for (qsizetype i = 0; i < stream.size(); i += chunk)
        reader.feed(stream.mid(i, chunk));
    return bodies;
}

} // namespace

TEST_P(FrameReaderCases, yieldsExactlyTheGoodFramesWhateverTheChunking) {
    const ReaderCase& c = GetParam();
    std::vector<QByteArray> expected;
    for (const auto& body : c.expectedBodies)
        expected.push_back(bytesOf(body));
    // Size 1 splits frames at every byte, while 1000 exceeds every stream here and delivers it
    // whole.
    for (const int chunk : {1, 2, 3, 7, 1000})
        EXPECT_EQ(feedInChunks(bytesOf(c.stream), chunk), expected) << "chunk " << chunk;
}

INSTANTIATE_TEST_SUITE_P(
    FrameReader, FrameReaderCases,
    ::testing::Values(
        ReaderCase{"readRequest", {0x5A, 0x03, 0x70, 0x73}, {{0x03, 0x70, 0x73}}},
        // The tool always sends the plain sum; the one's complement is refused here.
        ReaderCase{"complementCheckRefused", {0x5A, 0x03, 0x70, 0x8C}, {}},
        ReaderCase{"wrongCheckRefused", {0x5A, 0x03, 0x70, 0x74}, {}},
        ReaderCase{
            "garbageBeforeSyncDropped", {0x00, 0x11, 0xFF, 0x5A, 0x03, 0x70, 0x73}, {{0x03, 0x70, 0x73}}},
        ReaderCase{"shortLengthAbandonsFrame", {0x5A, 0x02, 0x5A, 0x03, 0xFE, 0x01}, {{0x03, 0xFE, 0x01}}},
        ReaderCase{"syncInsideBodyIsData",
                   {0x5A, 0x04, 0x75, 0x5A, 0xD3, 0x5A, 0x03, 0x70, 0x73},
                   {{0x04, 0x75, 0x5A, 0xD3}, {0x03, 0x70, 0x73}}},
        ReaderCase{
            "badFrameThenGoodFrame", {0x5A, 0x03, 0x70, 0x00, 0x5A, 0x03, 0x70, 0x73}, {{0x03, 0x70, 0x73}}},
        ReaderCase{"checkSumWrapsModulo256", {0x5A, 0x04, 0xFE, 0x10, 0x12}, {{0x04, 0xFE, 0x10, 0x12}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameReader, countsFramesDroppedForTheirCheck) {
    FrameReader reader;
    // The checks 74 and 8c are refused, and the good frame between them is not counted, which
    // leaves 2.
    reader.feed(QByteArray::fromHex("5a037074"
                                    "5a037073"
                                    "5a03708c"));
    EXPECT_EQ(reader.droppedFrames(), 2);
}

TEST(FrameEncoding, buildsSyncLengthTypePayloadAndSum) {
    EXPECT_EQ(qmtsim::encodeFrame(112, {}), QByteArray::fromHex("5a037073"));
    EXPECT_EQ(qmtsim::encodeFrame(254, {}), QByteArray::fromHex("5a03fe01"));
    // With a payload byte the length becomes 4, and 04 + 82 + 81 = 107 hex keeps only 07.
    EXPECT_EQ(qmtsim::encodeFrame(130, QByteArray::fromHex("81")), QByteArray::fromHex("5a04828107"));
}
