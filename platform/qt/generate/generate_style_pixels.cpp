// Writes one of the Qt style's own images, decoded, for the program to build in: a header of
// four 32-bit words in the machine's byte order (width, height, the resource's compression and
// its size in bytes), the pixels as a pixmap holds them (premultiplied ARGB words, row after
// row), then the resource's bytes as stored, by which the program checks at run time that the
// Qt it runs with holds the very same image.
// Usage: generate_style_pixels RESOURCE OUTPUT
#include <QFile>
#include <QImage>
#include <QResource>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <cstdio>

namespace {

bool WriteAll(QFile& out, const void* data, qint64 size) {
    return out.write(static_cast<const char*>(data), size) == size;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: generate_style_pixels RESOURCE OUTPUT\n");
        return 2;
    }
    // The style's images are resources of the widgets library, registered when it is loaded;
    // naming one of its classes keeps the library linked.
    if (QWidget::staticMetaObject.className() == nullptr) {
        return 1;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    const QResource resource(name);
    const QImage image = QImage(name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!resource.isValid() || image.isNull()) {
        std::fprintf(stderr, "generate_style_pixels: no image %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    const std::uint32_t header[] = {static_cast<std::uint32_t>(image.width()),
                                    static_cast<std::uint32_t>(image.height()),
                                    static_cast<std::uint32_t>(resource.compressionAlgorithm()),
                                    static_cast<std::uint32_t>(resource.size())};
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   WriteAll(out, header, sizeof header);
    for (int y = 0; written && y < image.height(); ++y) {
        written = WriteAll(out, image.constScanLine(y), qint64{image.width()} * 4);
    }
    written = written && WriteAll(out, resource.data(), resource.size()) && out.flush();
    if (!written) {
        std::fprintf(stderr, "generate_style_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
