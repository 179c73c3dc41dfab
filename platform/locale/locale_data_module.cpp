#include "platform/locale/locale_data_module.h"

#include <dlfcn.h>

#include <algorithm>

#include "platform/files/trusted_file.h"
#include "platform/locale/icu_module/icu_locale_entry.h"
#include "platform/program/program_path.h"

// The module's installed folder, an absolute path fixed by the build (CMakeLists.txt), and the
// folder the Debian package made from the same build installs it in.
#if !defined(LUMIVO_INSTALLED_MODULE_DIR) || !defined(LUMIVO_PACKAGED_MODULE_DIR)
#error "LUMIVO_INSTALLED_MODULE_DIR and LUMIVO_PACKAGED_MODULE_DIR name the module's folders"
#endif

namespace lumivo {
namespace {

namespace fs = std::filesystem;

using Entry = decltype(&lumivo_icu_locale_data);

// The module's entry when the file can be trusted, loads and answers for this build's
// LocaleData, else null.
Entry OpenEntry(const fs::path& path) {
    const std::optional<fs::path> trusted = TrustedFilePath(path);
    if (!trusted) {
        return nullptr;
    }
    void* handle = dlopen(trusted->c_str(), RTLD_NOW | RTLD_LOCAL);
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
    std::vector<fs::path> paths;
    if (program.is_absolute()) {
        paths.push_back(program.parent_path() / kIcuLocaleModuleFile);
    }
    for (const fs::path folder : {LUMIVO_INSTALLED_MODULE_DIR, LUMIVO_PACKAGED_MODULE_DIR}) {
        const fs::path path = folder / kIcuLocaleModuleFile;
        if (folder.is_absolute() && std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(path);
        }
    }
    return paths;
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
