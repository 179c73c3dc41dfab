#pragma once

#include <filesystem>
#include <string_view>

namespace lumivo {

// The running program's full path as the system names it (/proc/self/exe), byte for byte: a
// folder whose name is not UTF-8 (a Windows archive unpacked with Shift-JIS names) stays exactly
// as it is, so that files beside the program are found. Where the system cannot tell, argv0 made
// absolute; empty when that fails too.
std::filesystem::path ProgramPath(std::string_view argv0 = {});

}  // namespace lumivo
