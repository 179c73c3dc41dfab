#include "lifecycle/single_instance.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <system_error>

#include "lifecycle/abstract_name_holders.h"

namespace lumivo {
namespace {

namespace fs = std::filesystem;

// Names looked at when the kernel's socket table cannot be read: each one another user holds
// costs one more.
constexpr int kSlotsWithoutTable = 64;

// Times the names are looked at again when one was taken between the look and the bind.
constexpr int kLooks = 4;

// 64-bit FNV-1a: stable across builds, so every version of the program finds the same name.
std::uint64_t NameHash(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

// One text for one folder however it is spelled: links resolved, "." and ".." and doubled or
// trailing separators gone, also for a folder that does not exist (any more).
std::string FolderText(const fs::path& folder) {
    std::error_code unreadable;
    fs::path text = fs::weakly_canonical(folder, unreadable);
    if (unreadable) {
        text = folder.lexically_normal();
    }
    if (!text.has_filename() && text.has_relative_path()) {
        text = text.parent_path();
    }
    return text.string();
}

// "<program file name>.instance.<user>.<hash of the folder>.": the names of this user's
// instances in this folder are this and a slot number (the folder is hashed so that any folder
// fits the address).
std::string NamePrefix(const std::string& programFileName, const fs::path& folder) {
    char rest[64];
    std::snprintf(rest, sizeof rest, ".instance.%u.%016llx.", static_cast<unsigned>(::geteuid()),
                  static_cast<unsigned long long>(NameHash(FolderText(folder))));
    return programFileName.substr(0, 48) + rest;
}

// The address of a name in the abstract namespace (a leading NUL, no file).
InstanceAddress AbstractAddress(const std::string& name) {
    InstanceAddress result;
    result.address.sun_family = AF_UNIX;
    const std::size_t length = std::min(name.size(), sizeof result.address.sun_path - 1);
    std::memcpy(result.address.sun_path + 1, name.data(), length);
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    return result;
}

const sockaddr* Raw(const InstanceAddress& address) {
    return reinterpret_cast<const sockaddr*>(&address.address);
}

// The slot number of a name that is the prefix and digits.
std::optional<int> SlotOf(const std::string& name, const std::string& prefix) {
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoi(digits);
}

// The slots in use, each with the user holding it.
std::optional<std::map<int, uid_t>> SlotHolders(const std::string& prefix) {
    const std::optional<std::map<std::string, uid_t>> names = AbstractNameHolders(prefix);
    if (!names) {
        return std::nullopt;
    }
    std::map<int, uid_t> taken;
    for (const auto& [name, owner] : *names) {
        if (const std::optional<int> slot = SlotOf(name, prefix)) {
            taken[*slot] = owner;
        }
    }
    return taken;
}

std::optional<int> FirstSlotOfThisUser(const std::map<int, uid_t>& holders) {
    for (const auto& [slot, owner] : holders) {
        if (owner == ::geteuid()) {
            return slot;
        }
    }
    return std::nullopt;
}

int FirstFreeSlot(const std::map<int, uid_t>& holders) {
    int slot = 0;
    while (holders.count(slot) != 0) {
        ++slot;
    }
    return slot;
}

// Whether a process of this user listens at address (it answers, SO_PEERCRED).
bool ListenedToByThisUser(const InstanceAddress& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    const bool ours = ::connect(fd, Raw(address), address.length) == 0 && PeerIsThisUser(fd);
    ::close(fd);
    return ours;
}

}  // namespace

bool PeerIsThisUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
}

SingleInstance::SingleInstance(const std::string& programFileName, const fs::path& folder)
    : prefix_(NamePrefix(programFileName, folder)) {
    for (int look = 0; look < kLooks; ++look) {
        const std::optional<std::map<int, uid_t>> holders = SlotHolders(prefix_);
        const Step step = holders ? takeFirstFreeSlot(*holders) : takeSlotByAsking();
        if (step != Step::LookAgain) {
            return;
        }
    }
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) {
        ::close(fd_);  // frees the name for the next start
    }
}

InstanceAddress SingleInstance::slotAddress(int slot) const {
    return AbstractAddress(prefix_ + std::to_string(slot));
}

SingleInstance::Hold SingleInstance::hold(int slot) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return Hold::Failed;
    }
    const InstanceAddress address = slotAddress(slot);
    if (::bind(fd, Raw(address), address.length) == 0 && ::listen(fd, 8) == 0) {
        fd_ = fd;
        address_ = address;
        return Hold::Held;
    }
    const bool inUse = errno == EADDRINUSE;
    ::close(fd);
    return inUse ? Hold::InUse : Hold::Failed;
}

void SingleInstance::release() {
    ::close(fd_);
    fd_ = -1;
}

void SingleInstance::runningAt(int slot) {
    alreadyRunning_ = true;
    address_ = slotAddress(slot);
}

// From the kernel's table: a slot this user holds is the running instance; otherwise the first
// slot nobody holds is taken. Slots other users hold are passed over, so they can neither stop
// a start nor be taken for the running instance.
SingleInstance::Step SingleInstance::takeFirstFreeSlot(const std::map<int, uid_t>& holders) {
    if (const std::optional<int> running = FirstSlotOfThisUser(holders)) {
        runningAt(*running);
        return Step::Done;
    }
    const int slot = FirstFreeSlot(holders);
    switch (hold(slot)) {
        case Hold::Failed:
            return Step::Done;  // no socket at all: the program runs unchecked rather than not at
                                // all
        case Hold::InUse:
            return Step::LookAgain;  // taken since the look
        case Hold::Held:
            break;
    }
    // Two starts of this user that looked at the same moment and took different slots (another
    // user freed one in between): the one in the lowest slot runs, the other hands over to it.
    const std::optional<std::map<int, uid_t>> now = SlotHolders(prefix_);
    if (now) {
        const std::optional<int> first = FirstSlotOfThisUser(*now);
        if (first && *first < slot) {
            release();
            runningAt(*first);
        }
    }
    return Step::Done;
}

// Without the kernel's table: each slot in turn is taken, or asked who listens there. A name
// that is bound but answers nobody (another user's, not listening) is passed over too.
SingleInstance::Step SingleInstance::takeSlotByAsking() {
    for (int slot = 0; slot < kSlotsWithoutTable; ++slot) {
        switch (hold(slot)) {
            case Hold::Failed:
                return Step::Done;
            case Hold::Held:
                for (int later = slot + 1; later < kSlotsWithoutTable; ++later) {
                    if (ListenedToByThisUser(slotAddress(later))) {
                        release();
                        runningAt(later);
                        break;
                    }
                }
                return Step::Done;
            case Hold::InUse:
                if (ListenedToByThisUser(slotAddress(slot))) {
                    runningAt(slot);
                    return Step::Done;
                }
                break;
        }
    }
    return Step::Done;  // every slot held by others: the program runs unchecked
}

}  // namespace lumivo
