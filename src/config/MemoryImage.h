#pragma once

#include "config/ConfigRecord.h"

#include <QString>
#include <array>
#include <cstdint>

// The driver's configuration memory as bytes: its entries, the two motor blocks and the checksum.

inline constexpr int kImageSize = 65;
/// Entries 0 to 29 are motor 0's block of the driver's memory, 30 to 59 motor 1's; 60 is the checksum.
inline constexpr int kBlockSize = 30;
inline constexpr int kMemoryBytes = 60;
inline constexpr int kChecksumEntry = 60;

/// Byte image of the driver's configuration memory, one byte value per entry.
using MemoryImage = std::array<std::int16_t, kImageSize>;

/// The Reverse flag of each motor, as its check box shows it.
using ReverseFlags = std::array<bool, 2>;

/// The image as it stands when the main window loads: entries 0 to 60 are 255, 61 to 64 are 0.
MemoryImage startupImage();

struct UnpackedImage {
    ConfigRecord record;
    ReverseFlags reverse{};
};

/// Converts the image into engineering values, both motor blocks.
UnpackedImage unpackMemoryImage(const MemoryImage& image);

/// Converts the record into the image and sets the checksum; entries the record does not use are kept.
void packMemoryImage(const ConfigRecord& record, const ReverseFlags& reverse, MemoryImage& image);

/// Sum of entries 0 to 59, modulo 256.
std::int16_t imageChecksum(const MemoryImage& image);

/// What an entry holds, for messages: "Motor 1 P" for entry 8, "Motor 2 Poles" for entry 48.
QString imageEntryName(int entry);
