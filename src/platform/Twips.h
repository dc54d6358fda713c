#pragma once

#include <QRect>

/// Window positions and sizes are given in twips; the tool maps 15 twips to a pixel.
namespace Twips {
inline constexpr int kPerPixel = 15;
inline constexpr int toPixels(int twips) {
    return twips / kPerPixel;
}
inline constexpr int fromPixels(int pixels) {
    return pixels * kPerPixel;
}
inline QRect toPixels(const QRect& twips) {
    return {toPixels(twips.x()), toPixels(twips.y()), toPixels(twips.width()), toPixels(twips.height())};
}
inline QRect fromPixels(const QRect& pixels) {
    return {fromPixels(pixels.x()), fromPixels(pixels.y()), fromPixels(pixels.width()),
            fromPixels(pixels.height())};
}
} // namespace Twips
