#pragma once

#include <string>
#include <string_view>

#include "calendar/day_serial.h"

namespace lumivo {

struct DateTextSettings;

// Pattern-driven date text (code page 932). Never fails; at most 256 bytes.
std::string FormatDate(std::string_view pattern, DaySerial serial,
                       const DateTextSettings& settings);

// The same with the settings in force (CurrentDateTextSettings).
std::string FormatDate(std::string_view pattern, DaySerial serial);

// The date patterns the windows show, in code page 932:
// "\"今日は \"yyyy(ggge)\"年\"m\"月\"d\"日\"(aaa) \"です。\"" (the reference-date line)
const std::string& ReferenceDatePattern();
// "yyyy(ggge)\"年\"m\"月\"d\"日\"(aaa)" (birthday line, date of day N)
const std::string& LongDatePattern();
// "yyyy/mm/dd(aaa) " (each anniversary line and the anniversary window's caption)
const std::string& AnniversaryDatePattern();
// "yyyymmdd" (the head of the name proposed for a saved anniversary list)
const std::string& FileNameDatePattern();

}  // namespace lumivo
