#include "platform/desktop/bring_to_front.h"

#include <QApplication>
#include <QWidget>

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

void Activate(QWidget* window, const std::string& activationToken) {
    if (activationToken.empty() || !OnWayland()) {
        window->activateWindow();
        return;
    }
    qputenv(kWaylandToken, QByteArray::fromStdString(activationToken));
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
