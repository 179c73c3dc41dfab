#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace lumivo {

// The frame the window manager has put around a top-level window, as the window manager itself
// announces it on the window (_NET_FRAME_EXTENTS). Qt's own idea of the frame is refreshed only
// when the window is moved or resized and can lag behind the window manager for as long as the
// window stays put. None when the window system is not X11 or the window is not framed (yet).
std::optional<QMargins> AnnouncedFrameExtents(const QWidget& window);

// While it lives, calls `changed` for each X event after which a top-level window's frame may
// have come or changed: the window manager putting the window into its frame (reparenting) or
// announcing the frame's extents. It is called before Qt handles the event. Nothing is watched
// when the window system is not X11 or the window has no native window yet.
class FrameChangeWatch final : public QAbstractNativeEventFilter {
  public:
    FrameChangeWatch(const QWidget& window, std::function<void()> changed);
    ~FrameChangeWatch() override;
    FrameChangeWatch(const FrameChangeWatch&) = delete;
    FrameChangeWatch& operator=(const FrameChangeWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    std::uint32_t window_ = 0;  // none while nothing is watched
    std::uint32_t extentsAtom_ = 0;
    std::function<void()> changed_;
};

}  // namespace lumivo
