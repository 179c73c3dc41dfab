#pragma once

#include <gtest/gtest.h>

#include "tests/ui/fake_dialogs.h"
#include "tests/ui/xdg_sandbox.h"

namespace lumivo::testing {

// The shortcut commands write into HOME and the XDG data and config folders: these point into a
// temporary folder while the test runs, and the dialogs are answered by a stand-in.
class ShortcutTest : public ::testing::Test {
  protected:
    XdgSandbox sandbox_;
    FakeDialogs dialogs_;
};

}  // namespace lumivo::testing
