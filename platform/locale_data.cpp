#include "platform/locale_data.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/held_locales.h"
#include "platform/locale_data_icu.h"

namespace lumivo {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::string ActiveLocaleName() {
    std::string name = Variable("LC_ALL");
    if (name.empty()) {
        name = Variable("LC_TIME");
    }
    if (name.empty()) {
        name = Variable("LANG");
    }
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX") {
        return {};
    }
    return name;
}

// The tables generated from ICU's data serve the locales they hold, so that the start-up reads
// no ICU data for them; ICU itself serves every other locale.
LocaleData LoadLocaleData(const std::string& localeName) {
    LocaleData data;
    if (localeName.empty()) {
        return data;
    }
    if (!TentativeEraAsked() && LoadHeldLocaleData(localeName, data)) {
        return data;
    }
    return LoadLocaleDataFromIcu(localeName);
}

LocaleData LoadDateTextLocaleData(const std::string& localeName) {
    LocaleData own = LoadLocaleData(localeName);
    if (!own.eras.empty()) {
        return own;
    }
    LocaleData japanese = LoadLocaleData("ja_JP");
    japanese.decimalSeparator = std::move(own.decimalSeparator);
    japanese.thousandSeparator = std::move(own.thousandSeparator);
    return japanese;
}

}  // namespace lumivo
