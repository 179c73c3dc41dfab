#include "calendar/anniversary_list.h"

#include "calendar/date_format.h"
#include "calendar/date_parse.h"
#include "calendar/number_text.h"
#include "platform/cp932.h"

namespace lumivo {
namespace {

constexpr int kDaysInList = 366;

struct Born {
    const std::string* name;
    std::int64_t day;  // the birthday, truncated toward zero
    CalendarDate date;
};

// Every birthday is parsed before the first line is made, in table order, so a rejected one
// abandons the whole list with its own error.
std::vector<Born> ParseBirthdays(const std::vector<AnniversaryPerson>& persons) {
    std::vector<Born> born;
    born.reserve(persons.size());
    for (const AnniversaryPerson& person : persons) {
        const DaySerial birthday = ParseDate(person.birthdayText);
        born.push_back({&person.name, WholeDays(birthday), DecodeDay(birthday)});
    }
    return born;
}

std::string DayLine(const std::string& date, const Born& person, std::int32_t n) {
    static const std::string dayPattern = Sjis(" #,0日め");
    return date + *person.name + FormatNumber(dayPattern, n);
}

std::string BirthdayLine(const std::string& date, const Born& person, std::int32_t n,
                         std::int32_t age) {
    static const std::string agePattern = " #0";
    static const std::string ending = Sjis("才誕生日");
    return DayLine(date, person, n) + FormatNumber(agePattern, age) + ending;
}

}  // namespace

std::vector<std::string> AnniversaryList(const std::vector<AnniversaryPerson>& persons,
                                         DaySerial currentDate) {
    static const std::string datePattern = "yyyy/mm/dd(aaa) ";
    const std::vector<Born> born = ParseBirthdays(persons);
    const std::int64_t first = WholeDays(currentDate);
    std::vector<std::string> lines;
    for (std::int64_t day = first; day < first + kDaysInList; ++day) {
        const DaySerial serial = static_cast<DaySerial>(day);
        const CalendarDate today = DecodeDay(serial);
        std::string date;  // made only on a day that has a line
        for (const Born& person : born) {
            const auto n = static_cast<std::int32_t>(day - person.day + 1);
            const bool hundredth = n % 100 == 0;
            const bool birthday = today.month == person.date.month && today.day == person.date.day;
            if ((hundredth || birthday) && date.empty()) {
                date = FormatDate(datePattern, serial);
            }
            if (hundredth) {
                lines.push_back(DayLine(date, person, n));
            }
            if (birthday) {
                const std::int32_t age = std::int32_t{today.year} - std::int32_t{person.date.year};
                lines.push_back(BirthdayLine(date, person, n, age));
            }
        }
    }
    return lines;
}

}  // namespace lumivo
