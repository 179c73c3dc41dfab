/*
 * Works out which anniversary reminders are due and keeps a per-table record so that each goes out
 * once. DueReminders takes the record of the previous run and lists the anniversaries in a window.
 * The window runs from the record's last day, or the last kMissedDaysSaid days when there is no
 * record, up to today plus the longest lead. It keys each anniversary/lead pair whose due day
 * falls in the window, and keeps the anniversaries that have any key missing from the record. The
 * record it returns holds today and the keys due today. ReminderRecordText and ParseReminderRecord
 * store that record as a header line plus "last" and "sent" lines, and ReminderLine and
 * LeftOutLine phrase the results in code page 932.
 */
#include "calendar/reminders.h"

#include <algorithm>
#include <cstdio>

#include "calendar/calendar_anniversaries.h"
#include "calendar/date_format.h"
#include "calendar/number_text.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

// Must be the exact first line; ParseReminderRecord rejects text that starts with anything else.
constexpr std::string_view kRecordHeader = "lumivo reminders 1";
constexpr std::string_view kLastTag = "last ";
constexpr std::string_view kSentTag = "sent ";
// However old the record is, catch-up reaches back at most this many days.
constexpr int kLongestCatchUp = 366;
// Offset between whole-day serials and the day count from 1970 that CivilFromDays and
// DaysFromCivil work in.
constexpr std::int64_t kSerialOf1970 = 25569;  // 1970-01-01 as a whole-day serial

std::string IsoOf(const CivilDate& date) {
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string IsoOfDay(std::int64_t day) {
    return IsoOf(CivilFromDays(day - kSerialOf1970));
}

// "2004-10-18" (a year of four or five digits) as a whole-day serial.
std::optional<std::int64_t> DayOfIso(std::string_view text) {
    int year = 0;
    int month = 0;
    int day = 0;
    char end = 0;
    // sscanf needs a NUL-terminated string, and a string_view need not be one.
    const std::string copy(text);
    // The trailing %c makes any character after the day a fourth conversion, so sscanf returns 4
    // and "2004-10-18x" is refused; only exactly three fields pass.
    if (std::sscanf(copy.c_str(), "%5d-%2d-%2d%c", &year, &month, &day, &end) != 3 || year < 1 ||
        month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    return DaysFromCivil(year, month, day) + kSerialOf1970;
}

// Lowercase hex keeps arbitrary name bytes free of spaces and newlines inside a key line: bytes
// 0x41 0x42 give "4142".
std::string HexOf(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

// Adds lead 0 (the day itself), then sorts and drops duplicates: {7, 1, 7} becomes {0, 1, 7}.
// back() is then the longest lead.
std::vector<int> LeadsWithTheDay(const std::vector<int>& leads) {
    std::vector<int> all = leads;
    all.push_back(0);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// Today's first, then the coming ones nearest first, then the missed ones latest first; the
// list's order within a day.
bool SaidOrder(const DueReminder& a, const DueReminder& b) {
    // Rank 0 is today, 1 is coming and 2 is past. Within coming, the smaller daysAway goes first;
    // within past, the larger one does, so -1 comes before -3.
    const auto rank = [](std::int64_t away) { return away == 0 ? 0 : away > 0 ? 1 : 2; };
    if (rank(a.daysAway) != rank(b.daysAway)) {
        return rank(a.daysAway) < rank(b.daysAway);
    }
    return a.daysAway > 0 ? a.daysAway < b.daysAway : a.daysAway > b.daysAway;
}

// "12月24日(金)", or "2005年1月3日(月)" in another year than today's.
std::string DateText(const Anniversary& entry, DaySerial today) {
    static const std::string kSameYear = Sjis("m\"月\"d\"日\"(aaa)");
    static const std::string kOtherYear = Sjis("yyyy\"年\"m\"月\"d\"日\"(aaa)");
    const bool sameYear = entry.date.year == DecodeDay(today).year;
    return FormatDate(sameYear ? kSameYear : kOtherYear, static_cast<DaySerial>(entry.day));
}

// "10,000日め" or "30才の誕生日" (with "（2月29日生まれ）" on a 28 February).
std::string WhatText(const Anniversary& entry) {
    static const std::string kCount = "#,0";
    static const std::string kDay = Sjis("日め");
    static const std::string kBirthday = Sjis("才の誕生日");
    static const std::string kLeapDay = Sjis("（2月29日生まれ）");
    // Anything that is not a hundredth day is phrased as a birthday with its age.
    if (entry.kind == AnniversaryKind::HundredthDay) {
        return FormatNumber(kCount, entry.dayNumber) + kDay;
    }
    return IntegerText(entry.age) + kBirthday + (entry.leapDayBirth ? kLeapDay : std::string());
}

}  // namespace

std::string ReminderRecordText(const ReminderRecord& record) {
    // Gives the header, an optional "last 2004-10-18" line, then one "sent" line per key in the
    // set's sorted order.
    std::string text(kRecordHeader);
    text += '\n';
    if (record.lastDay) {
        text += std::string(kLastTag) + IsoOfDay(*record.lastDay) + '\n';
    }
    for (const std::string& key : record.sent) {
        text += std::string(kSentTag) + key + '\n';
    }
    return text;
}

std::optional<ReminderRecord> ParseReminderRecord(std::string_view text) {
    ReminderRecord record;
    bool headed = false;
    while (!text.empty()) {
        // find gives npos when no newline is left, and min clamps that to the size, so a last line
        // without "\n" is still read whole.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // The min keeps remove_prefix within the text when the last line has no newline.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!headed) {
            if (line != kRecordHeader) {
                return std::nullopt;
            }
            headed = true;
        } else if (line.starts_with(kLastTag)) {
            record.lastDay = DayOfIso(line.substr(kLastTag.size()));
            if (!record.lastDay) {
                return std::nullopt;
            }
        } else if (line.starts_with(kSentTag)) {
            record.sent.emplace(line.substr(kSentTag.size()));
        }
    }
    // Empty text never sees a header and is refused.
    if (!headed) {
        return std::nullopt;
    }
    return record;
}

std::string ReminderKey(const Anniversary& entry, std::string_view nameCp932, int lead) {
    const bool birthday = entry.kind == AnniversaryKind::Birthday;
    // A lead of 7 on a 30th birthday on 2004-12-24 gives "2004-12-17 7 2004-12-24 birthday
    // 1974-12-24 " followed by the name's hex.
    return IsoOfDay(entry.day - lead) + " " + std::to_string(lead) + " " + IsoOf(entry.date) +
           (birthday ? " birthday " : " day ") + IsoOf(entry.born) + " " + HexOf(nameCp932);
}

ReminderRun DueReminders(const std::vector<AnniversaryPerson>& persons, DaySerial today,
                         const std::vector<int>& leads, const ReminderRecord& before) {
    const std::int64_t day = WholeDays(today);
    ReminderRun run;
    if (before.lastDay && *before.lastDay > day) {
        run.record = before;  // the clock went back: all of this was considered already
        return run;
    }
    const std::vector<int> all = LeadsWithTheDay(leads);
    // From the record's last day itself, so that day's reminders are checked against before.sent
    // again, but never more than kLongestCatchUp days back. With no record the window starts at
    // today minus 7.
    const std::int64_t from =
        before.lastDay ? std::max(*before.lastDay, day - kLongestCatchUp) : day - kMissedDaysSaid;
    run.record.lastDay = day;
    // Keys of an earlier last day are dropped, because the next run starts at today or later and
    // cannot meet them again.
    if (before.lastDay == day) {
        run.record.sent = before.sent;
    }
    // Covers from through today plus the longest lead. With from = today minus 7 and a longest
    // lead of 7, the span is 7 + 7 + 1 = 15 days.
    const int span = static_cast<int>(day + all.back() - from + 1);
    for (Anniversary& entry : CalendarAnniversaries(persons, static_cast<DaySerial>(from), span)) {
        const std::string& name = persons[entry.person].name;
        bool unsent = false;
        for (const int lead : all) {
            const std::int64_t due = entry.day - lead;
            if (due < from || due > day) {
                continue;
            }
            const std::string key = ReminderKey(entry, name, lead);
            // One missing key among the leads due in the window is enough to say the anniversary,
            // and it is said once however many of its leads are due.
            unsent = unsent || before.sent.count(key) == 0;
            // Only keys due today are recorded; keys due earlier fall before the next run's
            // window.
            if (due == day) {
                run.record.sent.insert(key);
            }
        }
        const std::int64_t away = entry.day - day;
        // Catch-up after a long gap can find anniversaries well past; those beyond kMissedDaysSaid
        // are only counted.
        if (unsent && away < -kMissedDaysSaid) {
            ++run.leftOut;
        } else if (unsent) {
            run.said.push_back({std::move(entry), name, away});
        }
    }
    // stable_sort keeps CalendarAnniversaries' order among reminders that are equally far away.
    std::stable_sort(run.said.begin(), run.said.end(), SaidOrder);
    return run;
}

std::string ReminderLine(const DueReminder& reminder, DaySerial today) {
    const Anniversary& entry = reminder.anniversary;
    const std::string what = WhatText(entry);
    if (reminder.daysAway == 0) {
        return Sjis("今日は ") + reminder.name + Sjis(" の ") + what + Sjis(" です。");
    }
    if (reminder.daysAway > 0) {
        return Sjis("あと") + IntegerText(static_cast<std::int32_t>(reminder.daysAway)) +
               Sjis("日: ") + DateText(entry, today) + " " + reminder.name + " " + what;
    }
    // -1 reads as "昨日"; -3 reads as "3日前".
    const std::string when =
        reminder.daysAway == -1
            ? Sjis("昨日")
            : IntegerText(static_cast<std::int32_t>(-reminder.daysAway)) + Sjis("日前");
    return DateText(entry, today) + Sjis("（") + when + Sjis("）: ") + reminder.name +
           Sjis(" の ") + what + Sjis(" でした。");
}

std::string LeftOutLine(int count) {
    // kMissedDaysSaid + 1 gives the "8日以上前" of the header's example.
    return Sjis("このほかに、") + IntegerText(kMissedDaysSaid + 1) +
           Sjis("日以上前に過ぎた記念日が ") + IntegerText(count) + Sjis("件 あります。");
}

}  // namespace lumivo
