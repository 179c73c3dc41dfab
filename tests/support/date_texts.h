#pragma once

#include "calendar/date_text_settings.h"
#include "platform/locale/locale_data.h"

namespace lumivo::testing {

// The date texts of a locale with the entries the program fixes at start-up.
inline DateTextSettings ProgramDateTexts(const LocaleData& locale) {
    DateTextSettings settings = SettingsFromLocale(locale);
    FixProgramEntries(settings);
    return settings;
}

// Japanese names, eras and time markers (ja_JP), loaded once.
inline const DateTextSettings& JapaneseDateTexts() {
    static const DateTextSettings settings = ProgramDateTexts(LoadLocaleData("ja_JP"));
    return settings;
}

// The English fall-backs, as without any locale.
inline const DateTextSettings& FallBackDateTexts() {
    static const DateTextSettings settings = ProgramDateTexts(LocaleData{});
    return settings;
}

inline void InstallJapaneseDateTexts() {
    InstallDateTextSettings(JapaneseDateTexts());
}

}  // namespace lumivo::testing
