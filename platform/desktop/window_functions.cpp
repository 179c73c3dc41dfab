/*
 * Tells an X11 window manager through the _MOTIF_WM_HINTS property which functions and decorations
 * a window may have, derived from its Qt window flags and whether its size is fixed.
 * OfferOnlyWhatTheFlagsSay attaches an event filter that recomputes the hints with MotifHintsFor
 * and writes them each time the window is shown; where no X connection, xcb library or atom is
 * found, nothing is written.
 */
#include "platform/desktop/window_functions.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <optional>

#include "platform/qt/loaded_xcb.h"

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

// Replaces the whole property; its type and name are the same atom, with 32-bit items.
void SetHintsProperty(const QWidget& window, const MotifHints& hints) {
    xcb_connection_t* connection = ConnectionOf(window);
    const std::optional<XcbCalls> xcb = connection ? LoadedXcb() : std::nullopt;
    const xcb_atom_t atom =
        xcb ? InternAtom(*xcb, connection, "_MOTIF_WM_HINTS", false) : xcb_atom_t{XCB_ATOM_NONE};
    if (atom == XCB_ATOM_NONE) {
        return;
    }
    xcb->changeProperty(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom, atom, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
}

// Sets the hints as the window shows: Qt has then created the native window and set its own.
class HintsOnShow final : public QObject {
  public:
    // Owned by the window, so it goes when the window does; returning false lets Show reach the
    // window as usual.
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

// Move and the border are always offered; resize unless both dimensions are fixed, maximize only
// when neither is. A window with equal minimum and maximum width but free height can be resized
// yet not maximized. Close sets only a function bit, no decoration bit.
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
