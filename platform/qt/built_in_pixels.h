#pragma once

#include <QImage>

namespace lumivo {

// An image of pixels built into the program: width × height 32-bit pixels of the given format,
// row after row without padding, starting at data, which lives as long as the program. The
// image reads them in place where their words are aligned, else from a copy.
QImage ImageOfBuiltInPixels(const uchar* data, int width, int height, QImage::Format format);

}  // namespace lumivo
