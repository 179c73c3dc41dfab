#include "platform/desktop/program_icon.h"

#include <QIconEngine>
#include <QList>
#include <QPainter>
#include <QSize>
#include <QString>

namespace lumivo {
namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

// Names the sizes it holds without reading any image; the first request for a pixmap or a
// painting reads them all into an ordinary icon, which then answers every request. Creating a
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
                loaded_.addFile(QStringLiteral(":/lumivo/icons/lumivo-%1.png").arg(size),
                                QSize(size, size));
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
