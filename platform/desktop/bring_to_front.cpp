#include "platform/desktop/bring_to_front.h"

#include <QApplication>
#include <QWidget>
#include <chrono>

#include "platform/desktop/wayland_activation_token.h"

namespace lumivo {
namespace {

// The variable Qt's Wayland plugin reads, and takes out of the environment, when a window asks
// to be activated.
constexpr const char* kWaylandToken = "XDG_ACTIVATION_TOKEN";

void Restore(QWidget* window) {
    if (window->isMinimized()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// How long the window waits for the compositor's token of its own.
constexpr std::chrono::milliseconds kTokenWait{500};

void Activate(QWidget* window, const std::string& activationToken) {
    if (!OnWayland()) {
        window->activateWindow();
        return;
    }
    // Without a token from the desktop, Qt's own request names the last input event the
    // window had, which the compositor refuses when it is not recent: the window would be
    // neither raised nor marked. A token without an input event lets the compositor decide.
    const std::string token =
        activationToken.empty() ? RequestWaylandActivationToken(kTokenWait) : activationToken;
    if (token.empty()) {
        window->activateWindow();
        return;
    }
    qputenv(kWaylandToken, QByteArray::fromStdString(token));
    window->activateWindow();
    // Used or not (a window without its surface yet, a compositor without xdg-activation), the
    // token goes: a later activation must not use it, a child process must not inherit it.
    qunsetenv(kWaylandToken);
}

}  // namespace

void BringToFront(QWidget* widget, const std::string& activationToken) {
    QWidget* window = widget->window();
    Restore(window);
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* front = modal != nullptr ? modal : window;
    Restore(front);
    front->raise();
    Activate(front, activationToken);
    if (activationToken.empty()) {
        // Where the window system does not give the front to a request of the program itself,
        // the window at least demands attention; a window that became active is not marked.
        QApplication::alert(front);
    }
}

}  // namespace lumivo
