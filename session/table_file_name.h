#pragma once

#include <filesystem>

namespace lumivo {

// Whether the file name ends in ".csv", in any letter case: the one kind of file the main
// window takes from the command line or a drop.
bool HasCsvExtension(const std::filesystem::path& path);

}  // namespace lumivo
