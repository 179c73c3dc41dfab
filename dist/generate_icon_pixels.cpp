// Writes the pixels of one PNG image as an X window manager takes a window's icon: 32-bit ARGB
// words, not premultiplied, in the machine's byte order, row after row, without padding. The
// program builds them in and hands them on as they are, so that showing its icon decodes and
// converts no image.
// Usage: generate_icon_pixels INPUT.png SIZE OUTPUT
#include <QFile>
#include <QImage>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: generate_icon_pixels INPUT.png SIZE OUTPUT\n");
        return 2;
    }
    const QImage read(QString::fromLocal8Bit(argv[1]));
    const int size = std::atoi(argv[2]);
    if (read.isNull() || read.width() != size || read.height() != size) {
        std::fprintf(stderr, "generate_icon_pixels: %s is not a %d-pixel square image\n", argv[1],
                     size);
        return 1;
    }
    const QImage pixels = read.convertToFormat(QImage::Format_ARGB32);
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "generate_icon_pixels: cannot write %s\n", argv[3]);
        return 1;
    }
    const qsizetype rowBytes = qsizetype{size} * 4;
    for (int y = 0; y < size; ++y) {
        if (out.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes) !=
            rowBytes) {
            std::fprintf(stderr, "generate_icon_pixels: cannot write %s\n", argv[3]);
            return 1;
        }
    }
    return out.flush() ? 0 : 1;
}
