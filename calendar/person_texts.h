#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/birthday.h"
#include "calendar/day_serial.h"

namespace lumivo {

// The texts shown for a person on a reference date (code page 932).
struct PersonTexts {
    DaySerial birthday = 0;
    std::int32_t daysLived = 0;
    Age age;
    std::string referenceLine;  // 今日は 2004(平成16)年10月18日(月) です。
    std::string birthdayDate;  // 1990(平成2)年5月22日(火)  (the button caption goes before it)
    std::string animal;        // 午(うま)年
    std::string sign;          // 双子(ふたご)座, or the sign cell when it is not blank
    std::string animalAndSign;   // 午(うま)年の、双子(ふたご)座 です。
    std::string dayCount;        // 今日で 5,264日め （14才4ヵ月）です。
    std::string dayNumberField;  // 5,264
};

// Parses the birthday cell (throws EConvertError as ParseDate does); a non-blank sign cell is
// shown verbatim, a blank one is computed.
PersonTexts DescribePerson(std::string_view birthdayCell, std::string_view signCell,
                           DaySerial currentDate);

// The same for a birthday already parsed.
PersonTexts DescribePerson(DaySerial birthday, std::string_view signCell, DaySerial currentDate);

// "の誕生日は " between the button caption and the birthday date.
const std::string& BirthdayLineJoiner();

// Day n of a life, its date and the age on it, and their texts (the field, the age label and
// the date button).
struct DayNumberTexts {
    DaySerial date = 0;
    Age age;
    std::string field;     // 1,000
    std::string ageLabel;  // 日め （2才8ヵ月）は
    std::string dateLine;  // 1993(平成5)年2月14日(日) でした。
};

DayNumberTexts DescribeDayNumber(DaySerial birthday, std::int32_t n, DaySerial currentDate);

}  // namespace lumivo
