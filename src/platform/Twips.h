#pragma once

/// Window positions and sizes are given in twips; the tool maps 15 twips to a pixel.
namespace Twips {
inline constexpr int kPerPixel = 15;
inline constexpr int toPixels(int twips) {
    return twips / kPerPixel;
}
inline constexpr int fromPixels(int pixels) {
    return pixels * kPerPixel;
}
} // namespace Twips
