#include "calendar/icalendar.h"

#include <cstdint>
#include <cstdio>
#include <set>

#include "platform/cp932.h"

namespace lumivo {
namespace {

constexpr std::size_t kLineOctets = 75;

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// FNV-1a: small, stable across runs and machines, enough to tell names apart in a UID.
std::uint64_t NameHash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string DateValue(const CalendarDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04u%02u%02u", unsigned{date.year}, unsigned{date.month},
                  unsigned{date.day});
    return text;
}

std::string StampValue(const UtcDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

// A UID already given in this file gets a counter, so two identical persons stay two events.
std::string UniqueUid(std::string uid, std::set<std::string>& given) {
    const std::string base = uid;
    for (int k = 2; !given.insert(uid).second; ++k) {
        uid = base;
        uid.insert(uid.find('@'), "-" + std::to_string(k));
    }
    return uid;
}

void AppendEvent(std::string& out, const Anniversary& entry, const std::string& uid,
                 const std::string& stamp) {
    const CalendarDate next = DecodeDay(static_cast<DaySerial>(entry.day + 1));
    out += "BEGIN:VEVENT\r\n";
    out += FoldICalendarLine("UID:" + uid);
    out += "DTSTAMP:" + stamp + "\r\n";
    out += "DTSTART;VALUE=DATE:" + DateValue(entry.date) + "\r\n";
    out += "DTEND;VALUE=DATE:" + DateValue(next) + "\r\n";
    out += FoldICalendarLine("SUMMARY:" + EscapeICalendarText(Cp932ToUtf8(entry.text())));
    out += "TRANSP:TRANSPARENT\r\n";
    out += "END:VEVENT\r\n";
}

}  // namespace

std::string ICalendarText(const std::vector<Anniversary>& list,
                          const std::vector<AnniversaryPerson>& persons, const UtcDateTime& stamp) {
    std::string out =
        "BEGIN:VCALENDAR\r\n"
        "VERSION:2.0\r\n"
        "PRODID:-//Lumivo//Lumivo//JA\r\n"
        "CALSCALE:GREGORIAN\r\n";
    const std::string stampValue = StampValue(stamp);
    std::set<std::string> given;
    for (const Anniversary& entry : list) {
        const std::string uid = UniqueUid(AnniversaryUid(entry, persons[entry.person].name), given);
        AppendEvent(out, entry, uid, stampValue);
    }
    out += "END:VCALENDAR\r\n";
    return out;
}

std::string AnniversaryUid(const Anniversary& entry, std::string_view nameCp932) {
    char hash[20];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(NameHash(nameCp932)));
    const bool birthday = entry.kind == AnniversaryKind::Birthday;
    return DateValue(entry.born) + "-" + hash + (birthday ? "-birthday" : "-day") +
           std::to_string(birthday ? entry.age : entry.dayNumber) + "@lumivo";
}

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

std::string FoldICalendarLine(std::string_view line) {
    std::string out;
    out.reserve(line.size() + line.size() / 32 + 2);
    std::size_t room = kLineOctets;
    while (line.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && IsContinuationByte(line[cut])) {
            --cut;
        }
        if (cut == 0) {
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
