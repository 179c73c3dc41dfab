/*
 * Gives the local date and time of day, either from the system clock or from a fixed moment.
 * SetFixedMoment or the LUMIVO_TODAY environment variable sets that moment. LocalNow prefers it,
 * so every later reader sees the same moment until it is cleared. The variable fixes noon of its
 * day, and only reads made after FixTodayFromEnvironment see it.
 */
#include "platform/time/clock.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace lumivo {
namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
constexpr std::int64_t kNoon = kMillisecondsPerDay / 2;
constexpr const char* kTodayVariable = "LUMIVO_TODAY";

std::optional<LocalMoment>& FixedMoment() {
    static std::optional<LocalMoment> fixed;
    return fixed;
}

LocalMoment SystemNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // Seconds since local midnight; a leap second (tm_sec 60) can reach 86 400.
    const std::int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // tm_year counts from 1900 and tm_mon from 0.
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
            seconds * 1000 + now.tv_nsec / 1'000'000};
}

LocalMoment LocalNow() {
    if (const std::optional<LocalMoment>& fixed = FixedMoment()) {
        return *fixed;
    }
    return SystemNow();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int Digits(std::string_view text) {
    int value = 0;
    for (char c : text) {
        // At most four digits reach here, so the value cannot overflow.
        value = value * 10 + (c - '0');
    }
    return value;
}

// YYYY-MM-DD and nothing else, naming a day of the years 1..9999.
std::optional<CivilDate> ParseIsoDate(std::string_view text) {
    // The fixed length refuses signs and years of more or fewer than four digits.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!IsDigit(text[i])) {
            return std::nullopt;
        }
    }
    const CivilDate date{Digits(text.substr(0, 4)), Digits(text.substr(5, 2)),
                         Digits(text.substr(8, 2))};
    // A day past its month's end counts on into the next month, so it comes back another date.
    const bool real = date.year >= 1 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
                      CivilFromDays(DaysFromCivil(date.year, date.month, date.day)) == date;
    // For 2023-02-30 the day count comes back as 2 March, so the date is refused; year 0000 fails
    // the year >= 1 test.
    return real ? std::optional<CivilDate>(date) : std::nullopt;
}

}  // namespace

CivilDate LocalToday() {
    return LocalNow().date;
}

std::int64_t MillisecondsToNextDay() {
    // At 23:59:60.500 the millisecond is 86 400 500, and the difference would be negative; the
    // result is never below 1.
    return std::max<std::int64_t>(kMillisecondsPerDay - LocalNow().millisecond, 1);
}

void SetFixedMoment(std::optional<LocalMoment> moment) {
    FixedMoment() = moment;
}

void SetFixedToday(std::optional<CivilDate> date) {
    // Noon gives MillisecondsToNextDay a value of 43 200 000.
    SetFixedMoment(date ? std::optional<LocalMoment>({*date, kNoon}) : std::nullopt);
}

bool FixTodayFromEnvironment() {
    const char* text = std::getenv(kTodayVariable);
    if (text == nullptr || *text == '\0') {
        // With the variable unset or empty, nothing is fixed and the call counts as success.
        return true;
    }
    const std::optional<CivilDate> date = ParseIsoDate(text);
    if (date) {
        SetFixedToday(date);
    }
    // An unreadable date leaves any earlier fixed moment as it was.
    return date.has_value();
}

std::string InvalidTodayMessage() {
    const char* text = std::getenv(kTodayVariable);
    return std::string("環境変数 LUMIVO_TODAY の値 \"") + (text != nullptr ? text : "") +
           "\" は日付ではありません。YYYY-MM-DD の形 (0001-01-01 から 9999-12-31 まで) で指定"
           "して下さい。";
}

}  // namespace lumivo
