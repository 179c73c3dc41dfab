/*
 * Records the normalized name and a stat-based stamp of the current and the default table file as
 * the window last read or wrote them, and answers whether the file at a name has changed since.
 * FileStamp equality compares device, inode, size and modification time only when both stamps
 * exist. note keeps the two slots in step when they name the same file, and changedAt checks a
 * fresh stamp against each slot holding that name.
 */
#include "session/table_file_stamps.h"

#include <sys/stat.h>

#include <system_error>

namespace lumivo {
namespace {

namespace fs = std::filesystem;

// One spelling for one name: absolute, links resolved where they exist, no "." or "..".
fs::path NameOf(const fs::path& path) {
    std::error_code ec;
    fs::path name = fs::weakly_canonical(path, ec);
    if (ec) {
        // When weakly_canonical fails, the absolute path is normalized lexically instead, so the
        // name still compares in one spelling.
        name = fs::absolute(path, ec).lexically_normal();
    }
    return name;
}

}  // namespace

bool FileStamp::operator==(const FileStamp& other) const {
    if (exists != other.exists) {
        return false;
    }
    // Two missing files are equal whatever their other fields hold; device and inode tell a
    // replaced file from one rewritten in place.
    return !exists ||
           (device == other.device && inode == other.inode && size == other.size &&
            modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec);
}

FileStamp StampOf(const fs::path& path) {
    struct stat info {};
    // Any stat failure, not only a missing name, gives a stamp with exists false.
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

void TableFileStamps::noteCurrent(const fs::path& path, const FileStamp& stamp) {
    note(current_, path, stamp);
}

void TableFileStamps::noteDefault(const fs::path& path, const FileStamp& stamp) {
    note(default_, path, stamp);
}

void TableFileStamps::note(std::optional<Known>& slot, const fs::path& path,
                           const FileStamp& stamp) {
    Known known{NameOf(path), stamp};
    // A save to one of the two names is what the other knows of that file now, too.
    for (std::optional<Known>* other : {&current_, &default_}) {
        if (other != &slot && *other && (*other)->name == known.name) {
            **other = known;
        }
    }
    slot = std::move(known);
}

bool TableFileStamps::changedAt(const fs::path& path) const {
    const FileStamp now = StampOf(path);
    if (!now.exists) {
        return false;
    }
    const fs::path name = NameOf(path);
    for (const std::optional<Known>* known : {&current_, &default_}) {
        if (*known && (*known)->name == name && !((*known)->stamp == now)) {
            return true;
        }
    }
    return false;
}

}  // namespace lumivo
