#pragma once

#include <string>

#include "platform/locale/locale_data.h"

namespace lumivo {

// Locale data read from ICU for a locale name such as "ja_JP"; "" gives empty data (no locale).
// The source of the locale tables generated at build time and, inside the ICU locale module,
// what serves every other locale.
LocaleData LoadLocaleDataFromIcu(const std::string& localeName);

}  // namespace lumivo
