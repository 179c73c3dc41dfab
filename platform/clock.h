#pragma once

#include <optional>

#include "platform/civil_date.h"

namespace lumivo {

// The computer's local date now: the fixed date when one is set, otherwise the system clock's
// local date.
CivilDate LocalToday();

// Fixes the date LocalToday() reports; std::nullopt returns to the real clock.
void SetFixedToday(std::optional<CivilDate> date);

// The date named by the environment variable LUMIVO_TODAY (YYYY-MM-DD), meant for end-to-end
// tests of the programs; std::nullopt when it is unset or not in that form.
std::optional<CivilDate> TodayFromEnvironment();

// Fixes the clock to TodayFromEnvironment() when the variable names a date; the programs call
// it once at the start of main(). Returns whether the clock was fixed.
bool FixTodayFromEnvironment();

}  // namespace lumivo
