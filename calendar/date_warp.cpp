/*
 * Turns a warp preset into a date counted from today, and tells whether a reference date lies on
 * another day than today. Both helpers decode today, change the year, and encode the result again.
 */
#include "calendar/date_warp.h"

#include <cstdint>

namespace lumivo {
namespace {

DaySerial SameDayYearsOn(DaySerial today, int years) {
    const CivilDate date = DecodeDay(today);
    // A year past 9999 fails TryEncodeDay, so the EncodeDay below throws.
    const auto year = static_cast<std::uint16_t>(date.year + years);
    DaySerial serial = 0;
    if (TryEncodeDay(year, date.month, date.day, serial)) {
        return serial;
    }
    // Within the calendar only 29 February fails: the day after its month's end is 1 March.
    return EncodeDay(year, static_cast<std::uint16_t>(date.month + 1), 1);
}

DaySerial NewYearAfter(DaySerial today) {
    return EncodeDay(static_cast<std::uint16_t>(DecodeDay(today).year + 1), 1, 1);
}

}  // namespace

DaySerial WarpPresetDate(WarpPreset preset, DaySerial today) {
    switch (preset) {
        case WarpPreset::kNextNewYear:
            return NewYearAfter(today);
        case WarpPreset::kOneYearLater:
            return SameDayYearsOn(today, 1);
        case WarpPreset::kTenYearsLater:
            return SameDayYearsOn(today, 10);
        case WarpPreset::kToday:
            break;
    }
    return today;
}

bool IsWarped(DaySerial referenceDate, DaySerial today) {
    // Only the truncated day parts are compared, so two times on the same date are not a warp.
    return WholeDays(referenceDate) != WholeDays(today);
}

}  // namespace lumivo
