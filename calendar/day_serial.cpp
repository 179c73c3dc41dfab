#include "calendar/day_serial.h"

#include <cmath>
#include <limits>

#include "calendar/round_half_even.h"
#include "platform/program/app_error.h"
#include "platform/time/clock.h"

namespace lumivo {
namespace {

constexpr int kMonthDays[2][13] = {
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

constexpr std::int64_t kMsPerDay = 86400000;
constexpr std::int64_t kDaysBeforeDayZero = 693594;  // 1 January of year 1 is day 1 - 693594
// Day 0 (30 December 1899) and day 1 of a day count (1 January of year 1) as CivilFromDays
// counts them.
constexpr std::int64_t kCivilDayZero = DaysFromCivil(1899, 12, 30);
constexpr std::int64_t kCivilFirstCountedDay = DaysFromCivil(1, 1, 1);
// The last day count DecodeDay can give a date for: 31 December 65535.
constexpr std::int64_t kLastDecodedCount = DaysFromCivil(65535, 12, 31) - kCivilFirstCountedDay + 1;

// Days counted from 1 January of year 1 = 1. The serial is rounded to whole milliseconds first
// (halves to even), so a serial within half a millisecond of midnight belongs to the next day;
// a negative serial keeps its day toward zero. False when the serial is not a finite number of
// milliseconds that fits 64 bits.
bool DayCount(DaySerial serial, std::int64_t& count) {
    const double ms = RoundHalfEven(serial * static_cast<double>(kMsPerDay));
    if (!(std::fabs(ms) < 0x1p63)) {
        return false;
    }
    const auto m = static_cast<std::int64_t>(ms);
    count = m >= 0 ? m / kMsPerDay + kDaysBeforeDayZero : kDaysBeforeDayZero - (-m) / kMsPerDay;
    return true;
}

}  // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    return kMonthDays[IsLeapYear(year) ? 1 : 0][month];
}

bool TryEncodeDay(std::uint16_t year, std::uint16_t month, std::uint16_t day, DaySerial& serial) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month)) {
        return false;
    }
    serial = static_cast<DaySerial>(DaysFromCivil(year, month, day) - kCivilDayZero);
    return true;
}

DaySerial EncodeDay(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    DaySerial serial = 0;
    if (!TryEncodeDay(year, month, day, serial)) {
        throw EConvertError("Invalid argument to date encode");
    }
    return serial;
}

CivilDate DecodeDay(DaySerial serial) {
    std::int64_t count = 0;
    if (!DayCount(serial, count) || count <= 0) {
        return {};
    }
    if (count > kLastDecodedCount) {
        return {};
    }
    return CivilFromDays(count - 1 + kCivilFirstCountedDay);
}

std::uint16_t YearOfDay(DaySerial serial) {
    return static_cast<std::uint16_t>(DecodeDay(serial).year);
}

int WeekdayOf(DaySerial serial) {
    std::int64_t count = 0;
    if (!DayCount(serial, count) || count <= 0) {
        return 0;
    }
    return static_cast<int>(count % 7) + 1;
}

std::int64_t WholeDays(DaySerial serial) {
    if (std::isnan(serial)) {
        return 0;
    }
    // Beyond 64 bits the value is held at the nearest end rather than left undefined.
    if (serial >= 0x1p63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (serial < -0x1p63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(std::trunc(serial));
}

DaySerial Today() {
    const CivilDate today = LocalToday();
    return EncodeDay(static_cast<std::uint16_t>(today.year),
                     static_cast<std::uint16_t>(today.month),
                     static_cast<std::uint16_t>(today.day));
}

}  // namespace lumivo
