#pragma once

#include <filesystem>

namespace lumivo {

// The folder that names the running instance (single_instance.h): the user's runtime folder
// (QStandardPaths::RuntimeLocation) or, where there is none, the user's cache folder.
std::filesystem::path InstanceFolder();

}  // namespace lumivo
