#include "platform/save_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace lumivo {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit for one path

}  // namespace

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1,
                           '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
            return current;
        }
        target.resize(static_cast<std::size_t>(n));
        const std::filesystem::path next(target);
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current;
}

SaveTarget ResolveSaveTarget(const std::filesystem::path& given, NonRegularTarget nonRegular) {
    SaveTarget target;
    struct stat info {};
    if (::stat(given.c_str(), &info) != 0) {
        // Missing, or a dangling link: the file is created where the link points.
        if (errno == ENOENT) {
            target.kind = SaveTarget::Kind::NewFile;
            target.path = FollowLinks(given);
        }
        return target;
    }
    if (S_ISDIR(info.st_mode)) {
        return target;
    }
    if (!S_ISREG(info.st_mode)) {
        target.path = given;
        target.kind = nonRegular == NonRegularTarget::WriteInPlace ? SaveTarget::Kind::InPlace
                                                                   : SaveTarget::Kind::NewFile;
        return target;
    }
    target.path = FollowLinks(given);
    // Refused as opening it for writing would be, although the folder would allow a rename.
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
        return target;
    }
    target.kind = SaveTarget::Kind::ReplaceFile;
    target.old = info;
    return target;
}

}  // namespace lumivo
