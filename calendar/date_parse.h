#pragma once

#include <string_view>

#include "calendar/day_serial.h"

namespace lumivo {

// Year-month-day or month-day text with "/" separators; two-digit years follow the window of
// the computer's current year. Throws EConvertError "'%s' is not a valid date".
DaySerial ParseDate(std::string_view text);

// A date, a date followed by a time, or a time alone. Throws EConvertError
// "'%s' is not a valid date and time". Text left after a valid time is refused.
DaySerial ParseDateTime(std::string_view text);

}  // namespace lumivo
