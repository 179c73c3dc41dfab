#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/locale/locale_data.h"

namespace lumivo {

// Where the ICU locale module is looked for, in this order: beside the program (the build tree,
// a portable folder; only for an absolute program path, a bare file name would send the loader
// through the system's library path), then the installed library folder, an absolute path
// fixed when the program was built. Never a folder seen from the program's folder (its
// ../lib): a copy of the program elsewhere, under /tmp say, would load whatever another user
// put there. A module is loaded from these only when no other user could have put it there
// (TrustedFilePath).
std::vector<std::filesystem::path> IcuLocaleModulePaths(const std::filesystem::path& program);

// ICU's data for a locale, read through the ICU locale module. The module, and with it ICU's
// libraries, is loaded at the first call and stays loaded for the run; nullopt when no usable
// module was found.
std::optional<LocaleData> LoadLocaleDataThroughIcuModule(const std::string& localeName);

}  // namespace lumivo
