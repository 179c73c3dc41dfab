#pragma once

#include <optional>

namespace lumivo {

// A moment in Coordinated Universal Time, to the second.
struct UtcDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const UtcDateTime&) const = default;
};

// The system clock now in UTC; a moment fixed for tests wins.
UtcDateTime UtcNow();

// Fixes what UtcNow() reports (tests); std::nullopt returns to the system clock.
void SetFixedUtcNow(std::optional<UtcDateTime> moment);

}  // namespace lumivo
