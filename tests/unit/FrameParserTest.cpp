/*
 * Feeds FrameParser one byte at a time and checks when it dispatches and what its buffer then
 * holds. A frame is the sync byte 0x5A, a length L, a type, a body and a check; L counts from
 * itself, so the buffer has the length at 0 and the check at L - 1. A finished frame is dispatched
 * whatever its check, and the parser then hunts for the next sync. The buffer is reused from frame
 * to frame, so a callback copies what it wants to keep.
 */
#include "link/FrameParser.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct ParsedFrame {
    std::vector<int> bytes; // positions 0 .. L-1 as the dispatcher saw them
    bool passes;
};

/// Feeds a byte stream and records every frame dispatched.
std::vector<ParsedFrame> parse(const QByteArray& stream, FrameParser* parserOut = nullptr) {
    std::vector<ParsedFrame> frames;
    FrameParser local;
    FrameParser& parser = parserOut ? *parserOut : local;
    // The callback refers to this call's frames, so a parser passed in through parserOut needs a
    // new dispatch before it is fed again after the return.
    parser.setDispatch([&] {
        const MessageBuffer& b = parser.buffer();
        ParsedFrame f{{}, CheckMessage(b)};
        for (int i = 0; i < b[0]; ++i)
            f.bytes.push_back(b[static_cast<std::size_t>(i)]);
        frames.push_back(f);
    });
    for (char c : stream)
        parser.ReceiveByte(static_cast<std::uint8_t>(c));
    return frames;
}

struct StreamCase {
    const char* name;
    const char* hex;
    std::vector<ParsedFrame> expected;
};

class ReceiveByteStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(ReceiveByteStream, yieldsTheExpectedFrames) {
    const StreamCase& c = GetParam();
    const auto frames = parse(QByteArray::fromHex(c.hex));
    ASSERT_EQ(frames.size(), c.expected.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].bytes, c.expected[i].bytes) << "frame " << i;
        EXPECT_EQ(frames[i].passes, c.expected[i].passes) << "frame " << i;
    }
}

// After a length of 0 or 2 the parser hunts again from the next byte, which is how the zero case
// can start a new frame at once. A sync byte in the body is data: 4 + 0x5A + 0x5A = 0xB8. Both the
// sum 0x73 and its ones' complement 0xFF - 0x73 = 0x8C pass.
INSTANTIATE_TEST_SUITE_P(
    Frames, ReceiveByteStream,
    ::testing::Values(StreamCase{"readRequest", "5a037073", {{{3, 0x70, 0x73}, true}}},
                      StreamCase{"onesComplementCheckPasses", "5a03708c", {{{3, 0x70, 0x8c}, true}}},
                      StreamCase{"wrongCheckFails", "5a037074", {{{3, 0x70, 0x74}, false}}},
                      StreamCase{"garbageBeforeSyncDropped", "0011ff7a5a037073", {{{3, 0x70, 0x73}, true}}},
                      StreamCase{"shortLengthAbandonsFrame", "5a02aa5a037073", {{{3, 0x70, 0x73}, true}}},
                      StreamCase{"zeroLengthAbandonsFrame", "5a005a037073", {{{3, 0x70, 0x73}, true}}},
                      StreamCase{"syncInsideBodyIsData", "5a045a5ab8", {{{4, 0x5a, 0x5a, 0xb8}, true}}},
                      StreamCase{"twoFramesBackToBack",
                                 "5a0370735a04011015",
                                 {{{3, 0x70, 0x73}, true}, {{4, 1, 0x10, 0x15}, true}}},
                      StreamCase{"incompleteFrameNotDispatched", "5a0470", {}}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(ReceiveByte, syncByteAsLengthIsTakenAsNinety) {
    FrameParser parser;
    int dispatched = 0;
    parser.setDispatch([&] { ++dispatched; });
    for (std::uint8_t b : {0x5A, 0x5A, 0x79})
        parser.ReceiveByte(b);
    EXPECT_TRUE(parser.synced());
    EXPECT_EQ(parser.rxLength(), 90);
    EXPECT_EQ(parser.buffer()[1], 0x79);
    // Fills positions 2 to 88, which leaves one byte of the 90 to come.
    for (int i = 0; i < 87; ++i)
        parser.ReceiveByte(0x5A); // all body, none restarts the frame
    EXPECT_EQ(dispatched, 0);
    parser.ReceiveByte(0x00); // position 89: the check byte
    EXPECT_EQ(dispatched, 1);
    EXPECT_FALSE(parser.synced());
}

TEST(ReceiveByte, shorterFrameLeavesLaterPositionsOfTheLongerOne) {
    QByteArray longPayload;
    // Values 100 to 156 take positions 2 to 58, so position p holds 98 + p; with length, type and
    // check that makes L = 60.
    for (int i = 0; i < 57; ++i)
        longPayload.append(char(100 + i));
    QByteArray stream;
    stream.append(char(0x5A)).append(char(60)).append(char(0x42)).append(longPayload);
    int sum = 60 + 0x42;
    for (char c : longPayload)
        sum += static_cast<unsigned char>(c);
    stream.append(char(sum & 255));
    stream.append(QByteArray::fromHex("5a0a010102030405060708")); // L = 10, check not important
    FrameParser parser;
    parse(stream, &parser);
    const MessageBuffer& b = parser.buffer();
    EXPECT_EQ(b[0], 10);
    EXPECT_EQ(b[9], 0x08);
    // The second frame wrote positions 0 to 9, so what follows is still the long frame's and a
    // decoder must go by L.
    for (int p = 10; p <= 58; ++p)
        EXPECT_EQ(b[static_cast<std::size_t>(p)], 100 + p - 2) << "position " << p;
    EXPECT_EQ(b[59], sum & 255);
}

TEST(ReceiveByte, frameCompletedDuringDispatchIsLostAndParserHunts) {
    FrameParser parser;
    std::vector<int> types;
    bool nested = false;
    parser.setDispatch([&] {
        types.push_back(parser.buffer()[1]);
        // Stops the inner frame from feeding yet another if it were dispatched; that failure would
        // show as an extra type below.
        if (!nested) {
            nested = true;
            // A whole frame arrives while this one is being dispatched (events let run inside dispatch).
            for (char c : QByteArray::fromHex("5a037073"))
                parser.ReceiveByte(static_cast<std::uint8_t>(c));
        }
    });
    for (char c : QByteArray::fromHex("5a037982"))
        parser.ReceiveByte(static_cast<std::uint8_t>(c));
    EXPECT_EQ(types, std::vector<int>{0x79});
    EXPECT_FALSE(parser.synced());
    EXPECT_FALSE(parser.dispatching());
    // The lost frame leaves nothing half read, so the next one is parsed from its sync byte.
    for (char c : QByteArray::fromHex("5a037073"))
        parser.ReceiveByte(static_cast<std::uint8_t>(c));
    EXPECT_EQ(types, (std::vector<int>{0x79, 0x70}));
}

TEST(ReceiveByte, stuckDispatchingFlagDiscardsUntilCleared) {
    FrameParser parser;
    int dispatched = 0;
    parser.setDispatch([&] { ++dispatched; });
    parser.setDispatching(true);
    for (char c : QByteArray::fromHex("5a037073"))
        parser.ReceiveByte(static_cast<std::uint8_t>(c));
    EXPECT_EQ(dispatched, 0);
    parser.setDispatching(false);
    for (char c : QByteArray::fromHex("5a037073"))
        parser.ReceiveByte(static_cast<std::uint8_t>(c));
    // One dispatch, not two: the bytes that came while the flag was set were dropped, not queued.
    EXPECT_EQ(dispatched, 1);
}

TEST(ReceiveByte, resetSyncAbandonsThePartialFrame) {
    FrameParser parser;
    int dispatched = 0;
    parser.setDispatch([&] { ++dispatched; });
    for (char c : QByteArray::fromHex("5a0670"))
        parser.ReceiveByte(static_cast<std::uint8_t>(c));
    parser.ResetSync();
    for (char c : QByteArray::fromHex("5a037073"))
        parser.ReceiveByte(static_cast<std::uint8_t>(c));
    EXPECT_EQ(dispatched, 1);
    // The length is what proves the reset. Without it the four new bytes would fill positions 2 to
    // 5 of the frame with L = 6 and also give one dispatch, but with 6 here.
    EXPECT_EQ(parser.buffer()[0], 3);
}

} // namespace
