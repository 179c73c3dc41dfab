#include "platform/files/recovery_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files/atomic_save.h"
#include "platform/files/file_locations.h"
#include "platform/files/read_only_file.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;

// Far above any table or anniversary list a person types; a larger file is not ours to load.
constexpr std::size_t kLargestRecovery = 64 * 1024 * 1024;

const char* FileName(RecoveryItem item) {
    switch (item) {
        case RecoveryItem::Table:
            break;
        case RecoveryItem::AnniversaryText:
            return "unsaved-anniversaries.txt";
    }
    return "unsaved-table.csv";
}

}  // namespace

fs::path RecoveryFolder(const fs::path& stateHome, const fs::path& home) {
    const fs::path base = stateHome.is_absolute() ? stateHome : home / ".local" / "state";
    return base / "lumivo";
}

fs::path RecoveryFolderFromEnvironment() {
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    return RecoveryFolder(stateHome ? fs::path(stateHome) : fs::path(),
                          UserFoldersFromEnvironment().home);
}

fs::path RecoveryStore::path(RecoveryItem item) const {
    return folder_ / FileName(item);
}

void RecoveryStore::save(RecoveryItem item, std::string_view bytes) const {
    const fs::path target = path(item);
    CreateParentFolders(target);
    SaveFileOrThrow(target, bytes, NonRegularTarget::ReplacePrivately);
}

std::optional<Recovery> RecoveryStore::read(RecoveryItem item) const {
    ReadOnlyFile file(path(item), O_NOFOLLOW | O_NONBLOCK);
    const std::optional<struct stat> info = file.status();
    if (!info || !S_ISREG(info->st_mode)) {
        return std::nullopt;
    }
    // Read to the size the file has: a buffer of the largest size would be filled for nothing.
    const auto size = static_cast<std::size_t>(info->st_size);
    if (size > kLargestRecovery) {
        return std::nullopt;
    }
    std::optional<std::string> bytes = file.readUpTo(size);
    if (!bytes || bytes->size() != size) {
        return std::nullopt;  // changed while it was read: not what was kept
    }
    return Recovery{std::move(*bytes), info->st_mtim.tv_sec};
}

void RecoveryStore::remove(RecoveryItem item) const {
    ::unlink(path(item).c_str());
}

std::string LocalMinuteText(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

}  // namespace lumivo
