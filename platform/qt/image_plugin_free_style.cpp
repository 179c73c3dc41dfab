#include "platform/qt/image_plugin_free_style.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleFactory>
#include <functional>
#include <memory>

namespace lumivo {
namespace {

// An icon that asks its source for the real icon on first use; copies share what it loaded.
class DeferredIconEngine : public QIconEngine {
  public:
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
    QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath();
    auto appendHex = [&key](auto value) {
        const auto* byte = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(value); ++i, ++byte) {
            key += QLatin1Char("0123456789abcdef"[*byte & 0xf]);
            key += QLatin1Char("0123456789abcdef"[*byte >> 4]);
        }
    };
    appendHex(static_cast<quint32>(info.lastModified().toSecsSinceEpoch()));
    appendHex(static_cast<quint64>(info.size()));
    appendHex(quint32{0});  // the pixel type of a new pixmap, QPlatformPixmap::PixmapType
    return key;
}

// The Fusion style's group box frame, read as PNG without asking the plugins first.
void ReadStyleImagesAhead() {
    const QString fileName =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    QImageReader reader(fileName, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull()) {
        QPixmapCache::insert(PixmapCacheKey(fileName), QPixmap::fromImage(image));
    }
}

}  // namespace

ImagePluginFreeStyle::ImagePluginFreeStyle(const QString& baseStyleName)
    : QProxyStyle(QStyleFactory::create(baseStyleName)) {
    ReadStyleImagesAhead();
}

QIcon ImagePluginFreeStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                         const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton || option != nullptr) {
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    QStyle* base = baseStyle();
    return QIcon(new DeferredIconEngine([base, icon] { return base->standardIcon(icon); }));
}

}  // namespace lumivo
