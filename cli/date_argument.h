#pragma once

#include <string>
#include <string_view>

#include "calendar/day_serial.h"

namespace lumivo::cli {

// Full-width digits and the full-width "／" and "－" (and "−") as their ASCII forms.
std::string HalfWidthDate(std::string_view utf8);

// A date argument: the program's own forms (year/month/day, month/day) or ISO 8601
// (1990-05-22), also typed with full-width digits. Throws EConvertError
// "'<the argument as given>' is not a valid date".
DaySerial ParseDateArgument(std::string_view utf8);

// The date of a serial as ISO 8601: "1990-05-22".
std::string IsoDate(DaySerial serial);

}  // namespace lumivo::cli
