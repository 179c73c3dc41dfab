#pragma once

#include <string>
#include <vector>

#include "calendar/day_serial.h"

namespace lumivo {

struct AnniversaryPerson {
    std::string name;          // name cell, verbatim
    std::string birthdayText;  // birthday cell, parsed with ParseDate
};

// Every hundredth day and every birthday of the persons in the 366 days from currentDate, in
// date order, persons in the given order within a day. A birthday that ParseDate refuses throws
// its EConvertError and no list is returned.
std::vector<std::string> AnniversaryList(const std::vector<AnniversaryPerson>& persons,
                                         DaySerial currentDate);

}  // namespace lumivo
