#pragma once

#include <QMargins>
#include <optional>

class QWidget;

namespace lumivo {

// The frame the window manager has put around a top-level window, as the window manager itself
// announces it on the window (_NET_FRAME_EXTENTS). Qt's own idea of the frame is refreshed only
// when the window is moved or resized and can lag behind the window manager for as long as the
// window stays put. None when the window system is not X11 or the window is not framed (yet).
std::optional<QMargins> AnnouncedFrameExtents(const QWidget& window);

}  // namespace lumivo
