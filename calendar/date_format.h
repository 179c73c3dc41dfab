#pragma once

#include <string>
#include <string_view>

#include "calendar/day_serial.h"

namespace lumivo {

// Pattern-driven date text (code page 932). Never fails; at most 256 bytes.
std::string FormatDate(std::string_view pattern, DaySerial serial);

// The program's two date patterns, in code page 932:
// "\"今日は \"yyyy(ggge)\"年\"m\"月\"d\"日\"(aaa) \"です。\"" (the reference-date line)
const std::string& ReferenceDatePattern();
// "yyyy(ggge)\"年\"m\"月\"d\"日\"(aaa)" (birthday line, date of day N)
const std::string& LongDatePattern();

}  // namespace lumivo
