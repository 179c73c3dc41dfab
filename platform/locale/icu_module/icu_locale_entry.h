#pragma once

// The one entry of the ICU locale module (lumivo-icu-locale.so). The module holds the code that
// reads locale data from ICU and is the only part of the programs linked against ICU's
// libraries: the platform layer loads it when a locale outside the generated tables is asked
// for, so a start in a held locale never pays for loading and relocating ICU.

#include <cstddef>

#include "platform/locale/locale_data.h"

namespace lumivo {

// The module's file name: beside the program, or in the installed library folder.
inline constexpr char kIcuLocaleModuleFile[] = "lumivo-icu-locale.so";
inline constexpr char kIcuLocaleEntryName[] = "lumivo_icu_locale_data";

// Raised whenever the entry's meaning changes. With the size of LocaleData it keeps a module of
// another build from being handed an object of another layout: that module is refused instead.
inline constexpr int kIcuLocaleInterface = 1;

}  // namespace lumivo

// Fills *out with ICU's data for localeName (an empty name gives empty data, reading nothing)
// and returns true; returns false, *out untouched, when `interface` or `dataSize` is not the
// module's own, or when the data cannot be read (no memory). Both sides are built together
// with the same compiler and standard library.
extern "C" bool lumivo_icu_locale_data(int interface, std::size_t dataSize, const char* localeName,
                                       lumivo::LocaleData* out);
