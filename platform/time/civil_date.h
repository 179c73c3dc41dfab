#pragma once

#include <cstdint>

namespace lumivo {

// A date of the proleptic Gregorian calendar (the Gregorian rules carried back before 1582),
// year 0 being 1 BC. The one year/month/day type of the program; 0/0/0 stands for no date.
struct CivilDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    bool operator==(const CivilDate&) const = default;
};

// Days from 1 January 1970 (day 0) to the given date; earlier dates count negative. Valid for
// every int year, month 1..12 and day 1..31; a day past the month's end counts on into the next
// month (31 April is 1 May).
constexpr std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;                           // 0..399
    const std::int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;    // March = 0
    const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;  // 0..365
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The date of a day counted as DaysFromCivil counts it. Valid from -700'000'000'000 to
// 700'000'000'000 (years within about 1.9 billion of 1970, so that the year fits an int).
constexpr CivilDate CivilFromDays(std::int64_t days) {
    const std::int64_t z = days + 719468;  // from 1 March of year 0
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;  // 0..146096
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // 0..399
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // March = 0
    const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

}  // namespace lumivo
