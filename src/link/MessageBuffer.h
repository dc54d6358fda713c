#pragma once

#include <array>
#include <cstdint>

/// Received frame as the decoders see it: position 0 is the length byte L, position 1 the type, then the
/// payload and the check byte at L-1. Never cleared between frames.
using MessageBuffer = std::array<std::int16_t, 256>;

/// Outgoing message in the same positions; only the low 8 bits of each element are sent.
using SendBufferArray = std::array<std::int16_t, 81>;

inline constexpr std::uint8_t kSyncByte = 0x5A;
