/*
 * Builds the process-wide date and number text settings from locale data and keeps them in one
 * function-local static. SettingsFromLocale copies LocaleData field by field and uses an English
 * fall-back wherever the locale text is empty. FixProgramEntries then overwrites the two
 * separators and the two short formats. The static is built on first use from an empty LocaleData,
 * so every fall-back applies, and InstallDateTextSettings or InstallSettingsFromActiveLocale
 * replace it whole. CurrentDateTextSettings hands out a reference to that same static, so a later
 * install changes what earlier callers see through it.
 */
#include "calendar/date_text_settings.h"

#include <utility>

namespace lumivo {
namespace {

// Fall-back names in locale order, Sunday or January first; FillNames moves each one up a place.
constexpr std::array<const char*, 7> kShortDayNames = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 7> kLongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kLongMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// An empty locale text counts as missing; any non-empty text is kept as given.
std::string OrFallBack(const std::string& text, const char* fallBack) {
    return text.empty() ? std::string(fallBack) : text;
}

// Tables of the settings are indexed from 1; the locale's from 0.
template <std::size_t N>
void FillNames(const std::array<std::string, N>& fromLocale,
               const std::array<const char*, N>& fallBacks, std::array<std::string, N + 1>& out) {
    // For example, fromLocale[0] (Sunday) lands in out[1]; out[0] is never written and stays as it
    // was.
    for (std::size_t i = 0; i < N; ++i) {
        out[i + 1] = OrFallBack(fromLocale[i], fallBacks[i]);
    }
}

// Only the first byte of a longer separator text is kept.
char FirstByteOr(const std::string& text, char fallBack) {
    return text.empty() ? fallBack : text[0];
}

std::vector<Era> ErasFrom(const std::vector<EraStart>& starts) {
    std::vector<Era> eras;
    for (const EraStart& start : starts) {
        const CivilDate& date = start.firstDay;
        DaySerial firstDay = 0;
        // The range test comes before the 16-bit casts, so a negative or oversized year is dropped
        // instead of wrapping; an impossible month or day is dropped by TryEncodeDay. Dropped
        // starts leave no gap, and the order of the starts is kept as given.
        if (date.year < 1 || date.year > 9999 || date.month < 1 || date.day < 1 ||
            !TryEncodeDay(static_cast<std::uint16_t>(date.year),
                          static_cast<std::uint16_t>(date.month),
                          static_cast<std::uint16_t>(date.day), firstDay)) {
            continue;
        }
        eras.push_back(Era{firstDay, date.year, start.name});
    }
    return eras;
}

DateTextSettings& SettingsInForce() {
    // Initialised once, on the first call, from default LocaleData, so names and markers are the
    // English fall-backs and the four program entries are fixed.
    static DateTextSettings settings = [] {
        DateTextSettings fallBacks = SettingsFromLocale(LocaleData{});
        FixProgramEntries(fallBacks);
        return fallBacks;
    }();
    return settings;
}

}  // namespace

DateTextSettings SettingsFromLocale(const LocaleData& locale) {
    DateTextSettings settings;
    settings.dateSeparator = FirstByteOr(locale.dateSeparator, '/');
    settings.timeSeparator = FirstByteOr(locale.timeSeparator, ':');
    // An empty locale format leaves the struct's default format in place.
    if (!locale.shortDateFormat.empty()) {
        settings.shortDateFormat = locale.shortDateFormat;
    }
    if (!locale.shortTimeFormat.empty()) {
        settings.shortTimeFormat = locale.shortTimeFormat;
    }
    FillNames(locale.shortDayNames, kShortDayNames, settings.shortDayNames);
    FillNames(locale.longDayNames, kLongDayNames, settings.longDayNames);
    FillNames(locale.shortMonthNames, kShortMonthNames, settings.shortMonthNames);
    FillNames(locale.longMonthNames, kLongMonthNames, settings.longMonthNames);
    settings.amMarker = OrFallBack(locale.amMarker, "am");
    settings.pmMarker = OrFallBack(locale.pmMarker, "pm");
    settings.decimalSeparator = FirstByteOr(locale.decimalSeparator, '.');
    settings.thousandSeparator = FirstByteOr(locale.thousandSeparator, ',');
    // The long formats have no fall-back and are copied even when empty.
    settings.longDateFormat = locale.longDateFormat;
    settings.longTimeFormat = locale.longTimeFormat;
    settings.japaneseEra = locale.japanese;
    settings.eras = ErasFrom(locale.eras);
    return settings;
}

// Run after SettingsFromLocale, so these four values win over whatever the locale gave.
void FixProgramEntries(DateTextSettings& settings) {
    settings.dateSeparator = '/';
    settings.shortDateFormat = "yyyy/MM/dd";
    settings.timeSeparator = ':';
    settings.shortTimeFormat = "HH:mm:ss";
}

const DateTextSettings& CurrentDateTextSettings() {
    return SettingsInForce();
}

void InstallDateTextSettings(DateTextSettings settings) {
    // The whole record is replaced, eras and name tables included.
    SettingsInForce() = std::move(settings);
}

void InstallSettingsFromActiveLocale() {
    // The order matters: build from the locale, fix the program entries, then install, so the
    // fixed entries are never overwritten.
    DateTextSettings settings = SettingsFromLocale(LoadDateTextLocaleData(ActiveLocaleName()));
    FixProgramEntries(settings);
    InstallDateTextSettings(std::move(settings));
}

}  // namespace lumivo
