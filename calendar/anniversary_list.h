#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/day_serial.h"

namespace lumivo {

struct AnniversaryPerson {
    std::string name;          // name cell, verbatim
    std::string birthdayText;  // birthday cell, parsed with ParseDate
};

enum class AnniversaryKind { HundredthDay, Birthday };

// One line of the anniversary list with the figures it was made from.
struct Anniversary {
    CivilDate date;
    std::int64_t day = 0;    // the date's whole-day serial
    std::size_t person = 0;  // index into the persons given
    CivilDate born;          // the person's birthday
    AnniversaryKind kind = AnniversaryKind::HundredthDay;
    std::int32_t dayNumber = 0;  // day of life; the birthday is day 1
    std::int32_t age = 0;        // whole years on that day (the age reached, on a birthday)
    std::string line;  // code page 932: "2005/05/22(日) 太郎くん 5,480日め 15才誕生日"
    std::size_t textStart = 0;  // where the text after the date begins in line
    // A birthday of a person born on 29 February, given on 28 February of a common year (only
    // in CalendarAnniversaries; the window's list has none).
    bool leapDayBirth = false;

    std::string_view text() const { return std::string_view(line).substr(textStart); }
};

constexpr int kAnniversaryDays = 366;

// Every hundredth day and every birthday of the persons in the given number of days from
// currentDate (1..366), in date order, persons in the given order within a day. A birthday that
// ParseDate refuses throws its EConvertError and nothing is returned.
std::vector<Anniversary> Anniversaries(const std::vector<AnniversaryPerson>& persons,
                                       DaySerial currentDate, int days = kAnniversaryDays);

// The lines of the list for the 366 days from currentDate.
std::vector<std::string> AnniversaryList(const std::vector<AnniversaryPerson>& persons,
                                         DaySerial currentDate);

}  // namespace lumivo
