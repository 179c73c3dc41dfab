#include "platform/desktop/program_icon.h"

#include <QIconEngine>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QSize>
#include <QString>

#include "platform/qt/built_in_pixels.h"

namespace lumivo {
namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128};  // as built in

// The icon at one size from the pixels built into the program (ARGB words, not premultiplied,
// row after row, as the build wrote them from the PNG image); null when they are missing. Read
// in place, they reach the window manager, which takes this very format, with a single copy.
QImage BuiltInPixels(int size) {
    const QResource resource(QStringLiteral(":/lumivo/icons/lumivo-%1.argb").arg(size));
    const qsizetype rowBytes = qsizetype{size} * 4;
    if (resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != rowBytes * size) {
        return {};
    }
    return ImageOfBuiltInPixels(resource.data(), size, size, QImage::Format_ARGB32);
}

// Names the sizes it holds without reading any image; the first request for a pixmap or a
// painting copies them all into an ordinary icon, which then answers every request. Creating a
// window thus costs nothing for the icon on a platform that never shows it.
class ProgramIconEngine final : public QIconEngine {
  public:
    ProgramIconEngine() = default;
    ProgramIconEngine(const ProgramIconEngine& other)
        : QIconEngine(other), loaded_(other.loaded_) {}

    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("lumivo-program"); }
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (int size : kSizes) {
                sizes.append(QSize(size, size));
            }
        }
        return sizes;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Loaded().pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

  private:
    const QIcon& Loaded() {
        if (loaded_.isNull()) {
            for (int size : kSizes) {
                const QImage image = BuiltInPixels(size);
                if (!image.isNull()) {
                    loaded_.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
                }
            }
        }
        return loaded_;
    }

    QIcon loaded_;
};

}  // namespace

QIcon ProgramIcon() {
    return QIcon(new ProgramIconEngine);
}

}  // namespace lumivo
