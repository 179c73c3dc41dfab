#pragma once

#include "calendar/day_serial.h"

namespace lumivo {

// The four presets of the date warp. They count from today, the computer's date, never from
// the reference date.
enum class WarpPreset {
    kNextNewYear,    // 1 January of the year after today's
    kOneYearLater,   // today's month and day one year on
    kTenYearsLater,  // today's month and day ten years on
    kToday,          // today itself
};

// The date a preset sets. A 29 February that the later year lacks becomes 1 March. Throws
// EConvertError "Invalid argument to date encode" when the date falls past the year 9999.
DaySerial WarpPresetDate(WarpPreset preset, DaySerial today);

// Whether the reference date is warped: another whole day (truncated toward zero) than today.
bool IsWarped(DaySerial referenceDate, DaySerial today);

}  // namespace lumivo
