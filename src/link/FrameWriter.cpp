#include "link/FrameWriter.h"

#include "link/MessageBuffer.h"

std::size_t FrameWriter::write(std::span<const std::int16_t> message, Frame& out) {
    const std::size_t given = message.size();
    const auto element = [&](std::size_t i) { return i < given ? message[i] & 255 : 0; };
    out[0] = static_cast<char>(kSyncByte);
    // The sync byte goes out before the length is looked at, so a length below 3 sends it alone.
    const auto length = static_cast<std::size_t>(element(0));
    if (length < 3)
        return 1;
    // A message shorter than its L is padded with 0 rather than read past its end.
    for (std::size_t i = 0; i < length; ++i)
        out[i + 1] = static_cast<char>(element(i));
    return 1 + length;
}
