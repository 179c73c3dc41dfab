#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

class QWidget;

namespace lumivo {

// The few xcb calls the program makes, taken from the libxcb that Qt's X11 platform has already
// loaded. Linking libxcb into the program would put it into every symbol lookup at start-up, on
// every platform, for questions asked only of windows under X11.
struct XcbCalls {
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_get_property) getProperty = nullptr;
    decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
    decltype(&xcb_get_property_value) propertyValue = nullptr;
    decltype(&xcb_get_property_value_length) propertyValueLength = nullptr;
    decltype(&xcb_change_property) changeProperty = nullptr;
};

// The calls, when the process has libxcb loaded and it has them all.
std::optional<XcbCalls> LoadedXcb();

// The X connection of a created top-level window; null elsewhere (other platforms may offer the
// X11 interface too, as offscreen does, without a connection).
xcb_connection_t* ConnectionOf(const QWidget& window);

// xcb replies are malloc'ed and released with free().
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
XcbReply<Reply> Owned(Reply* reply) {
    return XcbReply<Reply>(reply, &std::free);
}

// The atom of name, created unless onlyIfExists; XCB_ATOM_NONE when there is none.
xcb_atom_t InternAtom(const XcbCalls& xcb, xcb_connection_t* connection, std::string_view name,
                      bool onlyIfExists);

}  // namespace lumivo
