/*
 * Copies rows of 32-bit pixels from an image into a window's picture with memcpy, clipped to a
 * region. The constructors accept the picture only if its format suits; otherwise the target stays
 * null and each copy does nothing. Both copy overloads pass through copyArea, which works in
 * widget coordinates and leaves the clipping to eachClippedRow.
 */
#include "platform/DirectPixels.h"

#include <QPaintDevice>
#include <cstring>

namespace {

bool plain32Bit(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

bool DirectPixels::suits(const QPaintDevice* device) {
    // The device type has to be checked before the cast below, which does no checking of its own.
    if (!device || device->devType() != QInternal::Image)
        return false;
    const auto* image = static_cast<const QImage*>(device);
    return plain32Bit(image->format()) && image->devicePixelRatio() == 1.0;
}

// A painter on the widget draws a point p at p - offset of the device it is redirected to.
DirectPixels::DirectPixels(QPaintDevice* redirectedTo, QPoint offset, bool sharedPainter,
                           const QRegion& region)
    : DirectPixels(sharedPainter ? nullptr : redirectedTo, -offset, region) {}

DirectPixels::DirectPixels(QPaintDevice* picture, QPoint widgetAt, const QRegion& region)
    : m_offset(widgetAt), m_region(region) {
    if (suits(picture))
        m_target = static_cast<QImage*>(picture);
}

template <typename Row> void DirectPixels::eachClippedRow(const QRect& area, Row&& row) {
    // The picture's bounds in widget coordinates: with the widget at (100, 50) they start at
    // (-100, -50). Clipping to them keeps writes inside the image's memory.
    const QRect bounds = m_target->rect().translated(-m_offset);
    uchar* const pixels = m_target->bits();
    const qsizetype stride = m_target->bytesPerLine();
    for (const QRect& r : m_region) {
        const QRect part = r.intersected(area).intersected(bounds);
        if (part.isEmpty())
            continue;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            // The pointer is shifted by the widget's x offset, so the callback can index it with
            // widget columns.
            auto* line = reinterpret_cast<QRgb*>(pixels + (y + m_offset.y()) * stride) + m_offset.x();
            row(y, part.left(), part.width(), line);
        }
    }
}

void DirectPixels::copy(const QImage& source, QPoint at) {
    copyArea(source, QRect(at, source.size()), at);
}

void DirectPixels::copy(const QImage& source, const QRect& part) {
    // Clipping to the source matters here, since copyArea does not check that the area lies within
    // it.
    copyArea(source, part.intersected(source.rect()), QPoint(0, 0));
}

void DirectPixels::copyArea(const QImage& source, const QRect& area, QPoint origin) {
    // RGB32 pixels carry a full alpha byte, so they can be copied unchanged into a premultiplied
    // ARGB picture as well.
    if (!m_target || source.format() != QImage::Format_RGB32 || source.isNull())
        return;
    const uchar* const from = source.constBits();
    const qsizetype stride = source.bytesPerLine();
    eachClippedRow(area, [&](int y, int left, int width, QRgb* line) {
        // Widget positions become source positions by subtracting the origin: with origin (30,
        // 10), widget row 12 and column 35 read source row 2, column 5.
        const auto* row = reinterpret_cast<const QRgb*>(from + (y - origin.y()) * stride);
        std::memcpy(line + left, row + (left - origin.x()), static_cast<std::size_t>(width) * sizeof(QRgb));
    });
}
