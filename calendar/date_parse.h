#pragma once

#include <string_view>

#include "calendar/day_serial.h"

namespace lumivo {

struct DateTextSettings;

// Year-month-day or month-day text with the settings' date separator; two-digit years follow
// the settings' window around the computer's current year. Throws EConvertError
// "'%s' is not a valid date".
DaySerial ParseDate(std::string_view text, const DateTextSettings& settings);

// A date, a date followed by a time, or a time alone. Throws EConvertError
// "'%s' is not a valid date and time". Text left after a valid time is refused.
DaySerial ParseDateTime(std::string_view text, const DateTextSettings& settings);

// The same two with the settings in force (CurrentDateTextSettings).
DaySerial ParseDate(std::string_view text);
DaySerial ParseDateTime(std::string_view text);

}  // namespace lumivo
