#pragma once

#include <filesystem>
#include <optional>

namespace lumivo {

// The real path of file (links followed) when no other user could have put it there or can
// change it, so that code loaded from it is this user's or the system's: the file and every
// folder above it belong to root or to this process's user and none is writable by group or
// others, except a folder with the sticky bit (such as /tmp), where only an entry's owner may
// rename or remove it. nullopt otherwise, or when the file cannot be reached. Open the path
// returned, not file: that is the one checked.
std::optional<std::filesystem::path> TrustedFilePath(const std::filesystem::path& file);

}  // namespace lumivo
