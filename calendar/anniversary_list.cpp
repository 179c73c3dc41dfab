/*
 * Builds the anniversary list. Every birthday is parsed up front, then each day of the window is
 * decoded once and tested against every person for two things: a hundredth day of life, and a
 * month and day that match the birth date. A day with a match formats its date prefix once and
 * shares it among all its lines, so each entry records where the text after that prefix begins.
 * AnniversaryList runs the same walk for the default window and keeps only the line strings.
 */
#include "calendar/anniversary_list.h"

#include "calendar/birthday.h"
#include "calendar/date_format.h"
#include "calendar/date_parse.h"
#include "calendar/number_text.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

// One parsed person. name points into the caller's persons vector, so a Born must not outlive that
// vector.
struct Born {
    const std::string* name;
    DaySerial birthday;
    std::int64_t day;  // the birthday, truncated toward zero
    CivilDate date;
};

// Every birthday is parsed before the first line is made, in table order, so a rejected one
// abandons the whole list with its own error.
std::vector<Born> ParseBirthdays(const std::vector<AnniversaryPerson>& persons) {
    std::vector<Born> born;
    born.reserve(persons.size());
    for (const AnniversaryPerson& person : persons) {
        const DaySerial birthday = ParseDate(person.birthdayText);
        born.push_back({&person.name, birthday, WholeDays(birthday), DecodeDay(birthday)});
    }
    return born;
}

std::string DayText(const Born& person, std::int32_t n) {
    static const std::string dayPattern = Sjis(" #,0日め");
    return *person.name + FormatNumber(dayPattern, n);
}

std::string BirthdayText(const Born& person, std::int32_t n, std::int32_t age) {
    static const std::string agePattern = " #0";
    static const std::string ending = Sjis("才誕生日");
    return DayText(person, n) + FormatNumber(agePattern, age) + ending;
}

}  // namespace

std::vector<Anniversary> Anniversaries(const std::vector<AnniversaryPerson>& persons,
                                       DaySerial currentDate, int days) {
    const std::vector<Born> born = ParseBirthdays(persons);
    const std::int64_t first = WholeDays(currentDate);
    std::vector<Anniversary> list;
    for (std::int64_t day = first; day < first + days; ++day) {
        const DaySerial serial = static_cast<DaySerial>(day);
        const CivilDate today = DecodeDay(serial);
        std::string date;  // made only on a day that has a line
        for (std::size_t i = 0; i < born.size(); ++i) {
            const Born& person = born[i];
            // Day of life, with the birthday as day 1: for a person whose day is 40000, day 40099
            // gives n = 100.
            const auto n = static_cast<std::int32_t>(day - person.day + 1);
            const bool hundredth = n % 100 == 0;
            // Only month and day are compared, so the birth date itself also counts, with age 0. A
            // 29 February birth matches only in leap years.
            const bool birthday = today.month == person.date.month && today.day == person.date.day;
            if (!hundredth && !birthday) {
                continue;
            }
            if (date.empty()) {
                date = FormatDate(AnniversaryDatePattern(), serial);
            }
            Anniversary entry;
            entry.date = today;
            entry.day = day;
            entry.person = i;
            entry.born = person.date;
            entry.dayNumber = n;
            entry.textStart = date.size();
            // A hundredth day pushes a copy, because the same entry is reused below when the day
            // is also a birthday; kind keeps its HundredthDay default here.
            if (hundredth) {
                entry.age = ComputeAge(person.birthday, serial).years;
                entry.line = date + DayText(person, n);
                list.push_back(entry);
            }
            if (birthday) {
                entry.kind = AnniversaryKind::Birthday;
                // On the birthday the age reached is just the difference of the years, e.g. 2020 -
                // 2005 = 15.
                entry.age = std::int32_t{today.year} - std::int32_t{person.date.year};
                entry.line = date + BirthdayText(person, n, entry.age);
                list.push_back(std::move(entry));
            }
        }
    }
    return list;
}

std::vector<std::string> AnniversaryList(const std::vector<AnniversaryPerson>& persons,
                                         DaySerial currentDate) {
    std::vector<std::string> lines;
    for (Anniversary& entry : Anniversaries(persons, currentDate)) {
        lines.push_back(std::move(entry.line));
    }
    return lines;
}

}  // namespace lumivo
