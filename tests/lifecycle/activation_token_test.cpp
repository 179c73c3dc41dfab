#include "lifecycle/activation_token.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scoped_variable.h"

namespace lumivo::testing {
namespace {

struct Given {
    const char* what;
    std::optional<std::string> wayland;    // XDG_ACTIVATION_TOKEN
    std::optional<std::string> startupId;  // DESKTOP_STARTUP_ID
    std::string token;
};

// The Wayland token first, the X11 startup id otherwise; a value no desktop would give is no
// token. Either way both are gone from the environment once forgotten.
TEST(ActivationToken, TheDesktopsTokenIsReadOnceAndLeavesNothingBehind) {
    const std::vector<Given> cases = {
        {"none", std::nullopt, std::nullopt, ""},
        {"Wayland", "0f1e2d3c4b5a6978", std::nullopt, "0f1e2d3c4b5a6978"},
        {"X11", std::nullopt, "openbox/lumivo/1-0_TIME9", "openbox/lumivo/1-0_TIME9"},
        {"both: Wayland's", "0f1e2d3c", "openbox/lumivo/1-0_TIME9", "0f1e2d3c"},
        {"an empty Wayland token", "", "openbox/lumivo/1-0_TIME9", "openbox/lumivo/1-0_TIME9"},
        {"a line break", "token\nmore", std::nullopt, ""},
        {"too long", std::string(256, 'x'), std::nullopt, ""},
    };
    for (const Given& given : cases) {
        SCOPED_TRACE(given.what);
        const ScopedVariable wayland("XDG_ACTIVATION_TOKEN", given.wayland);
        const ScopedVariable startupId("DESKTOP_STARTUP_ID", given.startupId);
        EXPECT_EQ(ActivationTokenFromEnvironment(), given.token);
        ForgetActivationToken();
        EXPECT_EQ(std::getenv("XDG_ACTIVATION_TOKEN"), nullptr);
        EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr);
        EXPECT_EQ(ActivationTokenFromEnvironment(), "");
    }
}

}  // namespace
}  // namespace lumivo::testing
