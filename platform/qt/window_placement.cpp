#include "platform/qt/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "platform/qt/frame_extents.h"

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

bool WindowPositionsKnown() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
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

// The screen holding the largest part of the window; the primary screen when there is no window
// or it lies on no screen.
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

// The rectangle moved, not resized, as little as needed to lie within area; one larger than
// area keeps its top-left corner inside.
QRect KeptWithin(QRect frame, const QRect& area) {
    if (area.isEmpty()) {
        return frame;
    }
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    return frame;
}

QRect AvailableArea(const QWidget* over) {
    const QScreen* screen = ScreenHolding(over);
    return screen ? screen->availableGeometry() : QRect();
}

// The window's own frame margins, once the window manager has framed it: as the window manager
// announces them, else as Qt knows them. While the frame is being reported Qt may give a frame
// smaller than the window (negative margins) for a moment; that is no frame.
std::optional<QMargins> OwnFrameMargins(const QWidget& window) {
    if (std::optional<QMargins> announced = AnnouncedFrameExtents(window)) {
        return announced;
    }
    const QMargins margins = MarginsBetween(window.frameGeometry(), window.geometry());
    const bool known = !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 &&
                       margins.right() >= 0 && margins.bottom() >= 0;
    return known ? std::optional(margins) : std::nullopt;
}

// Under X11 the window manager frames a window after it is mapped and reports the frame's
// extents a little later, sometimes after the window is first exposed. Elsewhere (Wayland,
// the offscreen platform) the program never learns a frame.
bool FramesArriveLate() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Watches a window until it has been exposed and its frame is known, then runs the action once
// and goes. Under X11 the frame is looked for again only when the window manager reframes the
// window or announces a frame. Without a window manager no frame ever comes, and a window
// manager may never announce one: the action runs kFrameWait after the exposure.
class FramedWatcher : public QObject {
  public:
    FramedWatcher(QWidget& window, std::function<void()> action)
        : QObject(&window), window_(&window), action_(std::move(action)) {
        window.installEventFilter(this);
        watchNativeWindow();
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] { finish(); });
        const QWindow* native = window.windowHandle();
        if (window.isVisible() && native != nullptr && native->isExposed()) {
            finishWhenFramed();
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            watchNativeWindow();
        } else if (watched == native_ && event->type() == QEvent::Expose && native_->isExposed()) {
            // After the exposure is handled: the frame is there, the window not yet painted.
            checkLater();
        }
        return false;
    }

  private:
    static constexpr std::chrono::milliseconds kFrameWait{1000};

    void watchNativeWindow() {
        QWindow* native = window_->windowHandle();
        if (native == nullptr || native == native_) {
            return;
        }
        native_ = native;
        native_->installEventFilter(this);
    }

    // Once Qt has handled what led here, so that its own idea of the frame is current too.
    void checkLater() {
        QMetaObject::invokeMethod(
            this, [this] { finishWhenFramed(); }, Qt::QueuedConnection);
    }

    void finishWhenFramed() {
        if (done_) {
            return;
        }
        if (OwnFrameMargins(*window_) || !FramesArriveLate()) {
            finish();
            return;
        }
        if (!frameChanges_) {
            deadline_.start(kFrameWait);
            frameChanges_ = std::make_unique<FrameChangeWatch>(*window_, [this] { checkLater(); });
        }
    }

    void finish() {
        if (done_) {
            return;
        }
        done_ = true;
        deadline_.stop();
        frameChanges_.reset();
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
    QTimer deadline_;
    std::unique_ptr<FrameChangeWatch> frameChanges_;
    bool done_ = false;
};

}  // namespace

QMargins FrameMarginsOf(const QWidget& window, const QWidget* like) {
    if (std::optional<QMargins> own = OwnFrameMargins(window)) {
        return *own;
    }
    if (like == nullptr || like->window() == &window) {
        return {};
    }
    return OwnFrameMargins(*like->window()).value_or(QMargins());
}

QSize OuterSize(const QWidget& window, const QWidget* like) {
    return window.size().grownBy(FrameMarginsOf(window, like));
}

namespace {

bool IsFramed(const QWidget& window) {
    return OwnFrameMargins(window).has_value();
}

// Moves the window's frame to topLeft. A window that exists is placed by its inside, from the
// frame it has or is going to get: Qt's placement by the frame relies on its own idea of the
// frame, which may still be none.
void MoveFrameTo(QWidget& window, QPoint topLeft, const QMargins& frame) {
    if (window.testAttribute(Qt::WA_WState_Created)) {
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
    // Runs the action at once when it can, and deletes itself once it has run it.
    new FramedWatcher(window, std::move(action));
}

}  // namespace lumivo
