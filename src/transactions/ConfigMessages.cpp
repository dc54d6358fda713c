/*
 * Lays out the configuration-memory messages in the send buffer and copies memory responses back
 * into the image. A message opens with its own length, counting that entry and the check, followed
 * by the type; a relayed one then names the axis. The check comes last and sums the entries before
 * it.
 */
#include "transactions/ConfigMessages.h"

#include "link/MessageTypes.h"

namespace ConfigMessages {
namespace {

void put(SendBufferArray& buffer, int i, int v) {
    buffer[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(v);
}

int entry(const MemoryImage& image, int i) {
    return image[static_cast<std::size_t>(i)];
}

// Skips the length and type entries of the response: a count of 30 copies buffer entries 2 to 31
// into image entries 0 to 29.
void take(const MessageBuffer& buffer, MemoryImage& image, int count) {
    for (int i = 0; i < count; ++i)
        image[static_cast<std::size_t>(i)] = buffer[static_cast<std::size_t>(i + 2)];
}

} // namespace

void buildReadRequest(SendBufferArray& buffer, bool viaNavrix, int selectedAxis) {
    if (viaNavrix) {
        put(buffer, 0, 4);
        put(buffer, 1, MessageType::kRelay);
        put(buffer, 2, 128 + selectedAxis);
        // Reads back the three entries just put, so it has to come after them.
        put(buffer, 3, buffer[0] + buffer[1] + buffer[2]);
    } else {
        put(buffer, 0, 3);
        put(buffer, 1, MessageType::kReadRequest);
        put(buffer, 2, MessageType::kReadRequest + 3);
    }
}

void buildWrite(SendBufferArray& buffer, const MemoryImage& image, bool viaNavrix, int selectedAxis) {
    if (!viaNavrix) {
        put(buffer, 0, 63);
        put(buffer, 1, MessageType::kWriteMemory);
        int sum = MessageType::kWriteMemory + 63;
        for (int i = 0; i < kMemoryBytes; ++i) {
            put(buffer, i + 2, entry(image, i));
            // Masking at each step keeps the check within 0 to 255: 250 plus an entry of 10 gives
            // 260, stored as 4.
            sum = (sum + entry(image, i)) & 255;
        }
        put(buffer, 62, sum);
    } else {
        put(buffer, 0, 34);
        put(buffer, 1, MessageType::kRelay);
        put(buffer, 2, MessageType::kAxisSelectFirst + selectedAxis);
        int sum = buffer[0] + buffer[1] + buffer[2];
        for (int i = 0; i < kRelayedBlockBytes; ++i) {
            put(buffer, i + 3, entry(image, i));
            sum = (sum + entry(image, i)) & 255;
        }
        put(buffer, 33, sum);
    }
}

void takeMemoryResponse(const MessageBuffer& buffer, MemoryImage& image) {
    take(buffer, image, kMemoryBytes);
}

void takeAxisMemoryResponse(const MessageBuffer& buffer, MemoryImage& image) {
    take(buffer, image, kRelayedBlockBytes);
}

} // namespace ConfigMessages
