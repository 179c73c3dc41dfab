/*
 * Wraps built-in 32-bit pixels in a QImage in place when aligned, else copies them into a new
 * image.
 */
#include "platform/qt/built_in_pixels.h"

#include <cstdint>
#include <cstring>

namespace lumivo {

QImage ImageOfBuiltInPixels(const uchar* data, int width, int height, QImage::Format format) {
    const qsizetype rowBytes = qsizetype{width} * 4;
    // Rows are width × 4 bytes, so an aligned start aligns every row.
    if (reinterpret_cast<std::uintptr_t>(data) % alignof(quint32) == 0) {
        return QImage(data, width, height, rowBytes, format);
    }
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.scanLine(y), data + y * rowBytes, rowBytes);
    }
    return image;
}

}  // namespace lumivo
