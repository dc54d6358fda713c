/*
 * Checks the layouts that ConfigMessages gives read requests, writes and memory responses, in
 * direct and relayed form. Built messages go through wire(), so those expectations are wire bytes
 * with the check last. The response tests run the other way, from a filled MessageBuffer into a
 * MemoryImage. Image entry i sits at message position i + 2, or i + 3 in a relayed write, where
 * the axis byte comes first.
 */
#include "transactions/ConfigMessages.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The bytes a message puts on the wire after the sync byte: the low 8 bits of elements 0 to L-1.
std::vector<int> wire(const SendBufferArray& buffer) {
    std::vector<int> bytes;
    for (int i = 0; i < buffer[0]; ++i)
        bytes.push_back(buffer[static_cast<std::size_t>(i)] & 255);
    return bytes;
}

TEST(ConfigMessages, readRequestDirectAndRelayed) {
    SendBufferArray buffer{};
    ConfigMessages::buildReadRequest(buffer, false, 1);
    EXPECT_EQ(wire(buffer), (std::vector<int>{0x03, 0x70, 0x73}));
    // The relayed check wraps at 256: 4 + 130 + 129 = 263, which leaves 7.
    ConfigMessages::buildReadRequest(buffer, true, 1);
    EXPECT_EQ(wire(buffer), (std::vector<int>{0x04, 0x82, 0x81, 0x07}));
    ConfigMessages::buildReadRequest(buffer, true, 2);
    EXPECT_EQ(wire(buffer), (std::vector<int>{0x04, 0x82, 0x82, 0x08}));
}

TEST(ConfigMessages, directWriteSendsBothBlocksWithTheirCheck) {
    SendBufferArray buffer{};
    const MemoryImage image = startupImage();
    ConfigMessages::buildWrite(buffer, image, false, 0);
    const std::vector<int> bytes = wire(buffer);
    ASSERT_EQ(bytes.size(), 63u);
    EXPECT_EQ(bytes[0], 63);
    EXPECT_EQ(bytes[1], 113);
    for (std::size_t i = 2; i < 62; ++i)
        EXPECT_EQ(bytes[i], 255);
    // 63 + 113 + 60 * 255 = 15476, and 15476 modulo 256 is 116.
    EXPECT_EQ(bytes[62], 116);
}

TEST(ConfigMessages, relayedWriteSendsTheFirstBlockToTheSelectedAxis) {
    SendBufferArray buffer{};
    MemoryImage image{};
    for (int i = 0; i < kImageSize; ++i)
        image[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    ConfigMessages::buildWrite(buffer, image, true, 2);
    const std::vector<int> bytes = wire(buffer);
    ASSERT_EQ(bytes.size(), 34u);
    EXPECT_EQ(bytes[0], 34);
    EXPECT_EQ(bytes[1], 130);
    EXPECT_EQ(bytes[2], 133);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(bytes[static_cast<std::size_t>(i + 3)], i);
    // The entries 0 to 29 add up to 435, so the check is 732 modulo 256, or 220.
    EXPECT_EQ(bytes[33], (34 + 130 + 133 + 435) % 256);
}

TEST(ConfigMessages, relayedResponseLeavesMotorTwosBlockAlone) {
    MessageBuffer buffer{};
    for (int i = 0; i < 256; ++i)
        buffer[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i & 255);
    MemoryImage image = startupImage();
    ConfigMessages::takeAxisMemoryResponse(buffer, image);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(image[static_cast<std::size_t>(i)], i + 2);
    for (int i = 30; i < kImageSize; ++i)
        EXPECT_EQ(image[static_cast<std::size_t>(i)], i <= 60 ? 255 : 0) << i;

    // The same buffer taken as a direct response also replaces entries 30 to 59, which the relayed
    // one left at 255; entry 60 lies past both blocks.
    ConfigMessages::takeMemoryResponse(buffer, image);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(image[static_cast<std::size_t>(i)], i + 2);
    EXPECT_EQ(image[60], 255);
}

TEST(ConfigMessages, unpackAfterARelayedReadStillConvertsMotorTwoFromItsOldBlock) {
    MemoryImage image = startupImage();
    image[30 + 18] = 12; // motor 2's poles from an earlier read
    MessageBuffer buffer{};
    // Poles are entry 18 of a 30-entry block, and the payload starts at position 2, so this
    // reaches image entry 18 while motor 2's entry 48 stays as it was.
    buffer[2 + 18] = 28;
    ConfigMessages::takeAxisMemoryResponse(buffer, image);
    const UnpackedImage unpacked = unpackMemoryImage(image);
    EXPECT_EQ(*unpacked.record.motor[0].Poles, 28);
    EXPECT_EQ(*unpacked.record.motor[1].Poles, 12);
}

} // namespace
