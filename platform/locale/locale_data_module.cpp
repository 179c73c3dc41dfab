#include "platform/locale/locale_data_module.h"

#include <dlfcn.h>

#include "platform/locale/icu_module/icu_locale_entry.h"
#include "platform/program/program_path.h"

// The installed library folder of the module as seen from the installed program's folder (GNU
// install dirs).
#ifndef LUMIVO_MODULE_FROM_BINDIR
#define LUMIVO_MODULE_FROM_BINDIR "../lib/lumivo"
#endif

namespace lumivo {
namespace {

namespace fs = std::filesystem;

using Entry = decltype(&lumivo_icu_locale_data);

// The module's entry when the file loads and answers for this build's LocaleData, else null.
Entry OpenEntry(const fs::path& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return nullptr;
    }
    auto entry = reinterpret_cast<Entry>(dlsym(handle, kIcuLocaleEntryName));
    LocaleData probe;
    if (entry == nullptr || !entry(kIcuLocaleInterface, sizeof(LocaleData), "", &probe)) {
        dlclose(handle);
        return nullptr;
    }
    return entry;
}

Entry FindEntry() {
    for (const fs::path& path : IcuLocaleModulePaths(ProgramPath())) {
        if (const Entry entry = OpenEntry(path)) {
            return entry;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<fs::path> IcuLocaleModulePaths(const fs::path& program) {
    if (program.empty()) {
        return {};
    }
    const fs::path folder = program.parent_path();
    return {folder / kIcuLocaleModuleFile,
            (folder / LUMIVO_MODULE_FROM_BINDIR / kIcuLocaleModuleFile).lexically_normal()};
}

std::optional<LocaleData> LoadLocaleDataThroughIcuModule(const std::string& localeName) {
    static const Entry entry = FindEntry();
    LocaleData data;
    if (entry == nullptr ||
        !entry(kIcuLocaleInterface, sizeof(LocaleData), localeName.c_str(), &data)) {
        return std::nullopt;
    }
    return data;
}

}  // namespace lumivo
