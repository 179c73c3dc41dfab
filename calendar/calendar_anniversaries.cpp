/*
 * Extends the anniversary list past one window. Anniversaries is called for consecutive chunks of
 * at most 366 days, and the 28 February birthdays of 29 February births are appended afterwards. A
 * stable sort by day, person and kind then merges them into place. Each chunk parses the birthdays
 * again, so a bad cell throws before any list is returned.
 */
#include "calendar/calendar_anniversaries.h"

#include <algorithm>

#include "calendar/date_format.h"
#include "calendar/date_parse.h"
#include "calendar/number_text.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

bool BornOnLeapDay(const CivilDate& born) {
    return born.month == 2 && born.day == 29;
}

// The 28 February birthday of a person born on 29 February, in a common year.
Anniversary LeapDayBirthday(const AnniversaryPerson& person, std::size_t index, DaySerial birthday,
                            std::int64_t day) {
    static const std::string kAgePattern = " #0";
    static const std::string kDayPattern = Sjis(" #,0日め");
    static const std::string kEnding = Sjis("才誕生日（2月29日生まれ）");
    const auto serial = static_cast<DaySerial>(day);
    Anniversary entry;
    entry.date = DecodeDay(serial);
    entry.day = day;
    entry.person = index;
    entry.born = DecodeDay(birthday);
    entry.kind = AnniversaryKind::Birthday;
    entry.dayNumber = static_cast<std::int32_t>(day - WholeDays(birthday) + 1);
    entry.age = std::int32_t{entry.date.year} - std::int32_t{entry.born.year};
    entry.leapDayBirth = true;
    const std::string date = FormatDate(AnniversaryDatePattern(), serial);
    entry.textStart = date.size();
    entry.line = date + person.name + FormatNumber(kDayPattern, entry.dayNumber) +
                 FormatNumber(kAgePattern, entry.age) + kEnding;
    return entry;
}

void AddLeapDayBirthdays(const std::vector<AnniversaryPerson>& persons, std::int64_t first,
                         std::int64_t end, std::vector<Anniversary>& list) {
    for (std::size_t i = 0; i < persons.size(); ++i) {
        const DaySerial birthday = ParseDate(persons[i].birthdayText);
        if (!BornOnLeapDay(DecodeDay(birthday))) {
            continue;
        }
        // Every calendar year the window touches is tried. For a 2000 birth, a 500-day window from
        // 2023-11-01 covers 2023 to 2025 but yields only 28 February 2025: the 2023 date falls
        // before the window and 2024 is a leap year.
        const int firstYear = DecodeDay(static_cast<DaySerial>(first)).year;
        const int lastYear = DecodeDay(static_cast<DaySerial>(end - 1)).year;
        for (int year = firstYear; year <= lastYear; ++year) {
            // The serial of 28 February, also in the year 10000 where a list may reach.
            const std::int64_t day = DaysFromCivil(year, 2, 28) - DaysFromCivil(1899, 12, 30);
            // year > birth year excludes the year of birth, since no birthday falls before birth.
            if (!IsLeapYear(year) && year > DecodeDay(birthday).year && day >= first && day < end) {
                list.push_back(LeapDayBirthday(persons[i], i, birthday, day));
            }
        }
    }
}

// Date order; within a day, table order, the hundredth day before the birthday.
bool ListOrder(const Anniversary& a, const Anniversary& b) {
    if (a.day != b.day) {
        return a.day < b.day;
    }
    if (a.person != b.person) {
        return a.person < b.person;
    }
    // HundredthDay is declared before Birthday, so a day that is both lists the hundredth day
    // first.
    return a.kind < b.kind;
}

}  // namespace

std::vector<Anniversary> CalendarAnniversaries(const std::vector<AnniversaryPerson>& persons,
                                               DaySerial currentDate, int days) {
    const std::int64_t first = WholeDays(currentDate);
    const std::int64_t end = first + days;
    std::vector<Anniversary> list;
    // Chunks follow each other without overlap: 1000 days give calls of 366, 366 and 268 days.
    for (std::int64_t from = first; from < end; from += kAnniversaryDays) {
        const auto chunk = static_cast<int>(std::min<std::int64_t>(kAnniversaryDays, end - from));
        std::vector<Anniversary> part = Anniversaries(persons, static_cast<DaySerial>(from), chunk);
        list.insert(list.end(), std::make_move_iterator(part.begin()),
                    std::make_move_iterator(part.end()));
    }
    AddLeapDayBirthdays(persons, first, end, list);
    // The leap-day entries were appended at the end, so this sort is what places them among the
    // other days.
    std::stable_sort(list.begin(), list.end(), ListOrder);
    return list;
}

}  // namespace lumivo
