#pragma once

class QWidget;

namespace lumivo {

// Brings the window of widget to the front and gives it the keyboard, as far as the window
// system lets a program do that for itself: restored when minimised, raised and activated (X11:
// a _NET_ACTIVE_WINDOW request to the window manager; Wayland: xdg-activation where the
// compositor and Qt offer it). While a modal dialog is open, that dialog is what is activated:
// it is the window that takes the keyboard.
void BringToFront(QWidget* widget);

}  // namespace lumivo
