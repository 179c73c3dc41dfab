/*
 * Expands a date pattern into text for a day serial. A DateFormatter walks the pattern once,
 * copying two-byte characters and quoted text as they stand and turning each run of one letter
 * into an element. The weekday, time of day and era are worked out the first time an element needs
 * them and then reused. Elements that name another format recurse into Format with a depth
 * counter, and every append is clipped so the result never grows past 256 bytes. Each FormatDate
 * call builds a new formatter, so nothing is kept between calls.
 */
#include "calendar/date_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "calendar/date_text_settings.h"
#include "calendar/round_half_even.h"
#include "platform/text/ascii_case.h"
#include "platform/text/cp932.h"

namespace lumivo {
namespace {

constexpr std::size_t kMaxResult = 256;
constexpr int kMaxNesting = 2;  // a format element may name a format that names one more

// Expects pos <= text.size(); the unsigned difference is the room left for the word.
bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view word) {
    return text.size() - pos >= word.size() &&
           SameIgnoringAsciiCase(text.substr(pos, word.size()), word);
}

// The length of the AM/PM element at pos ("am/pm", "a/p", "ampm" in any case), 0 if none.
std::size_t HalfDayElementLength(std::string_view pattern, std::size_t pos) {
    for (std::string_view element : {"am/pm", "a/p", "ampm"}) {
        if (StartsWithNoCase(pattern, pos, element)) {
            return element.size();
        }
    }
    return 0;
}

// Counts identical bytes from pos, case included: "yyyy" gives 4, while "yYyy" gives 1.
std::size_t RunLength(std::string_view pattern, std::size_t pos) {
    std::size_t end = pos + 1;
    while (end < pattern.size() && pattern[end] == pattern[pos]) {
        ++end;
    }
    return end - pos;
}

// The time of day of a serial; a negative serial's time is its fraction's magnitude.
struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milli = 0;
};

TimeOfDay TimeOf(DaySerial serial) {
    // Milliseconds, rounded half to even. 0.75 gives 64,800,000, which is 18:00:00.000. -1.25
    // reads as 1.25, which leaves 21,600,000 after the whole days, i.e. 06:00. Values too large
    // for int64, and NaN, fail the comparison and give midnight.
    const double ms = RoundHalfEven(std::fabs(serial) * 86400000.0);
    if (!(ms < 0x1p63)) {
        return {};
    }
    auto rest = static_cast<std::int64_t>(ms) % 86400000;
    TimeOfDay time;
    time.milli = static_cast<int>(rest % 1000);
    rest /= 1000;
    time.second = static_cast<int>(rest % 60);
    rest /= 60;
    time.minute = static_cast<int>(rest % 60);
    time.hour = static_cast<int>(rest / 60);
    return time;
}

class DateFormatter {
  public:
    DateFormatter(const DateTextSettings& settings, DaySerial serial)
        : settings_(settings), date_(DecodeDay(serial)), serial_(serial) {
        result_.reserve(64);
    }

    void Format(std::string_view pattern, int depth);
    std::string Take() { return std::move(result_); }

  private:
    const Era* CurrentEra();
    int Weekday() {
        if (!weekday_) {
            weekday_ = WeekdayOf(serial_);
        }
        return *weekday_;
    }
    const TimeOfDay& Time() {
        if (!time_) {
            time_ = TimeOf(serial_);
        }
        return *time_;
    }

    bool Full() const { return result_.size() >= kMaxResult; }
    // Full and Append together hold the cap: with 250 bytes written, a 10-byte text adds only its
    // first 6.
    void Append(std::string_view text) {
        result_.append(text.substr(0, kMaxResult - std::min(kMaxResult, result_.size())));
    }
    void AppendByte(char c) {
        if (!Full()) {
            result_ += c;
        }
    }
    void AppendNumber(std::int64_t value, int minDigits);
    void Nested(std::string_view pattern, int depth) {
        if (depth < kMaxNesting) {
            Format(pattern, depth + 1);
        }
    }

    std::size_t Quoted(std::string_view pattern, std::size_t pos);
    std::size_t DayElement(std::size_t count, int depth);
    void MonthElement(std::size_t count);
    void HourElement(std::string_view pattern, std::size_t pos, std::size_t count);
    void HalfDayElement(std::string_view element);
    void EraName(std::size_t count);
    void EraYear(std::size_t count);

    const DateTextSettings& settings_;
    CivilDate date_;
    DaySerial serial_;
    std::optional<int> weekday_;     // worked out at the first element that needs it
    std::optional<TimeOfDay> time_;  // likewise
    // era_ may stay null after the lookup; eraKnown_ tells a null result apart from a lookup not
    // yet done.
    const Era* era_ = nullptr;
    bool eraKnown_ = false;  // looked up at the first era element only
    std::string result_;
};

// The last era that began on or before the date; none before the first era.
const Era* DateFormatter::CurrentEra() {
    if (eraKnown_) {
        return era_;
    }
    eraKnown_ = true;
    DaySerial day = 0;
    // The date is re-encoded from year, month and day only, so the comparison is by whole days.
    // Eras are searched from the back, so they must be in ascending order of firstDay.
    if (settings_.eras.empty() || !TryEncodeDay(date_.year, date_.month, date_.day, day)) {
        return era_;
    }
    for (auto era = settings_.eras.rbegin(); era != settings_.eras.rend(); ++era) {
        if (era->firstDay <= day) {
            era_ = &*era;
            break;
        }
    }
    return era_;
}

void DateFormatter::AppendNumber(std::int64_t value, int minDigits) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* first = end;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the most negative int64 representable.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : value;
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // Zero padding stops one byte short of the buffer start, leaving room for the sign: 5 with two
    // digits gives "05", and -7 gives "-07".
    while (end - first < minDigits && first > digits + 1) {
        *--first = '0';
    }
    if (negative) {
        *--first = '-';
    }
    Append(std::string_view(first, static_cast<std::size_t>(end - first)));
}

// Copies the text up to the matching quote; returns the position after it.
std::size_t DateFormatter::Quoted(std::string_view pattern, std::size_t pos) {
    const char quote = pattern[pos];
    // The closing quote must be the same character as the opening one; an unclosed quote copies
    // the rest of the pattern.
    const std::size_t close = pattern.find(quote, pos + 1);
    const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
    Append(pattern.substr(pos + 1, end - pos - 1));
    return close == std::string_view::npos ? end : end + 1;
}

std::size_t DateFormatter::DayElement(std::size_t count, int depth) {
    // d and dd give the day of the month, ddd and dddd the short and long weekday names, ddddd the
    // short date format, and any longer run the long date format.
    switch (count) {
        case 1:
            AppendNumber(date_.day, 1);
            break;
        case 2:
            AppendNumber(date_.day, 2);
            break;
        case 3:
            Append(settings_.shortDayNames[Weekday()]);
            break;
        case 4:
            Append(settings_.longDayNames[Weekday()]);
            break;
        case 5:
            Nested(settings_.shortDateFormat, depth);
            break;
        default:
            Nested(settings_.longDateFormat, depth);
            break;
    }
    return count;
}

void DateFormatter::MonthElement(std::size_t count) {
    if (count <= 2) {
        AppendNumber(date_.month, static_cast<int>(count));
    } else if (count == 3) {
        // Month names are indexed by month number, with index 0 used for any month above 12.
        Append(settings_.shortMonthNames[date_.month <= 12 ? date_.month : 0]);
    } else {
        Append(settings_.longMonthNames[date_.month <= 12 ? date_.month : 0]);
    }
}

// 12-hour when an AM/PM element follows before the next hour letter (quoted text skipped).
void DateFormatter::HourElement(std::string_view pattern, std::size_t pos, std::size_t count) {
    bool twelveHour = false;
    // Searches forward for an AM/PM element, skipping quoted text and the trail byte of two-byte
    // characters, and stops at the next h. With "h:nn am/pm", hour 0 shows 12 and hour 13 shows 1.
    for (std::size_t i = pos + count; i < pattern.size() && !twelveHour; ++i) {
        const char c = pattern[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = pattern.find(c, i + 1);
            i = close == std::string_view::npos ? pattern.size() : close;
        } else if (AsciiLowerCase(c) == 'h') {
            break;
        } else if (IsLeadByte(static_cast<unsigned char>(c))) {
            ++i;
        } else {
            twelveHour = HalfDayElementLength(pattern, i) > 0;
        }
    }
    int hour = Time().hour;
    if (twelveHour) {
        hour %= 12;
        if (hour == 0) {
            hour = 12;
        }
    }
    AppendNumber(hour, count >= 2 ? 2 : 1);
}

void DateFormatter::HalfDayElement(std::string_view element) {
    const bool morning = Time().hour < 12;
    if (element.size() == 4) {  // ampm: the locale's markers
        Append(morning ? settings_.amMarker : settings_.pmMarker);
    } else if (element.size() == 5) {  // am/pm, in the pattern's own letters
        // The case comes from the pattern: "AM/PM" gives "AM" or "PM", and "am/pm" gives "am" or
        // "pm".
        Append(morning ? element.substr(0, 2) : element.substr(3, 2));
    } else {  // a/p
        AppendByte(morning ? element[0] : element[2]);
    }
}

void DateFormatter::EraName(std::size_t count) {
    const Era* era = CurrentEra();
    if (era == nullptr) {
        return;
    }
    const std::string& name = era->name;
    // With Japanese eras a single g gives only the first character of the name, one byte or two;
    // gg and longer runs give the whole name.
    if (count == 1 && settings_.japaneseEra && !name.empty()) {
        const bool twoBytes = IsLeadByte(static_cast<unsigned char>(name[0])) && name.size() >= 2;
        Append(std::string_view(name).substr(0, twoBytes ? 2 : 1));
    } else {
        Append(name);
    }
}

void DateFormatter::EraYear(std::size_t count) {
    const Era* era = CurrentEra();
    if (era == nullptr) {
        return;
    }
    const int digits = count == 1 ? 1 : (count == 2 ? 2 : 4);
    // Year of the era, counted from 1: an era whose firstYear is 2019 shows 2024 as 6. eee and
    // longer runs pad to four digits.
    AppendNumber(date_.year - era->firstYear + 1, digits);
}

void DateFormatter::Format(std::string_view pattern, int depth) {
    char lastLetter = 0;  // the last letter met outside quotes, lower case
    std::size_t pos = 0;
    while (pos < pattern.size() && !Full()) {
        const char c = pattern[pos];
        const char lower = AsciiLowerCase(c);
        // A lead byte that is the pattern's last byte has no trail byte, so it falls through and
        // the default case copies it alone.
        if (IsLeadByte(static_cast<unsigned char>(c)) && pos + 1 < pattern.size()) {
            Append(pattern.substr(pos, 2));  // a two-byte character is copied whole
            pos += 2;
            continue;
        }
        if (c == '"' || c == '\'') {
            pos = Quoted(pattern, pos);
            continue;
        }
        const std::size_t count = RunLength(pattern, pos);
        std::size_t used = count;
        switch (lower) {
            case 'y':
                if (count <= 2) {
                    // Fewer than three y give the last two digits, zero-padded; three or more give
                    // the year padded to four digits.
                    AppendNumber(date_.year % 100, 2);
                } else {
                    AppendNumber(date_.year, 4);
                }
                break;
            case 'm':
                // An m right after an h element means minutes: in "hh:mm" the colon is not a
                // letter, so lastLetter is still 'h'.
                if (lastLetter == 'h') {
                    AppendNumber(Time().minute, count >= 2 ? 2 : 1);
                } else {
                    MonthElement(count);
                }
                break;
            case 'd':
                DayElement(count, depth);
                break;
            case 'g':
                EraName(count);
                break;
            case 'e':
                EraYear(count);
                break;
            case 'h':
                HourElement(pattern, pos, count);
                break;
            case 'n':
                AppendNumber(Time().minute, count >= 2 ? 2 : 1);
                break;
            case 's':
                AppendNumber(Time().second, count >= 2 ? 2 : 1);
                break;
            case 'z':
                AppendNumber(Time().milli, count >= 2 ? 3 : 1);
                break;
            case 't':
                Nested(count == 1 ? settings_.shortTimeFormat : settings_.longTimeFormat, depth);
                break;
            case 'c':
                // c always takes one letter. The time follows the date only when it is not exactly
                // midnight.
                used = 1;
                Nested(settings_.shortDateFormat, depth);
                if (Time().hour != 0 || Time().minute != 0 || Time().second != 0 ||
                    Time().milli != 0) {
                    AppendByte(' ');
                    Nested(settings_.longTimeFormat, depth);
                }
                break;
            case 'a':
                // am/pm and a/p begin with a run of one a, since the next byte differs. A run of
                // exactly two matches neither weekday form, so one 'a' is copied and the second is
                // examined on the next pass.
                if (std::size_t length = count == 1 ? HalfDayElementLength(pattern, pos) : 0) {
                    used = length;
                    HalfDayElement(pattern.substr(pos, length));
                } else if (StartsWithNoCase(pattern, pos, "aaaa")) {
                    used = 4;
                    Append(settings_.longDayNames[Weekday()]);
                } else if (StartsWithNoCase(pattern, pos, "aaa")) {
                    used = 3;
                    Append(settings_.shortDayNames[Weekday()]);
                } else {
                    used = 1;
                    AppendByte(c);
                }
                break;
            case '/':
                used = 1;
                // Slash and colon stand for the separators in the settings, so "yyyy/mm/dd" may
                // not show slashes.
                AppendByte(settings_.dateSeparator);
                break;
            case ':':
                used = 1;
                AppendByte(settings_.timeSeparator);
                break;
            default:
                used = 1;
                AppendByte(c);
                break;
        }
        // Any ASCII letter updates lastLetter, including letters copied as they stand, so in "h x
        // m" the m reads as a month.
        if (lower >= 'a' && lower <= 'z') {
            lastLetter = lower;
        }
        pos += used;
    }
}

}  // namespace

std::string FormatDate(std::string_view pattern, DaySerial serial,
                       const DateTextSettings& settings) {
    DateFormatter formatter(settings, serial);
    formatter.Format(pattern, 0);
    return formatter.Take();
}

std::string FormatDate(std::string_view pattern, DaySerial serial) {
    return FormatDate(pattern, serial, CurrentDateTextSettings());
}

const std::string& ReferenceDatePattern() {
    static const std::string pattern =
        Sjis("\"今日は \"yyyy(ggge)\"年\"m\"月\"d\"日\"(aaa) \"です。\"");
    return pattern;
}

const std::string& LongDatePattern() {
    static const std::string pattern = Sjis("yyyy(ggge)\"年\"m\"月\"d\"日\"(aaa)");
    return pattern;
}

const std::string& AnniversaryDatePattern() {
    // Four-digit year, two-digit month and day joined by the settings' separator, then the short
    // weekday name and a trailing space that separates the date from the text of each anniversary
    // line.
    static const std::string pattern = "yyyy/mm/dd(aaa) ";
    return pattern;
}

const std::string& FileNameDatePattern() {
    static const std::string pattern = "yyyymmdd";
    return pattern;
}

}  // namespace lumivo
