#pragma once

#include <vector>

#include "calendar/anniversary_list.h"

namespace lumivo {

// The anniversaries that reminders and the calendar file give: those of the list, in its order,
// for any number of days from currentDate (several years of the list in a row), and for a person
// born on 29 February a birthday on 28 February of each common year, said as such in its line
// ("... 15才誕生日（2月29日生まれ）"). A birthday that ParseDate refuses throws its EConvertError.
std::vector<Anniversary> CalendarAnniversaries(const std::vector<AnniversaryPerson>& persons,
                                               DaySerial currentDate, int days);

}  // namespace lumivo
