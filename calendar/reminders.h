#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/anniversary_list.h"

namespace lumivo {

// What a table's reminders have sent: the last day a run sent (or found nothing to send), and
// the reminders due on that day that went out. A run considers the reminders due from that day
// to its own; the record keeps them from being sent twice.
struct ReminderRecord {
    std::optional<std::int64_t> lastDay;  // whole-day serial; nothing before the first run
    std::set<std::string> sent;           // ReminderKey of each reminder due on lastDay sent
    bool operator==(const ReminderRecord&) const = default;
};

// The record as a small text file, and back; nothing for bytes that are not a record.
std::string ReminderRecordText(const ReminderRecord& record);
std::optional<ReminderRecord> ParseReminderRecord(std::string_view text);

// A reminder: the anniversary, reminded of lead days ahead (0: on the day). Its key names the
// day it is due, the lead and the anniversary as it is now (date, kind, the person's birthday and
// name), never a row of the table: a renamed, removed or re-dated person matches no old key.
std::string ReminderKey(const Anniversary& entry, std::string_view nameCp932, int lead);

// An anniversary to tell of, seen from today.
struct DueReminder {
    Anniversary anniversary;
    std::string name;           // the name cell, code page 932
    std::int64_t daysAway = 0;  // negative: past (missed), 0: today, positive: coming
};

// Days past after which a missed anniversary is no longer said, only counted.
constexpr int kMissedDaysSaid = 7;
// Leads from 1 to this many days ahead.
constexpr int kLongestLead = 366;

struct ReminderRun {
    std::vector<DueReminder> said;  // today's first, then coming by date, then missed, latest first
    int leftOut = 0;                // anniversaries more than kMissedDaysSaid days past, not said
    ReminderRecord record;          // the record once said is sent
};

// The reminders due on today or since the record's last day (at most a year back) that the
// record does not hold, one per anniversary. leads are the days ahead (1..kLongestLead); the day
// itself always counts. Without a record, the last kMissedDaysSaid days count as missed. A today
// before the record's last day (the clock set back) sends nothing and keeps the record as it is.
ReminderRun DueReminders(const std::vector<AnniversaryPerson>& persons, DaySerial today,
                         const std::vector<int>& leads, const ReminderRecord& before);

// The reminder's line (code page 932): "今日は 太郎くん の 10,000日め です。",
// "あと7日: 12月24日(金) 花子 30才の誕生日", "12月16日(木)（昨日）: 太郎くん の 10,000日め
// でした。"
std::string ReminderLine(const DueReminder& reminder, DaySerial today);

// The line that counts what was left out: "このほかに、8日以上前に過ぎた記念日が 3件 あります。"
std::string LeftOutLine(int count);

}  // namespace lumivo
