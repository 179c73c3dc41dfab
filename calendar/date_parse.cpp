/*
 * Turns date and time text into day serials. A Scanner keeps one read position and skips plain
 * spaces before each number and separator. ScanDate reads two or three numbers split by the
 * settings' date separator, and ScanTime reads hours and minutes with optional seconds,
 * milliseconds and an AM/PM marker before or after them. ParseDate accepts only a date that uses
 * up the whole text; ParseDateTime tries a date, then a date with a time, then a time alone. Every
 * refusal throws EConvertError naming the text.
 */
#include "calendar/date_parse.h"

#include <cstdint>
#include <optional>
#include <string>

#include "calendar/blank_text.h"
#include "calendar/date_text_settings.h"
#include "platform/program/app_error.h"
#include "platform/text/ascii_case.h"
#include "platform/text/cp932.h"
#include "platform/time/clock.h"

namespace lumivo {
namespace {

constexpr double kMsPerDay = 86400000.0;

struct Number {
    int value = 0;
    int length = 0;  // digit bytes taken, leading zeros included
};

// Reads the text from left to right, skipping parser spaces where a blank may stand.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    std::size_t Position() const { return pos_; }
    void MoveTo(std::size_t pos) { pos_ = pos; }

    void SkipBlanks() {
        while (pos_ < text_.size() && IsParserSpace(text_[pos_])) {
            ++pos_;
        }
    }

    // At most four significant digits: reading stops once the value reaches 1000.
    std::optional<Number> ScanNumber() {
        SkipBlanks();
        Number number;
        // Example: "12345" reads 1234 and leaves the 5 unread, which later makes the text fail.
        // "0012" reads 12 with length 4, since leading zeros keep the value small.
        while (pos_ < text_.size() && number.value < 1000 && IsDigit(text_[pos_])) {
            number.value = number.value * 10 + (text_[pos_] - '0');
            ++number.length;
            ++pos_;
        }
        if (number.length == 0) {
            return std::nullopt;
        }
        return number;
    }

    bool ScanChar(char c) {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // The marker's bytes at the position, ASCII letters in either case; a two-byte character
    // must match exactly.
    bool ScanMarker(std::string_view marker) {
        // No blanks are skipped here. An empty marker never matches, so an empty locale setting
        // falls back to the literal AM or PM.
        if (marker.empty() || text_.size() - pos_ < marker.size()) {
            return false;
        }
        for (std::size_t i = 0; i < marker.size(); ++i) {
            const char a = text_[pos_ + i];
            const char b = marker[i];
            if (IsLeadByte(static_cast<unsigned char>(b)) && i + 1 < marker.size()) {
                if (a != b || text_[pos_ + i + 1] != marker[i + 1]) {
                    return false;
                }
                ++i;
            } else if (!SameIgnoringAsciiCase(a, b)) {
                return false;
            }
        }
        pos_ += marker.size();
        return true;
    }

  private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    std::string_view text_;
    std::size_t pos_ = 0;
};

int CurrentYear() {
    return LocalToday().year;
}

int ApplyTwoDigitYearWindow(int year, int window) {
    // Two-digit years land in the hundred years starting at base. With current year 2024 and a
    // window of 50, base is 1974: 80 gives 1980, and 5 gives 1905, which is moved up to 2005.
    const int base = CurrentYear() - window;
    year += (base / 100) * 100;
    if (year < base) {
        year += 100;
    }
    return year;
}

bool TryEncode(int year, int month, int day, DaySerial& serial) {
    // The range is checked while the values are still int, so the uint16 casts below cannot wrap.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        return false;
    }
    return TryEncodeDay(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                        static_cast<std::uint16_t>(day), serial);
}

// The date steps up to, not including, the check that the whole text was read.
std::optional<DaySerial> ScanDate(Scanner& scan, const DateTextSettings& settings) {
    const char separator = settings.dateSeparator;
    const auto n1 = scan.ScanNumber();
    if (!n1 || !scan.ScanChar(separator)) {
        return std::nullopt;
    }
    const auto n2 = scan.ScanNumber();
    if (!n2) {
        return std::nullopt;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    if (scan.ScanChar(separator)) {
        const auto n3 = scan.ScanNumber();
        if (!n3) {
            return std::nullopt;
        }
        // The short date format puts the year first.
        year = n1->value;
        month = n2->value;
        day = n3->value;
        // Only years written with one or two digits go through the window; "0005/1/2" keeps the
        // year 5.
        if (n1->length <= 2) {
            year = ApplyTwoDigitYearWindow(year, settings.twoDigitYearWindow);
        }
    } else {
        // With only two numbers, they are month and day in the current year.
        year = CurrentYear();
        month = n1->value;
        day = n2->value;
    }
    // One trailing separator is allowed, so "2024/5/6/" is accepted.
    scan.ScanChar(separator);
    scan.SkipBlanks();
    DaySerial serial = 0;
    if (!TryEncode(year, month, day, serial)) {
        return std::nullopt;
    }
    return serial;
}

struct Marker {
    bool found = false;
    int baseHour = 0;
};

Marker ScanTimeMarker(Scanner& scan, const DateTextSettings& settings) {
    scan.SkipBlanks();
    // The locale's marker is tried before the literal AM or PM, which match in either case.
    if (scan.ScanMarker(settings.amMarker) || scan.ScanMarker("AM")) {
        return {true, 0};
    }
    if (scan.ScanMarker(settings.pmMarker) || scan.ScanMarker("PM")) {
        return {true, 12};
    }
    return {};
}

// A time as a part of a day, or nothing.
std::optional<double> ScanTime(Scanner& scan, const DateTextSettings& settings) {
    Marker marker = ScanTimeMarker(scan, settings);
    if (marker.found) {
        scan.SkipBlanks();
    }
    const auto hour = scan.ScanNumber();
    if (!hour || !scan.ScanChar(settings.timeSeparator)) {
        return std::nullopt;
    }
    const auto minute = scan.ScanNumber();
    if (!minute) {
        return std::nullopt;
    }
    int second = 0;
    int milli = 0;
    if (scan.ScanChar(settings.timeSeparator)) {
        const auto s = scan.ScanNumber();
        if (!s) {
            return std::nullopt;
        }
        second = s->value;
        if (scan.ScanChar(settings.decimalSeparator)) {
            const auto ms = scan.ScanNumber();
            if (!ms) {
                return std::nullopt;
            }
            milli = ms->value;
        }
    }
    // A marker is read after the time only when none came before it.
    if (!marker.found) {
        marker = ScanTimeMarker(scan, settings);
    }
    int h = hour->value;
    if (marker.found) {
        if (h < 1 || h > 12) {
            return std::nullopt;
        }
        // With a marker, 12 counts as 0: 12 AM is 0, 12 PM is 12 and 1 PM is 13. "1:30 PM" gives
        // 48,600,000 ms, a day fraction of 0.5625.
        h = (h == 12 ? 0 : h) + marker.baseHour;
    }
    scan.SkipBlanks();
    if (h >= 24 || minute->value >= 60 || second >= 60 || milli >= 1000) {
        return std::nullopt;
    }
    const std::int64_t ms =
        std::int64_t{h} * 3600000 + minute->value * 60000 + second * 1000 + milli;
    return static_cast<double>(ms) / kMsPerDay;
}

[[noreturn]] void Refuse(const char* prefix, std::string_view text, const char* suffix) {
    std::string message = prefix;
    message.append(text);
    message += suffix;
    throw EConvertError(std::move(message));
}

}  // namespace

DaySerial ParseDate(std::string_view text, const DateTextSettings& settings) {
    Scanner scan(text);
    const auto serial = ScanDate(scan, settings);
    // ScanDate stops at the first byte it cannot use, so any leftover text refuses the whole
    // input.
    if (!serial || !scan.AtEnd()) {
        Refuse("'", text, "' is not a valid date");
    }
    return *serial;
}

DaySerial ParseDateTime(std::string_view text, const DateTextSettings& settings) {
    Scanner scan(text);
    if (const auto day = ScanDate(scan, settings)) {
        if (scan.AtEnd()) {
            return *day;
        }
        const auto time = ScanTime(scan, settings);
        if (time && scan.AtEnd()) {
            // For a negative day the time is subtracted, so -2 with 6:00 gives -2.25; the
            // magnitude of the fraction holds the time.
            return *day >= 0 ? *day + *time : *day - *time;
        }
    }
    // A failed date leaves the scanner mid-text, so the time-only reading restarts from the
    // beginning. "10:30" fails as a date and is read here as 0.4375.
    scan.MoveTo(0);
    const auto time = ScanTime(scan, settings);
    if (time && scan.AtEnd()) {
        return *time;
    }
    Refuse("'", text, "' is not a valid date and time");
}

DaySerial ParseDate(std::string_view text) {
    return ParseDate(text, CurrentDateTextSettings());
}

DaySerial ParseDateTime(std::string_view text) {
    return ParseDateTime(text, CurrentDateTextSettings());
}

}  // namespace lumivo
