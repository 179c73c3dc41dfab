#pragma once

#include <optional>

namespace lumivo {

struct CivilDate {
    int year;
    int month;
    int day;
    bool operator==(const CivilDate&) const = default;
};

// The computer's local date now. A fixed date set for tests wins; otherwise the environment
// variable LUMIVO_TODAY (YYYY-MM-DD), meant for end-to-end tests of the programs, wins; otherwise
// the system clock's local date.
CivilDate LocalToday();

// Fixes the date LocalToday() reports (tests); std::nullopt returns to the real clock.
void SetFixedToday(std::optional<CivilDate> date);

}  // namespace lumivo
