/*
 * Keeps each table's reminder record in the state folder under a name hashed from the table's
 * absolute, normalized path, so a relative and an absolute spelling of one path share a record.
 * lock() holds an exclusive flock on a .lock file beside the record until the destructor closes
 * it; read() and save() work on the record itself.
 */
#include "cli/reminder_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/files/atomic_save.h"
#include "platform/files/file_locations.h"
#include "platform/files/read_only_file.h"

namespace lumivo::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLargestRecord = 256 * 1024;

// FNV-1a of the path's bytes: a stable, short file name for any path.
std::string PathHash(const fs::path& path) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : path.native()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    char text[20];
    // Sixteen zero-padded hex digits; the 20-byte buffer leaves room for the terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

ReminderStore::ReminderStore(const fs::path& stateFolder, const fs::path& table)
    : path_(stateFolder /
            ("reminders-" + PathHash(fs::absolute(table).lexically_normal()) + ".sent")) {}

ReminderStore::~ReminderStore() {
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
}

void ReminderStore::lock() {
    fs::path lockPath = path_;
    lockPath.replace_extension(".lock");
    CreateParentFolders(lockPath);
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                     S_IRUSR | S_IWUSR);
    if (lockFd_ < 0) {
        // Without a descriptor the run goes on unlocked, and the destructor has nothing to close.
        return;
    }
    // Blocks until the lock is free, retrying only when a signal interrupts the wait.
    while (::flock(lockFd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

std::optional<std::string> ReminderStore::read() const {
    return ReadRegularFile(path_, kLargestRecord, O_NOFOLLOW | O_NONBLOCK);
}

void ReminderStore::save(std::string_view bytes) const {
    CreateParentFolders(path_);
    SaveFileOrThrow(path_, bytes, NonRegularTarget::ReplacePrivately);
}

}  // namespace lumivo::cli
