#pragma once

#include <array>
#include <string>
#include <vector>

#include "calendar/day_serial.h"
#include "platform/locale/locale_data.h"

namespace lumivo {

struct Era {
    DaySerial firstDay;  // first day of the era
    int firstYear;       // Gregorian year of that day; era year 1
    std::string name;    // code page 932
};

// The one process-wide record of date and number text settings. All texts are code page 932.
struct DateTextSettings {
    char dateSeparator = '/';
    std::string shortDateFormat = "yyyy/MM/dd";
    char timeSeparator = ':';
    std::string shortTimeFormat = "HH:mm:ss";
    std::array<std::string, 8> shortDayNames;     // [1] = Sunday .. [7] = Saturday
    std::array<std::string, 8> longDayNames;      // [1] = Sunday .. [7] = Saturday
    std::array<std::string, 13> shortMonthNames;  // [1] = January
    std::array<std::string, 13> longMonthNames;
    std::string amMarker = "am";
    std::string pmMarker = "pm";
    char decimalSeparator = '.';
    char thousandSeparator = ',';
    std::string longDateFormat;
    std::string longTimeFormat;
    int twoDigitYearWindow = 50;
    bool japaneseEra = false;  // a single "g" keeps only the era name's first character
    std::vector<Era> eras;     // ascending; empty: era texts are empty
};

// Settings from locale data, with the English fall-backs for whatever the locale does not give.
DateTextSettings SettingsFromLocale(const LocaleData& locale);

// The four entries the program fixes at start-up: "/", "yyyy/MM/dd", ":", "HH:mm:ss".
void FixProgramEntries(DateTextSettings& settings);

// The settings in force. Before InstallDateTextSettings: the English fall-backs, fixed entries.
const DateTextSettings& CurrentDateTextSettings();

// Replaces the settings in force; called during start-up, before any window exists, and by tests.
void InstallDateTextSettings(DateTextSettings settings);

// The start-up step shared by both programs: settings from the active locale's date-text data
// (LoadDateTextLocaleData: Japanese date texts in any locale), entries fixed.
void InstallSettingsFromActiveLocale();

}  // namespace lumivo
