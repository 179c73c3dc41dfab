#include "platform/locale/icu_module/icu_locale_entry.h"

#include <exception>

#include "platform/locale/icu_module/locale_data_icu.h"

// The module is built with hidden visibility: this is the only symbol it exports.
extern "C" __attribute__((visibility("default"))) bool lumivo_icu_locale_data(
    int interface, std::size_t dataSize, const char* localeName, lumivo::LocaleData* out) {
    if (interface != lumivo::kIcuLocaleInterface || dataSize != sizeof(lumivo::LocaleData) ||
        localeName == nullptr || out == nullptr) {
        return false;
    }
    try {
        *out = lumivo::LoadLocaleDataFromIcu(localeName);
    } catch (const std::exception&) {  // no exception leaves the module
        return false;
    }
    return true;
}
