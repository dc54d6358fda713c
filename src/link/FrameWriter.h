#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

/// Lays a message out as the bytes of its frame on the wire: the sync byte, then the L counted bytes.
class FrameWriter {
public:
    /// The sync byte and at most 255 counted bytes.
    static constexpr std::size_t kMaxFrameSize = 256;
    using Frame = std::array<char, kMaxFrameSize>;

    /// Writes the frame of a message (L at element 0, check byte at L-1) into out; returns its size.
    static std::size_t write(std::span<const std::int16_t> message, Frame& out);
};
