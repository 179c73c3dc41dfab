#include "platform/desktop/window_functions.h"

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace lumivo {
namespace {

constexpr std::uint32_t kHintFunctions = 1;
constexpr std::uint32_t kHintDecorations = 2;
constexpr std::uint32_t kFunctionResize = 2;
constexpr std::uint32_t kFunctionMove = 4;
constexpr std::uint32_t kFunctionMinimize = 8;
constexpr std::uint32_t kFunctionMaximize = 16;
constexpr std::uint32_t kFunctionClose = 32;
constexpr std::uint32_t kDecorBorder = 2;
constexpr std::uint32_t kDecorResizeHandle = 4;
constexpr std::uint32_t kDecorTitle = 8;
constexpr std::uint32_t kDecorMenu = 16;
constexpr std::uint32_t kDecorMinimize = 32;
constexpr std::uint32_t kDecorMaximize = 64;

// The few xcb calls needed, from the libxcb that Qt's X11 platform has already loaded (as the
// frame's extents are read): the program links no libxcb of its own.
struct XcbCalls {
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_change_property) changeProperty = nullptr;
};

std::optional<XcbCalls> LoadedXcb() {
    void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return std::nullopt;
    }
    XcbCalls calls;
    calls.internAtom =
        reinterpret_cast<decltype(calls.internAtom)>(dlsym(library, "xcb_intern_atom"));
    calls.internAtomReply =
        reinterpret_cast<decltype(calls.internAtomReply)>(dlsym(library, "xcb_intern_atom_reply"));
    calls.changeProperty =
        reinterpret_cast<decltype(calls.changeProperty)>(dlsym(library, "xcb_change_property"));
    dlclose(library);  // Qt keeps it loaded
    if (!calls.internAtom || !calls.internAtomReply || !calls.changeProperty) {
        return std::nullopt;
    }
    return calls;
}

void SetHintsProperty(const QWidget& window, const MotifHints& hints) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    const std::optional<XcbCalls> xcb = connection ? LoadedXcb() : std::nullopt;
    if (!xcb) {
        return;
    }
    constexpr std::string_view kName = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* reply = xcb->internAtomReply(
        connection, xcb->internAtom(connection, 0, kName.size(), kName.data()), nullptr);
    if (reply == nullptr) {
        return;
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    xcb->changeProperty(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom, atom, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
}

// Sets the hints as the window shows: Qt has then created the native window and set its own.
class HintsOnShow final : public QObject {
  public:
    explicit HintsOnShow(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && window->isWindow() &&
            window->testAttribute(Qt::WA_WState_Created)) {
            SetHintsProperty(*window, MotifHintsFor(*window));
        }
        return false;
    }
};

}  // namespace

MotifHints MotifHintsFor(const QWidget& window) {
    const Qt::WindowFlags flags = window.windowFlags();
    const bool widthFixed = window.minimumWidth() == window.maximumWidth();
    const bool heightFixed = window.minimumHeight() == window.maximumHeight();
    std::uint32_t functions = kFunctionMove;
    std::uint32_t decorations = kDecorBorder;
    if (!widthFixed || !heightFixed) {
        functions |= kFunctionResize;
        decorations |= kDecorResizeHandle;
    }
    if (flags.testFlag(Qt::WindowTitleHint)) {
        decorations |= kDecorTitle;
    }
    if (flags.testFlag(Qt::WindowSystemMenuHint)) {
        decorations |= kDecorMenu;
    }
    if (flags.testFlag(Qt::WindowMinimizeButtonHint)) {
        functions |= kFunctionMinimize;
        decorations |= kDecorMinimize;
    }
    if (flags.testFlag(Qt::WindowMaximizeButtonHint) && !widthFixed && !heightFixed) {
        functions |= kFunctionMaximize;
        decorations |= kDecorMaximize;
    }
    if (flags.testFlag(Qt::WindowCloseButtonHint)) {
        functions |= kFunctionClose;
    }
    return {kHintFunctions | kHintDecorations, functions, decorations, 0, 0};
}

void OfferOnlyWhatTheFlagsSay(QWidget& window) {
    new HintsOnShow(window);
}

}  // namespace lumivo
