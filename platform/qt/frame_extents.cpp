/*
 * Reads and watches the _NET_FRAME_EXTENTS property of a top-level X11 window through xcb
 * functions looked up at run time. AnnouncedFrameExtents fetches the property once and turns its
 * four cardinals into QMargins. FrameChangeWatch installs itself as an application-wide native
 * event filter and calls its callback on property or reparent events for its window. Both do
 * nothing when the window has no X connection or the xcb calls are not found.
 */
#include "platform/qt/frame_extents.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QWidget>
#include <cstdint>
#include <string_view>

#include "platform/qt/loaded_xcb.h"

namespace lumivo {
namespace {

// Left, right, top, bottom, as the window manager wrote them; a frame is far smaller than any
// screen, so larger values are taken for garbage.
std::optional<QMargins> MarginsFromExtents(const std::uint32_t* value) {
    // Example: extents 8, 8, 30, 8 pass; any single value of 4097 or more rejects the whole set.
    constexpr std::uint32_t kLargestFrame = 4096;
    for (int i = 0; i < 4; ++i) {
        if (value[i] > kLargestFrame) {
            return std::nullopt;
        }
    }
    // The property runs left, right, top, bottom while QMargins takes left, top, right, bottom,
    // hence indices 0, 2, 1, 3.
    const QMargins margins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                           static_cast<int>(value[1]), static_cast<int>(value[3]));
    // All-zero extents give no value, as for a window that is not framed.
    return margins.isNull() ? std::nullopt : std::optional(margins);
}

constexpr std::string_view kFrameExtents = "_NET_FRAME_EXTENTS";

}  // namespace

std::optional<QMargins> AnnouncedFrameExtents(const QWidget& window) {
    xcb_connection_t* connection = ConnectionOf(window);
    const std::optional<XcbCalls> xcb = connection ? LoadedXcb() : std::nullopt;
    if (!xcb) {
        return std::nullopt;
    }
    // onlyIfExists: if the atom was never created, no window can carry the property, so there is
    // nothing to read.
    const xcb_atom_t extents = InternAtom(*xcb, connection, kFrameExtents, true);
    if (extents == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const auto reply = Owned(xcb->getPropertyReply(
        connection,
        xcb->getProperty(connection, 0, static_cast<xcb_window_t>(window.winId()), extents,
                         XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // Four 32-bit CARDINAL words were asked for; anything but 32-bit format and exactly 16 bytes
    // is rejected before the words are read.
    if (!reply || reply->format != 32 || xcb->propertyValueLength(reply.get()) != 16) {
        return std::nullopt;
    }
    return MarginsFromExtents(static_cast<const std::uint32_t*>(xcb->propertyValue(reply.get())));
}

FrameChangeWatch::FrameChangeWatch(const QWidget& window, std::function<void()> changed)
    : changed_(std::move(changed)) {
    xcb_connection_t* connection = ConnectionOf(window);
    const std::optional<XcbCalls> xcb = connection ? LoadedXcb() : std::nullopt;
    if (!xcb || QCoreApplication::instance() == nullptr) {
        return;
    }
    window_ = static_cast<xcb_window_t>(window.winId());
    // Qt interns the name at start-up, so it exists; a window manager that announces extents
    // would create it anyway.
    extentsAtom_ = InternAtom(*xcb, connection, kFrameExtents, true);
    // The filter sees every native event of the application, so nativeEventFilter must pick out
    // this window's events itself.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameChangeWatch::~FrameChangeWatch() {
    // window_ is set only when the filter was installed, so it decides whether there is anything
    // to remove.
    if (window_ != 0 && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool FrameChangeWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || message == nullptr) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int type = event->response_type & ~0x80;  // the high bit marks a sent event
    bool frameChange = false;
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        frameChange = property->window == window_ && extentsAtom_ != XCB_ATOM_NONE &&
                      property->atom == extentsAtom_;
    } else if (type == XCB_REPARENT_NOTIFY) {
        frameChange = static_cast<const xcb_reparent_notify_event_t*>(message)->window == window_;
    }
    if (frameChange) {
        changed_();
    }
    return false;  // Qt handles the event as well
}

}  // namespace lumivo
