#pragma once

#include <string_view>

namespace lumivo {

// The application's one id: the file name (without ".desktop") of its installed application
// entry, its Wayland app id and its X11 window class, so that docks and launchers tie a running
// window to the entries that start it.
inline constexpr std::string_view kApplicationId = "io.github.lumivo.Lumivo";

// Hands the id to Qt before the first window: as the desktop file name (the Wayland app id) and
// as the application name (the class of WM_CLASS on X11).
void IdentifyApplication();

}  // namespace lumivo
