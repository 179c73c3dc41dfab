#include "platform/desktop/bring_to_front.h"

#include <QApplication>
#include <QWidget>

namespace lumivo {
namespace {

void Restore(QWidget* window) {
    if (window->isMinimized()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
}

}  // namespace

void BringToFront(QWidget* widget) {
    QWidget* window = widget->window();
    Restore(window);
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* front = modal != nullptr ? modal : window;
    Restore(front);
    front->raise();
    front->activateWindow();
}

}  // namespace lumivo
