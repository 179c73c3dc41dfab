#pragma once

#include <string>

namespace lumivo {

// The token with which the desktop that started this process lets a window of the program take
// the front: XDG_ACTIVATION_TOKEN (Wayland), else DESKTOP_STARTUP_ID (X11 startup
// notification). Empty when neither is set or the value is no UsableActivationToken. Read it
// before the toolkit starts: the X11 toolkit takes DESKTOP_STARTUP_ID out of the environment.
std::string ActivationTokenFromEnvironment();

// Takes both variables out of the environment, so that the token is used once, by whom the
// program hands it to, and never reaches a child process or a later activation.
void ForgetActivationToken();

}  // namespace lumivo
