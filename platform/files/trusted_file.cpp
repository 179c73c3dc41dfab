/*
 * Resolves a file to its canonical path, then uses stat on the file and on each folder above it up
 * to the root. Each must be owned by root or by the effective user, and none may be writable by
 * group or others unless it is a folder with the sticky bit. The path returned is the resolved one
 * that was checked.
 */
#include "platform/files/trusted_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace lumivo {
namespace {

namespace fs = std::filesystem;

bool OwnedByUserOrRoot(const struct stat& status) {
    // The effective uid is compared, not the real one.
    return status.st_uid == 0 || status.st_uid == ::geteuid();
}

bool WritableByOthers(const struct stat& status) {
    return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool TrustedFile(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           OwnedByUserOrRoot(status) && !WritableByOthers(status);
}

bool TrustedFolder(const fs::path& path) {
    struct stat status {};
    // A folder writable by group or others passes only when its sticky bit is set.
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           OwnedByUserOrRoot(status) &&
           (!WritableByOthers(status) || (status.st_mode & S_ISVTX) != 0);
}

}  // namespace

std::optional<fs::path> TrustedFilePath(const fs::path& file) {
    std::error_code unreachable;
    const fs::path real = fs::canonical(file, unreachable);
    if (unreachable || !TrustedFile(real)) {
        return std::nullopt;
    }
    for (fs::path folder = real.parent_path();; folder = folder.parent_path()) {
        if (!TrustedFolder(folder)) {
            return std::nullopt;
        }
        // The parent of "/" is "/" itself, so this test is what ends the loop, after the root has
        // been checked.
        if (folder == folder.root_path()) {
            return real;
        }
    }
}

}  // namespace lumivo
