#include "platform/qt/frame_extents.h"

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace lumivo {
namespace {

// The few xcb calls needed, taken from the libxcb that Qt's X11 platform has already loaded.
// Linking libxcb into the program would put it into every symbol lookup at start-up, on every
// platform, for a question asked only when a window is placed under X11.
struct XcbCalls {
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_get_property) getProperty = nullptr;
    decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
    decltype(&xcb_get_property_value) propertyValue = nullptr;
    decltype(&xcb_get_property_value_length) propertyValueLength = nullptr;
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<XcbCalls> LoadedXcb() {
    // RTLD_NOLOAD: only a library already in the process; the handle is not kept.
    void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return std::nullopt;
    }
    XcbCalls calls;
    const bool complete =
        Resolve(library, "xcb_intern_atom", calls.internAtom) &&
        Resolve(library, "xcb_intern_atom_reply", calls.internAtomReply) &&
        Resolve(library, "xcb_get_property", calls.getProperty) &&
        Resolve(library, "xcb_get_property_reply", calls.getPropertyReply) &&
        Resolve(library, "xcb_get_property_value", calls.propertyValue) &&
        Resolve(library, "xcb_get_property_value_length", calls.propertyValueLength);
    // Qt keeps the library loaded; dropping this reference leaves the functions valid.
    dlclose(library);
    return complete ? std::optional(calls) : std::nullopt;
}

// xcb replies are malloc'ed and released with free().
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
XcbReply<Reply> Owned(Reply* reply) {
    return XcbReply<Reply>(reply, &std::free);
}

xcb_atom_t ExistingAtom(const XcbCalls& xcb, xcb_connection_t* connection, std::string_view name) {
    const auto reply = Owned(xcb.internAtomReply(
        connection,
        xcb.internAtom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Left, right, top, bottom, as the window manager wrote them; a frame is far smaller than any
// screen, so larger values are taken for garbage.
std::optional<QMargins> MarginsFromExtents(const std::uint32_t* value) {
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

// The X connection of a created top-level window. Other platforms may offer the X11 interface
// too (offscreen does) without a connection.
xcb_connection_t* ConnectionOf(const QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || !window.isWindow() || !window.testAttribute(Qt::WA_WState_Created)) {
        return nullptr;
    }
    return x11->connection();
}

constexpr std::string_view kFrameExtents = "_NET_FRAME_EXTENTS";

}  // namespace

std::optional<QMargins> AnnouncedFrameExtents(const QWidget& window) {
    xcb_connection_t* connection = ConnectionOf(window);
    const std::optional<XcbCalls> xcb = connection ? LoadedXcb() : std::nullopt;
    if (!xcb) {
        return std::nullopt;
    }
    const xcb_atom_t extents = ExistingAtom(*xcb, connection, kFrameExtents);
    if (extents == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const auto reply = Owned(xcb->getPropertyReply(
        connection,
        xcb->getProperty(connection, 0, static_cast<xcb_window_t>(window.winId()), extents,
                         XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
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
    extentsAtom_ = ExistingAtom(*xcb, connection, kFrameExtents);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameChangeWatch::~FrameChangeWatch() {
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
