#pragma once

#include <string>

class QWidget;

namespace lumivo {

// Brings the window of widget to the front and gives it the keyboard, as far as the window
// system lets a program do that for itself: restored when minimised, raised and activated (X11:
// a _NET_ACTIVE_WINDOW request to the window manager; Wayland: an xdg-activation request).
// While a modal dialog is open, that dialog is what is activated: it is the window that takes
// the keyboard.
//
// activationToken: the token the desktop gave the start that asked for the window (a later
// start of the program), or empty. On Wayland the compositor gives the front to the window
// activated with it; without one the window is only marked urgent (demands attention) where the
// compositor does not give the front, so that it shows in the compositor's lists and bars. The
// token is used once and is never left in the environment.
void BringToFront(QWidget* widget, const std::string& activationToken = {});

}  // namespace lumivo
