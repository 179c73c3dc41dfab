/*
 * Takes the desktop's activation token from the environment, Wayland's variable first, and clears
 * both variables when asked.
 */
#include "lifecycle/activation_token.h"

#include <cstdlib>

#include "lifecycle/hand_over_message.h"

namespace lumivo {
namespace {

constexpr const char* kWaylandToken = "XDG_ACTIVATION_TOKEN";
constexpr const char* kStartupId = "DESKTOP_STARTUP_ID";

}  // namespace

std::string ActivationTokenFromEnvironment() {
    const char* token = std::getenv(kWaylandToken);
    // An empty Wayland value falls back to the X11 one; a non-empty but unusable value gives an
    // empty result.
    if (token == nullptr || *token == '\0') {
        token = std::getenv(kStartupId);
    }
    if (token == nullptr || !UsableActivationToken(token)) {
        return {};
    }
    return token;
}

void ForgetActivationToken() {
    ::unsetenv(kWaylandToken);
    ::unsetenv(kStartupId);
}

}  // namespace lumivo
