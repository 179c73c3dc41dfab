#pragma once

#include <optional>

#include "platform/time/civil_date.h"

namespace lumivo {

// The computer's local date now: the fixed date when one is set, otherwise the system clock's
// local date.
CivilDate LocalToday();

// Fixes the date LocalToday() reports; std::nullopt returns to the real clock.
void SetFixedToday(std::optional<CivilDate> date);

// Fixes the clock to the date named by the environment variable LUMIVO_TODAY (YYYY-MM-DD),
// meant for end-to-end tests of the programs; leaves it alone when the variable is unset or not
// in that form. The programs call it once at the start of main().
void FixTodayFromEnvironment();

}  // namespace lumivo
