#include "platform/qt/frame_extents.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace lumivo {
namespace {

// xcb replies are malloc'ed and released with free().
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
XcbReply<Reply> Owned(Reply* reply) {
    return XcbReply<Reply>(reply, &std::free);
}

xcb_atom_t ExistingAtom(xcb_connection_t* connection, std::string_view name) {
    const auto reply = Owned(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

std::optional<QMargins> AnnouncedFrameExtents(const QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || !window.isWindow() || !window.testAttribute(Qt::WA_WState_Created)) {
        return std::nullopt;
    }
    // Other platforms may offer the interface too (offscreen does) without an X connection.
    xcb_connection_t* connection = x11->connection();
    if (connection == nullptr) {
        return std::nullopt;
    }
    const xcb_atom_t extents = ExistingAtom(connection, "_NET_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const auto reply = Owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), extents,
                         XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    // Left, right, top, bottom; a window manager's frame is far smaller than any screen.
    const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    constexpr std::uint32_t kLargestFrame = 4096;
    for (int i = 0; i < 4; ++i) {
        if (value[i] > kLargestFrame) {
            return std::nullopt;
        }
    }
    const QMargins margins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                           static_cast<int>(value[1]), static_cast<int>(value[3]));
    return margins.isNull() ? std::nullopt : std::optional(margins);
}

}  // namespace lumivo
