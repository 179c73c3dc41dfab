#pragma once

#include <string>

#include "platform/locale_data.h"

namespace lumivo {

// Locale data read from ICU for a locale name such as "ja_JP"; "" gives empty data (no locale).
// The source of the locale tables generated at build time, and what serves other locales.
LocaleData LoadLocaleDataFromIcu(const std::string& localeName);

// True when the environment asks ICU's Japanese calendar for an era not yet named
// (ICU_ENABLE_TENTATIVE_ERA=true): the generated tables hold the named eras only.
bool TentativeEraAsked();

}  // namespace lumivo
