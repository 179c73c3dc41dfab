#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calendar/anniversary_list.h"
#include "platform/time/utc_clock.h"

namespace lumivo {

// The alarms each event of a calendar file carries: one at a time of day on the day, and one at
// that time each given number of days ahead.
struct CalendarAlarms {
    bool enabled = true;
    int minuteOfDay = 9 * 60;    // 0..1439
    std::vector<int> daysAhead;  // each 1..366
};

// The anniversaries as an iCalendar file (RFC 5545, UTF-8, CR LF): one all-day, transparent
// VEVENT per anniversary, its SUMMARY the list's text after the date; an event ends with DTEND
// the next day, or on 9999-12-31 with DURATION:P1D. Anniversaries after 9999-12-31 (a list
// from late 9999 reaches into the year 10000) have no date value and are left out. stamp is
// the DTSTAMP of every event (the moment of the export). persons are those the anniversaries
// were made from. Each event carries a VALARM (ACTION:DISPLAY) for each alarm, triggered
// relative to the day's start: PT9H for 09:00 on the day, -P6DT15H for 09:00 seven days ahead.
std::string ICalendarText(const std::vector<Anniversary>& list,
                          const std::vector<AnniversaryPerson>& persons, const UtcDateTime& stamp,
                          const CalendarAlarms& alarms = {});

// The TRIGGER value of an alarm at minuteOfDay, daysAhead days before the day: "PT9H",
// "-P6DT15H", "-P7D", "PT0S".
std::string AlarmTrigger(int minuteOfDay, int daysAhead);

// A UID that names the person (name and birthday) and the anniversary, so the same event gets
// the same UID in every export: "19900522-<hash of the name>-day5400@lumivo".
std::string AnniversaryUid(const Anniversary& entry, std::string_view nameCp932);

// A UTF-8 text as an iCalendar TEXT value: "\", ";", "," and line breaks escaped, other control
// characters but the tab left out.
std::string EscapeICalendarText(std::string_view utf8);

// One content line, folded so that no line exceeds 75 octets without splitting a UTF-8
// character; every line, the continuations too, ends with CR LF.
std::string FoldICalendarLine(std::string_view line);

}  // namespace lumivo
