#include "lifecycle/recovery_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "platform/files/atomic_save.h"
#include "platform/files/file_locations.h"
#include "platform/files/read_only_file.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;

// Far above any table or anniversary list a person types; a larger file is not ours to load.
constexpr std::size_t kLargestRecovery = 64 * 1024 * 1024;
constexpr std::string_view kPrefix = "unsaved-";

std::string_view Suffix(RecoveryItem item) {
    switch (item) {
        case RecoveryItem::Table:
            break;
        case RecoveryItem::AnniversaryText:
            return "-anniversaries.txt";
    }
    return "-table.csv";
}

// The name all copies and runs shared before each run kept its own.
std::string SharedName(RecoveryItem item) {
    return std::string("unsaved") + std::string(Suffix(item));
}

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// FNV-1a of the path's bytes: the same path always gives the same copy.
std::string CopyName(const fs::path& program) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : program.native()) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return Hex(hash);
}

bool IsRunName(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

// Whether name is "unsaved-COPY-RUN" + the item's suffix for this copy and some run.
bool IsRecoveryOf(std::string_view name, std::string_view copy, std::string_view suffix) {
    const std::string start = std::string(kPrefix) + std::string(copy) + "-";
    if (!name.starts_with(start) || !name.ends_with(suffix) ||
        name.size() < start.size() + suffix.size()) {
        return false;
    }
    return IsRunName(name.substr(start.size(), name.size() - start.size() - suffix.size()));
}

std::optional<Recovery> ReadRecovery(const fs::path& path) {
    ReadOnlyFile file(path, O_NOFOLLOW | O_NONBLOCK);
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
    return Recovery{path, std::move(*bytes), info->st_mtim.tv_sec};
}

// The names in the folder that hold the item for this copy, the shared one included.
std::vector<std::string> NamesOf(const fs::path& folder, std::string_view copy, RecoveryItem item) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    const std::string shared = SharedName(item);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == shared || IsRecoveryOf(name, copy, Suffix(item))) {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

}  // namespace

std::string NewRecoveryRun() {
    std::random_device device;
    const std::uint64_t high = device();
    return Hex((high << 32) ^ device());
}

RecoveryStore::RecoveryStore(fs::path folder, const fs::path& program, std::string run)
    : folder_(std::move(folder)), copy_(CopyName(program)), run_(std::move(run)) {}

fs::path RecoveryStore::path(RecoveryItem item) const {
    return folder_ / (std::string(kPrefix) + copy_ + "-" + run_ + std::string(Suffix(item)));
}

void RecoveryStore::save(RecoveryItem item, std::string_view bytes) const {
    const fs::path target = path(item);
    CreateParentFolders(target);
    SaveFileOrThrow(target, bytes, NonRegularTarget::ReplacePrivately);
}

void RecoveryStore::remove(RecoveryItem item) const {
    ::unlink(path(item).c_str());
}

void RecoveryStore::keep(const UnsavedWork& work) const {
    const std::pair<RecoveryItem, const std::optional<std::string>&> items[] = {
        {RecoveryItem::Table, work.table},
        {RecoveryItem::AnniversaryText, work.anniversaryText},
    };
    for (const auto& [item, bytes] : items) {
        if (bytes) {
            save(item, *bytes);
        } else {
            remove(item);
        }
    }
}

std::vector<Recovery> RecoveryStore::find(RecoveryItem item) const {
    std::vector<Recovery> found;
    for (const std::string& name : NamesOf(folder_, copy_, item)) {
        if (std::optional<Recovery> recovery = ReadRecovery(folder_ / name)) {
            found.push_back(std::move(*recovery));
        }
    }
    std::sort(found.begin(), found.end(), [](const Recovery& a, const Recovery& b) {
        return a.savedAt != b.savedAt ? a.savedAt > b.savedAt : a.path < b.path;
    });
    return found;
}

void RecoveryStore::discard(const Recovery& recovery) {
    ::unlink(recovery.path.c_str());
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
