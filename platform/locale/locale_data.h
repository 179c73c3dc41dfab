#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/time/civil_date.h"

namespace lumivo {

// First day of an era of the locale's era calendar; name in code page 932 bytes.
struct EraStart {
    CivilDate firstDay;
    std::string name;

    bool operator==(const EraStart&) const = default;
};

// What the locale says about dates and numbers, in code page 932 bytes. An empty text means the
// locale gives none (the caller then uses its own fall-back).
struct LocaleData {
    std::string localeName;                    // "" when no locale is in force
    bool japanese = false;                     // a locale of the Japanese language
    std::array<std::string, 7> shortDayNames;  // Sunday first
    std::array<std::string, 7> longDayNames;   // Sunday first
    std::array<std::string, 12> shortMonthNames;
    std::array<std::string, 12> longMonthNames;
    std::string amMarker;
    std::string pmMarker;
    std::string decimalSeparator;
    std::string thousandSeparator;
    std::string dateSeparator;
    std::string shortDateFormat;
    std::string timeSeparator;
    std::string shortTimeFormat;
    std::string longDateFormat;
    std::string longTimeFormat;
    std::vector<EraStart> eras;  // ascending by first day; empty without an era calendar

    bool operator==(const LocaleData&) const = default;
};

// The locale named by LC_ALL, else LC_TIME, else LANG, with any ".encoding" or "@modifier"
// dropped; "" when none is set or it is "C" or "POSIX".
std::string ActiveLocaleName();

// Locale data for a locale name such as "ja_JP", as ICU gives it; "" gives empty data (no
// locale), and so does a locale outside the generated tables when ICU's module cannot be loaded.
LocaleData LoadLocaleData(const std::string& localeName);

// What the date texts are made from. Every sentence around a date text is Japanese, so a locale
// without Japanese era data of its own (no locale, "en_US", "ko_KR", ...) gives the data of
// "ja_JP" (day and month names, markers, formats, eras) and keeps only its own decimal and
// thousands separators; a Japanese locale gives its own data unchanged.
LocaleData LoadDateTextLocaleData(const std::string& localeName);

}  // namespace lumivo
