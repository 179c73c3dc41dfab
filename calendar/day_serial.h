#pragma once

#include <cstdint>

#include "platform/time/civil_date.h"

namespace lumivo {

// A calendar day counted from 30 December 1899 (day 0); the fraction is the time of day.
// Negative serials: the day is the integer part toward zero, the time the fraction's magnitude.
// The dates it stands for are CivilDate values, converted by the one algorithm in
// platform/time/civil_date.h.
using DaySerial = double;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // month 1..12

// Fails (returns false, serial untouched) unless 1 <= year <= 9999 and month/day are real.
bool TryEncodeDay(std::uint16_t year, std::uint16_t month, std::uint16_t day, DaySerial& serial);

// Throws EConvertError "Invalid argument to date encode" for an impossible date.
DaySerial EncodeDay(std::uint16_t year, std::uint16_t month, std::uint16_t day);

// Never fails: serials at or before -693594 (before 1 January of year 1) and past 31 December
// 65535 give 0/0/0.
CivilDate DecodeDay(DaySerial serial);
std::uint16_t YearOfDay(DaySerial serial);

// 1 = Sunday .. 7 = Saturday; 0 for serials at or before -693594.
int WeekdayOf(DaySerial serial);

// The whole-day part of a serial or a difference of serials, truncated toward zero.
std::int64_t WholeDays(DaySerial serial);

// The computer's local date (the platform clock) at midnight.
DaySerial Today();

}  // namespace lumivo
