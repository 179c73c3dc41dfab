/*
 * Keeps Qt's image format plugins from loading at start-up. The constructor puts the group box
 * image into QPixmapCache under the key that QPixmap(fileName) looks up. Its pixels come from a
 * .pixels resource built into the program when BuiltInStyleImage finds that the Qt resource
 * matches it byte for byte, and otherwise from the PNG reader named explicitly. standardIcon wraps
 * the toolbar extension icon in an engine that asks the base style only when the icon is first
 * used.
 */
#include "platform/qt/image_plugin_free_style.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QResource>
#include <QStyleFactory>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/qt/built_in_pixels.h"

namespace lumivo {
namespace {

// An icon that asks its source for the real icon on first use; copies share what it loaded.
class DeferredIconEngine : public QIconEngine {
  public:
    // The shared Loaded holds the source until first use; clones share it, so the base style is
    // asked only once for all copies.
    explicit DeferredIconEngine(std::function<QIcon()> source)
        : loaded_(std::make_shared<Loaded>()) {
        loaded_->source = std::move(source);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Known without loading: the style's images are never empty.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("lumivo-deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

  private:
    struct Loaded {
        std::function<QIcon()> source;
        QIcon icon;
    };

    // The first call runs the source and drops it; later calls, from this engine or any clone,
    // return the stored icon.
    const QIcon& icon() {
        if (loaded_->source) {
            loaded_->icon = loaded_->source();
            loaded_->source = nullptr;
        }
        return loaded_->icon;
    }

    std::shared_ptr<Loaded> loaded_;
};

// QPixmap(fileName) looks in the pixmap cache under this key before it reads the file.
QString PixmapCacheKey(const QString& fileName) {
    const QFileInfo info(fileName);
    // The key must match the one QPixmap builds, or the base style reads the file anyway: a
    // prefix, the absolute path, then each value's bytes as hex digits.
    QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath();
    auto appendHex = [&key](auto value) {
        const auto* byte = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(value); ++i, ++byte) {
            key += QLatin1Char("0123456789abcdef"[*byte & 0xf]);
            // Low nibble first within each byte, in the machine's byte order: for the byte 0x2f
            // the digits are f, then 2.
            key += QLatin1Char("0123456789abcdef"[*byte >> 4]);
        }
    };
    // The widths matter: each value adds two digits per byte, so 8 digits for the time and 16 for
    // the size.
    appendHex(static_cast<quint32>(info.lastModified().toSecsSinceEpoch()));
    appendHex(static_cast<quint64>(info.size()));
    appendHex(quint32{0});  // the pixel type of a new pixmap, QPlatformPixmap::PixmapType
    return key;
}

// What the build wrote for a style image: its size, then how the resource it was decoded from
// was stored.
struct BuiltInHeader {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t compression;
    std::uint32_t size;
};

// The Fusion style's group box frame, drawn in the first window: from the pixels built into the
// program, else read as PNG without asking the plugins first.
void ReadStyleImagesAhead() {
    const QString fileName =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    QImage image = BuiltInStyleImage(fileName);
    if (image.isNull()) {
        QImageReader reader(fileName, "png");
        // Without auto-detection the PNG handler takes the file alone, instead of each plugin
        // probing it first.
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
    }
    if (!image.isNull()) {
        // A null image leaves the cache untouched.
        QPixmapCache::insert(PixmapCacheKey(fileName), QPixmap::fromImage(image));
    }
}

}  // namespace

QImage BuiltInStyleImage(const QString& fileName) {
    const QString builtInName = QStringLiteral(":/lumivo/style/") +
                                QFileInfo(fileName).completeBaseName() + QStringLiteral(".pixels");
    const QResource source(fileName);
    const QResource builtIn(builtInName);
    BuiltInHeader header{};
    // The built-in resource must be stored uncompressed, so that data() points at the raw header
    // and pixels.
    if (!source.isValid() || builtIn.compressionAlgorithm() != QResource::NoCompression ||
        builtIn.size() < qint64{sizeof header}) {
        return {};
    }
    std::memcpy(&header, builtIn.data(), sizeof header);
    constexpr std::uint32_t kLargest = 1024;  // the style's images are small
    // Bounding both sides at 1024 keeps pixelBytes at most 4 MiB (1024 × 4 × 1024), so the size
    // arithmetic below cannot overflow.
    if (header.width == 0 || header.width > kLargest || header.height == 0 ||
        header.height > kLargest) {
        return {};
    }
    const qint64 rowBytes = qint64{header.width} * 4;
    const qint64 pixelBytes = rowBytes * header.height;
    const uchar* pixels = builtIn.data() + sizeof header;
    const uchar* decodedFrom = pixels + pixelBytes;
    // A match needs the exact total size, the same compression and size, and identical stored
    // bytes; any other Qt image gives null, and the caller falls back to decoding.
    const bool sameSource =
        builtIn.size() == qint64{sizeof header} + pixelBytes + header.size &&
        header.compression == static_cast<std::uint32_t>(source.compressionAlgorithm()) &&
        qint64{header.size} == source.size() &&
        std::memcmp(decodedFrom, source.data(), header.size) == 0;
    if (!sameSource) {
        return {};
    }
    return ImageOfBuiltInPixels(pixels, static_cast<int>(header.width),
                                static_cast<int>(header.height),
                                QImage::Format_ARGB32_Premultiplied);
}

ImagePluginFreeStyle::ImagePluginFreeStyle(const QString& baseStyleName)
    : QProxyStyle(QStyleFactory::create(baseStyleName)) {
    ReadStyleImagesAhead();
}

QIcon ImagePluginFreeStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                         const QWidget* widget) const {
    // Only the toolbar extension icon asked for without an option is deferred; every other request
    // goes straight to the base style.
    if (icon != SP_ToolBarHorizontalExtensionButton || option != nullptr) {
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    QStyle* base = baseStyle();
    // Captures the base style's pointer rather than this, so the base style must outlive the icon.
    return QIcon(new DeferredIconEngine([base, icon] { return base->standardIcon(icon); }));
}

}  // namespace lumivo
