#pragma once

#include <cstdint>
#include <string>

#include "calendar/day_serial.h"

namespace lumivo {

struct Age {
    std::int32_t years = 0;
    std::int32_t months = 0;
    bool operator==(const Age&) const = default;
};

// The day number of life that date falls on; the birthday is day 1.
std::int32_t DaysLivedOn(DaySerial birthday, DaySerial date);

// Whole years and months from birthday to date (months 0..11 when date is not before it).
Age ComputeAge(DaySerial birthday, DaySerial date);

// Moves a negative month count into the years, once.
void NormalizeAge(Age& age);

// The twelve-year animal of the date's year followed by "年" (code page 932).
std::string EtoOf(DaySerial date);

// The western zodiac sign of the date followed by "座" (code page 932).
std::string ConstellationOf(DaySerial date);

// The date on which a person born on birthday is on day n of life.
DaySerial DateOfDay(DaySerial birthday, std::int32_t n);

}  // namespace lumivo
