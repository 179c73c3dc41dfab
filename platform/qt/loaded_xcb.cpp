/*
 * Finds libxcb functions in the process at run time and gives the X connection of a created
 * top-level window. LoadedXcb resolves each entry of XcbCalls by name and yields nothing unless
 * all seven resolve. InternAtom runs one request and reply pair synchronously and frees the reply
 * through Owned.
 */
#include "platform/qt/loaded_xcb.h"

#include <dlfcn.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>

namespace lumivo {
namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    // dlsym returns void*, so the cast to the exact function pointer type is needed; a missing
    // symbol leaves null and ends the && chain.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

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
        Resolve(library, "xcb_get_property_value_length", calls.propertyValueLength) &&
        Resolve(library, "xcb_change_property", calls.changeProperty);
    // Qt keeps the library loaded; dropping this reference leaves the functions valid.
    dlclose(library);
    return complete ? std::optional(calls) : std::nullopt;
}

xcb_connection_t* ConnectionOf(const QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // A child widget, or a window whose native window is not yet created, gets no connection, so
    // callers skip it.
    if (x11 == nullptr || !window.isWindow() || !window.testAttribute(Qt::WA_WState_Created)) {
        return nullptr;
    }
    return x11->connection();
}

xcb_atom_t InternAtom(const XcbCalls& xcb, xcb_connection_t* connection, std::string_view name,
                      bool onlyIfExists) {
    const auto reply = Owned(
        xcb.internAtomReply(connection,
                            xcb.internAtom(connection, onlyIfExists ? 1 : 0,
                                           static_cast<std::uint16_t>(name.size()), name.data()),
                            nullptr));
    // A failed request gives a null reply and so XCB_ATOM_NONE, the same as a missing atom under
    // onlyIfExists.
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace lumivo
