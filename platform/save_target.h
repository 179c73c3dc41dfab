#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace lumivo {

// What a save does with a target that exists but is not a regular file (a device, a FIFO).
enum class NonRegularTarget {
    WriteInPlace,  // write the bytes into it, as "--save /dev/stdout" means
    Replace,       // put a regular file in its place (a file the program owns, such as settings)
};

// Where and how a save writes, decided before anything is written.
struct SaveTarget {
    enum class Kind {
        NewFile,      // nothing there yet: create path
        ReplaceFile,  // a regular file the user may write: replace path, keeping owner and mode
        InPlace,      // not a regular file: open path and write into it
        Refused,      // a folder, a file the user may not write, a path that cannot be reached
    };
    Kind kind = Kind::Refused;
    std::filesystem::path path;  // symbolic links of the last name followed to their end
    struct stat old {};          // the replaced file's owner, group and mode (ReplaceFile)
};

SaveTarget ResolveSaveTarget(const std::filesystem::path& given, NonRegularTarget nonRegular);

// The path that a chain of symbolic links ends at (a dangling link: the path it names); the path
// itself when it is no link.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

}  // namespace lumivo
