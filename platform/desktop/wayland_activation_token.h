#pragma once

#include <chrono>
#include <string>

namespace lumivo {

// Asks the Wayland compositor of this session ($WAYLAND_DISPLAY in $XDG_RUNTIME_DIR) for an
// activation token of its own (xdg_activation_v1), as a launcher does, over a connection of its
// own that is closed at once. The token carries no input event of the user, so the compositor
// decides what activating a window with it does: sway marks the window urgent (or focuses it,
// as configured); a stricter compositor may refuse it. Empty when there is no compositor, it
// offers no activation, or it did not answer within timeout.
std::string RequestWaylandActivationToken(std::chrono::milliseconds timeout);

}  // namespace lumivo
