#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/time/civil_date.h"

namespace lumivo {

// A moment of the local time: the date and the milliseconds since its midnight.
struct LocalMoment {
    CivilDate date;
    std::int64_t millisecond = 0;  // 0..86'399'999
    bool operator==(const LocalMoment&) const = default;
};

// The computer's local date now, as the clock reads it: a moment set for tests, otherwise the
// system clock's local date.
CivilDate LocalToday();

// Milliseconds from the moment the clock reads to the coming local midnight; at least 1.
std::int64_t MillisecondsToNextDay();

// Stops the clock at a moment (tests): it reads that moment until set again, so a test moves it
// past midnight when it chooses. std::nullopt returns to the system clock.
void SetFixedMoment(std::optional<LocalMoment> moment);

// Stops the clock at noon of the date; std::nullopt returns to the system clock.
void SetFixedToday(std::optional<CivilDate> date);

// Fixes the clock to the date named by the environment variable LUMIVO_TODAY, meant for
// end-to-end tests of the programs: exactly YYYY-MM-DD, a date of the years 1..9999. An unset or
// empty variable leaves the clock alone; any other value leaves it alone too and gives false,
// which the programs report with InvalidTodayMessage() and end.
bool FixTodayFromEnvironment();

// What is wrong with LUMIVO_TODAY, in Japanese (UTF-8), with the value as set.
std::string InvalidTodayMessage();

}  // namespace lumivo
