#pragma once

#include <string_view>

#include "platform/locale/locale_data.h"

namespace lumivo {

// Locale data generated at build time from ICU's data (platform/generate/
// generate_locale_tables.cpp) for the locales the program meets most, so that starting in them
// reads no ICU data. False, leaving `data` alone, for a locale the tables do not hold.
bool LoadHeldLocaleData(std::string_view localeName, LocaleData& data);

// The names of the locales held.
extern const char* const kHeldLocaleNames[];
extern const int kHeldLocaleCount;

}  // namespace lumivo
