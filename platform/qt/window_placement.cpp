#include "platform/qt/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace lumivo {

int ClampedCoordinate(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, -kMaxWindowCoordinate, kMaxWindowCoordinate));
}

int ClampedSize(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, kMaxWindowCoordinate));
}

QPoint OffsetPoint(QPoint origin, int dx, int dy) {
    return {ClampedCoordinate(std::int64_t{origin.x()} + dx),
            ClampedCoordinate(std::int64_t{origin.y()} + dy)};
}

QPoint CentredOver(const QRect& outer, QSize frame) {
    // Signed division truncating toward zero, in 64 bits.
    const auto start = [](int outerStart, int outerSize, int size) {
        return ClampedCoordinate(std::int64_t{outerStart} +
                                 (std::int64_t{outerSize} - std::int64_t{size}) / 2);
    };
    return {start(outer.x(), outer.width(), frame.width()),
            start(outer.y(), outer.height(), frame.height())};
}

namespace {

QMargins MarginsBetween(const QRect& outer, const QRect& inner) {
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QRect AvailableArea(const QWidget* over) {
    const QScreen* screen = ScreenHolding(over);
    return screen ? screen->availableGeometry() : QRect();
}

// Watches a window until its first exposure, then runs the action once and goes.
class FramedWatcher : public QObject {
  public:
    FramedWatcher(QWidget& window, std::function<void()> action)
        : QObject(&window), window_(&window), action_(std::move(action)) {
        window.installEventFilter(this);
        watchNativeWindow();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            watchNativeWindow();
        } else if (watched == native_ && event->type() == QEvent::Expose && native_->isExposed()) {
            // After the exposure is handled: the frame is there, the window not yet painted.
            QMetaObject::invokeMethod(
                this, [this] { finish(); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    void watchNativeWindow() {
        QWindow* native = window_->windowHandle();
        if (native == nullptr || native == native_) {
            return;
        }
        native_ = native;
        native_->installEventFilter(this);
    }

    void finish() {
        if (done_) {
            return;
        }
        done_ = true;
        window_->removeEventFilter(this);
        if (native_) {
            native_->removeEventFilter(this);
        }
        action_();
        deleteLater();
    }

    QWidget* window_;
    QPointer<QWindow> native_;
    std::function<void()> action_;
    bool done_ = false;
};

}  // namespace

QMargins FrameMarginsOf(const QWidget& window, const QWidget* like) {
    const QMargins own = MarginsBetween(window.frameGeometry(), window.geometry());
    if (!own.isNull() || like == nullptr || like == &window) {
        return own;
    }
    const QWidget* other = like->window();
    return MarginsBetween(other->frameGeometry(), other->geometry());
}

QSize OuterSize(const QWidget& window, const QWidget* like) {
    return window.size().grownBy(FrameMarginsOf(window, like));
}

QScreen* ScreenHolding(const QWidget* window) {
    QScreen* best = QGuiApplication::primaryScreen();
    if (window == nullptr) {
        return best;
    }
    const QRect frame = window->window()->frameGeometry();
    long long bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(frame);
        const long long area = static_cast<long long>(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

QRect KeptWithin(QRect frame, const QRect& area) {
    if (area.isEmpty()) {
        return frame;
    }
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    return frame;
}

namespace {

// Moves the window's frame to topLeft. Qt places a window that exists but has not been framed
// yet by its inside, so it is placed by its inside, from the frame it is going to get.
bool IsFramed(const QWidget& window) {
    return !MarginsBetween(window.frameGeometry(), window.geometry()).isNull();
}

void MoveFrameTo(QWidget& window, QPoint topLeft, const QMargins& frame) {
    if (window.testAttribute(Qt::WA_WState_Created) && !IsFramed(window)) {
        window.setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), window.size()));
    } else {
        window.move(topLeft);
    }
}

}  // namespace

void MoveOnScreen(QWidget& dialog, QPoint topLeft, const QWidget* parent) {
    const QMargins margins = FrameMarginsOf(dialog, parent);
    const QRect frame(topLeft, dialog.size().grownBy(margins));
    MoveFrameTo(dialog, KeptWithin(frame, AvailableArea(parent)).topLeft(), margins);
}

void CentreOnScreen(QWidget& window, const QWidget* over) {
    const auto centre = [&window, owner = QPointer<const QWidget>(over)] {
        const QRect area = AvailableArea(owner);
        const QMargins margins = FrameMarginsOf(window, owner);
        QRect frame(QPoint(), window.size().grownBy(margins));
        frame.moveCenter(area.center());
        MoveFrameTo(window, KeptWithin(frame, area).topLeft(), margins);
    };
    centre();
    // The borrowed frame may differ from the window's own (a fixed-size window has no resize
    // handles): centred again once the frame is known.
    if (!IsFramed(window)) {
        WhenFramed(window, centre);
    }
}

const QWidget* OutermostWindow(const QWidget* widget) {
    if (widget == nullptr) {
        return nullptr;
    }
    const QWidget* window = widget->window();
    while (window->parentWidget() != nullptr) {
        window = window->parentWidget()->window();
    }
    return window;
}

void WhenFramed(QWidget& window, std::function<void()> action) {
    const QWindow* native = window.windowHandle();
    if (window.isVisible() && native != nullptr && native->isExposed()) {
        action();
        return;
    }
    new FramedWatcher(window, std::move(action));
}

}  // namespace lumivo
