#include "platform/locale/locale_data.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/locale/held_locales.h"
#include "platform/locale/locale_data_module.h"
#include "platform/locale/tentative_era.h"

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

// The tables generated from ICU's data serve the locales they hold, so that the start-up loads
// no ICU library for them; ICU itself, through the module loaded at that moment, serves every
// other locale. Without a usable module (a broken installation) nothing fails: a held locale
// keeps its tables and any other counts as no locale, whose date texts are Japanese all the same.
LocaleData LoadLocaleData(const std::string& localeName) {
    LocaleData data;
    if (localeName.empty()) {
        return data;
    }
    const bool held = LoadHeldLocaleData(localeName, data);
    if (held && !TentativeEraAsked()) {
        return data;
    }
    std::optional<LocaleData> fromIcu = LoadLocaleDataThroughIcuModule(localeName);
    return fromIcu ? std::move(*fromIcu) : data;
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
