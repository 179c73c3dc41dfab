#include "platform/save_temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/read_only_file.h"

namespace lumivo {
namespace {

constexpr std::string_view kMarker = ".lumivo-";
constexpr std::size_t kRandomChars = 6;  // the XXXXXX of mkostemp
constexpr std::size_t kDefaultNameMax = 255;
constexpr int kCreateAttempts = 4;

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::size_t NameMax(const std::filesystem::path& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : kDefaultNameMax;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the file at path is still the one open as fd.
bool NameStillNames(const std::filesystem::path& path, int fd) {
    struct stat byName {};
    struct stat byFd {};
    return ::lstat(path.c_str(), &byName) == 0 && ::fstat(fd, &byFd) == 0 && SameFile(byName, byFd);
}

bool LooksLikeTemporary(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kRandomChars || name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    for (char c : name.substr(prefix.size())) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) {
            return false;
        }
    }
    return true;
}

// Removes one candidate if it is a regular file of this user that nobody holds locked.
void RemoveIfStale(const std::filesystem::path& path) {
    const ReadOnlyFile file(path, O_NOFOLLOW | O_NONBLOCK);
    const std::optional<struct stat> info = file.status();
    if (info && S_ISREG(info->st_mode) && info->st_uid == ::geteuid() &&
        ::flock(file.descriptor(), LOCK_EX | LOCK_NB) == 0 &&
        NameStillNames(path, file.descriptor())) {
        ::unlink(path.c_str());
    }
}

}  // namespace

std::string TemporaryNamePrefix(const std::string& targetName, std::size_t nameMax) {
    const std::size_t overhead = 1 + kMarker.size() + kRandomChars;
    std::size_t keep = nameMax > overhead ? std::min(targetName.size(), nameMax - overhead) : 0;
    // Shortened on a character boundary, so that a UTF-8 name stays readable.
    while (keep > 0 && keep < targetName.size() && IsContinuationByte(targetName[keep])) {
        --keep;
    }
    return "." + targetName.substr(0, keep) + std::string(kMarker);
}

std::optional<SaveTemporary> SaveTemporary::Create(const std::filesystem::path& target) {
    const std::filesystem::path folder = FolderOf(target);
    const std::string prefix = TemporaryNamePrefix(target.filename().string(), NameMax(folder));
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        std::string name = (folder / prefix).string() + std::string(kRandomChars, 'X');
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            return std::nullopt;
        }
        // Between creating and locking, another save may have taken the file for stale and
        // removed it: then start again with a new name.
        if (::flock(fd, LOCK_EX) == 0 && NameStillNames(name, fd)) {
            return SaveTemporary(fd, name);
        }
        ::close(fd);
    }
    return std::nullopt;
}

SaveTemporary::SaveTemporary(SaveTemporary&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), renamed_(other.renamed_) {
    other.fd_ = -1;
    other.renamed_ = true;
}

SaveTemporary::~SaveTemporary() {
    if (!renamed_) {
        ::unlink(path_.c_str());
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool SaveTemporary::RenameOver(const std::filesystem::path& target) {
    renamed_ = ::rename(path_.c_str(), target.c_str()) == 0;
    // Closed after the rename: the lock keeps other saves off the file until it has its name.
    ::close(fd_);
    fd_ = -1;
    return renamed_;
}

void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path folder = FolderOf(target);
    const std::string prefix = TemporaryNamePrefix(target.filename().string(), NameMax(folder));
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (LooksLikeTemporary(entry->d_name, prefix)) {
            RemoveIfStale(folder / entry->d_name);
        }
    }
    ::closedir(dir);
}

}  // namespace lumivo
