/*
 * Writes an anniversary list as iCalendar text: one all-day VEVENT per entry, with optional
 * display alarms, CRLF line ends and folded long lines. ICalendarText writes the calendar header
 * and skips entries whose year has more than four digits. For each remaining entry it gets a UID
 * from UidHeads, converts the entry text from code page 932 to UTF-8, and appends the event. Text
 * values pass through EscapeICalendarText and then FoldICalendarLine. UidHeads keeps per-person
 * state across the loop, so duplicate counters depend on the order in which persons first appear.
 * AnniversaryUid builds the same UID without a counter.
 */
#include "calendar/icalendar.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/text/cp932.h"

namespace lumivo {
namespace {

// The iCalendar line limit in octets, not counting the CRLF.
constexpr std::size_t kLineOctets = 75;

// A UTF-8 continuation byte has the bit pattern 10xxxxxx.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// FNV-1a: small, stable across runs and machines, enough to tell names apart in a UID.
std::uint64_t NameHash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        // Each byte is XORed in before the multiply, which is the FNV-1a order.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// width must be at most 8; only the lowest width digits are written, zero-padded. For example,
// month 5 with width 2 gives "05".
void AppendDigits(std::string& out, unsigned value, int width) {
    char digits[8];
    for (int i = width - 1; i >= 0; --i, value /= 10) {
        digits[i] = static_cast<char>('0' + value % 10);
    }
    out.append(digits, static_cast<std::size_t>(width));
}

// A date value has four digits for the year.
bool IsWritableDate(const CivilDate& date) {
    return date.year >= 1 && date.year <= 9999;
}

std::string DateValue(const CivilDate& date) {
    std::string text;
    AppendDigits(text, date.year, 4);
    AppendDigits(text, date.month, 2);
    AppendDigits(text, date.day, 2);
    return text;
}

// Fields are zero-padded, and the trailing Z marks UTC.
std::string StampValue(const UtcDateTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

// "19900522-<hash of the name>": the person part of a UID.
std::string UidHead(const CivilDate& born, std::string_view nameCp932) {
    char hash[20];
    // 16 lowercase hex digits, zero-padded.
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(NameHash(nameCp932)));
    return DateValue(born) + "-" + hash;
}

// "-day5400" or "-birthday15": the anniversary part of a UID.
std::string UidKind(const Anniversary& entry) {
    // A birthday is keyed by the age, any other kind by the day number.
    const bool birthday = entry.kind == AnniversaryKind::Birthday;
    return (birthday ? "-birthday" : "-day") +
           std::to_string(birthday ? entry.age : entry.dayNumber);
}

// The person parts of the UIDs, made when a person first shows up. A person with the same name
// and birthday as one before gets a counter ("-2"), so the two stay two events; identical persons
// show up on the same days, the earlier row first.
class UidHeads {
  public:
    // One slot per person index; entry.person must be below the count passed here.
    explicit UidHeads(std::size_t persons) : heads_(persons), counters_(persons) {}

    std::string uid(const Anniversary& entry, std::string_view nameCp932) {
        std::string& head = heads_[entry.person];
        if (head.empty()) {
            head = UidHead(entry.born, nameCp932);
            // Only heads already made for lower person indices are counted. For example, if
            // persons 0 and 3 share a name and birthday and person 0 came first, person 3 finds
            // one match and gets "-2".
            const auto same = std::count(heads_.begin(), heads_.begin() + entry.person, head);
            counters_[entry.person] = same == 0 ? "" : "-" + std::to_string(same + 1);
        }
        // The counter comes after the kind, as in "19900522-<hash>-birthday15-2@lumivo".
        return head + UidKind(entry) + counters_[entry.person] + "@lumivo";
    }

  private:
    std::vector<std::string> heads_;
    std::vector<std::string> counters_;
};

void AppendAlarm(std::string& out, const std::string& trigger, const std::string& description) {
    out += "BEGIN:VALARM\r\n";
    out += "ACTION:DISPLAY\r\n";
    // Only the free-text description needs escaping and folding; the other alarm lines are short
    // and fixed.
    out += FoldICalendarLine("DESCRIPTION:" + EscapeICalendarText(description));
    out += "TRIGGER:" + trigger + "\r\n";
    out += "END:VALARM\r\n";
}

void AppendAlarms(std::string& out, const CalendarAlarms& alarms, std::string_view summary) {
    if (!alarms.enabled) {
        return;
    }
    // The first alarm is for the day itself, with the plain summary.
    AppendAlarm(out, AlarmTrigger(alarms.minuteOfDay, 0), std::string(summary));
    std::vector<int> ahead = alarms.daysAhead;
    std::sort(ahead.begin(), ahead.end());
    // Days ahead are sorted and deduplicated, so {7, 1, 7} gives alarms for 1 and then 7 days
    // before.
    ahead.erase(std::unique(ahead.begin(), ahead.end()), ahead.end());
    for (const int days : ahead) {
        AppendAlarm(out, AlarmTrigger(alarms.minuteOfDay, days),
                    "あと" + std::to_string(days) + "日: " + std::string(summary));
    }
}

void AppendEvent(std::string& out, const Anniversary& entry, const std::string& uid,
                 const std::string& stamp, std::string_view summary, const CalendarAlarms& alarms) {
    // DTEND of an all-day event is exclusive, so it is the day after the entry's day.
    const CivilDate next = DecodeDay(static_cast<DaySerial>(entry.day + 1));
    out += "BEGIN:VEVENT\r\n";
    out += FoldICalendarLine("UID:" + uid);
    out += "DTSTAMP:" + stamp + "\r\n";
    out += "DTSTART;VALUE=DATE:" + DateValue(entry.date) + "\r\n";
    // The day after 9999-12-31 has no date value; a duration of one day ends the event alike.
    out += IsWritableDate(next) ? "DTEND;VALUE=DATE:" + DateValue(next) + "\r\n"
                                : std::string("DURATION:P1D\r\n");
    out += FoldICalendarLine("SUMMARY:" + EscapeICalendarText(summary));
    // The event is marked as not taking up busy time.
    out += "TRANSP:TRANSPARENT\r\n";
    AppendAlarms(out, alarms, summary);
    out += "END:VEVENT\r\n";
}

}  // namespace

std::string ICalendarText(const std::vector<Anniversary>& list,
                          const std::vector<AnniversaryPerson>& persons, const UtcDateTime& stamp,
                          const CalendarAlarms& alarms) {
    std::string out =
        "BEGIN:VCALENDAR\r\n"
        "VERSION:2.0\r\n"
        "PRODID:-//Lumivo//Lumivo//JA\r\n"
        "CALSCALE:GREGORIAN\r\n";
    out.reserve(list.size() * 200);
    // One stamp is shared by every event of the export.
    const std::string stampValue = StampValue(stamp);
    UidHeads uids(persons.size());
    for (const Anniversary& entry : list) {
        if (!IsWritableDate(entry.date)) {
            continue;  // past 9999-12-31, where the list may reach: no calendar holds such a day
        }
        // entry.person must index persons; the name feeds only the UID hash.
        AppendEvent(out, entry, uids.uid(entry, persons[entry.person].name), stampValue,
                    Cp932ToUtf8(entry.text()), alarms);
    }
    out += "END:VCALENDAR\r\n";
    return out;
}

std::string AlarmTrigger(int minuteOfDay, int daysAhead) {
    // The trigger counts from the start of the event's day. For example, minuteOfDay 540 (9:00)
    // with daysAhead 1 gives 540 - 1440 = -900, which is "-PT15H".
    const int offset = minuteOfDay - daysAhead * 24 * 60;
    const int magnitude = offset < 0 ? -offset : offset;
    const int days = magnitude / (24 * 60);
    const int hours = magnitude % (24 * 60) / 60;
    const int minutes = magnitude % 60;
    if (magnitude == 0) {
        // A zero offset needs a time part, because "P" alone is not a duration.
        return "PT0S";
    }
    std::string value = offset < 0 ? "-P" : "P";
    // Whole days with no remainder, such as 2 days before midnight, give "-P2D" with no "T" part.
    if (days > 0) {
        value += std::to_string(days) + "D";
    }
    if (hours > 0 || minutes > 0) {
        value += "T";
        value += hours > 0 ? std::to_string(hours) + "H" : "";
        value += minutes > 0 ? std::to_string(minutes) + "M" : "";
    }
    return value;
}

std::string AnniversaryUid(const Anniversary& entry, std::string_view nameCp932) {
    return UidHead(entry.born, nameCp932) + UidKind(entry) + "@lumivo";
}

// Backslash, semicolon and comma are escaped; CR, LF and a CRLF pair each become one "\n"; other
// control bytes except tab are dropped.
std::string EscapeICalendarText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\r' || c == '\n') {
            out += "\\n";
            // The LF of a CRLF pair is skipped, so the pair gives a single "\n".
            if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
                ++i;
            }
        } else if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            continue;  // not allowed in a TEXT value
        } else {
            out += c;
        }
    }
    return out;
}

// Splits the line into pieces of at most 75 octets, or 74 after the first, because each
// continuation line begins with a blank. A cut is moved back so it never splits a UTF-8 sequence.
std::string FoldICalendarLine(std::string_view line) {
    std::string out;
    out.reserve(line.size() + line.size() / 32 + 2);
    std::size_t room = kLineOctets;
    while (line.size() > room) {
        std::size_t cut = room;
        // line[cut] is the first byte of the next piece. For example, if line[75] is a
        // continuation byte and line[74] is a lead byte, the cut moves to 74.
        while (cut > 0 && IsContinuationByte(line[cut])) {
            --cut;
        }
        if (cut == 0) {
            // A cut of 0 means every byte before it is a continuation byte, so no sequence start
            // was found.
            cut = room;  // not UTF-8: any cut is as good as another
        }
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        room = kLineOctets - 1;  // the leading blank counts
    }
    out.append(line);
    out += "\r\n";
    return out;
}

}  // namespace lumivo
