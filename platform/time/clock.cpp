#include "platform/time/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace lumivo {
namespace {

std::optional<CivilDate>& FixedToday() {
    static std::optional<CivilDate> fixed;
    return fixed;
}

CivilDate SystemToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::optional<CivilDate> TodayFromEnvironment() {
    const char* text = std::getenv("LUMIVO_TODAY");
    CivilDate date{};
    if (text == nullptr || std::sscanf(text, "%d-%d-%d", &date.year, &date.month, &date.day) != 3) {
        return std::nullopt;
    }
    return date;
}

}  // namespace

CivilDate LocalToday() {
    if (FixedToday()) {
        return *FixedToday();
    }
    return SystemToday();
}

void SetFixedToday(std::optional<CivilDate> date) {
    FixedToday() = date;
}

void FixTodayFromEnvironment() {
    const std::optional<CivilDate> date = TodayFromEnvironment();
    if (date) {
        SetFixedToday(date);
    }
}

}  // namespace lumivo
