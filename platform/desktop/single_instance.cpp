#include "platform/desktop/single_instance.h"

#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace lumivo {
namespace {

std::filesystem::path StandardFolder(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    return folder.isEmpty() ? std::filesystem::path()
                            : std::filesystem::path(QFile::encodeName(folder).toStdString());
}

// 64-bit FNV-1a: stable across builds, so every version of the program finds the same name.
std::uint64_t NameHash(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

// "\0<program file name>.instance.<hash of the folder>": the leading NUL puts the name in the
// abstract namespace; the folder is hashed so that any folder fits the address.
InstanceAddress AddressFor(const std::string& programFileName,
                           const std::filesystem::path& folder) {
    InstanceAddress result;
    result.address.sun_family = AF_UNIX;
    char hash[32];
    std::snprintf(hash, sizeof hash, ".instance.%016llx",
                  static_cast<unsigned long long>(NameHash(folder.string())));
    const std::string name = programFileName.substr(0, 64) + hash;
    const std::size_t length = std::min(name.size(), sizeof result.address.sun_path - 1);
    std::memcpy(result.address.sun_path + 1, name.data(), length);
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    return result;
}

const sockaddr* Raw(const InstanceAddress& address) {
    return reinterpret_cast<const sockaddr*>(&address.address);
}

// Whether the holder of a name that is in use runs as another user. A holder that cannot be
// reached (between its bind and its listen, or with a full backlog) counts as this user's.
bool HeldByAnotherUser(const InstanceAddress& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    const bool other = ::connect(fd, Raw(address), address.length) == 0 && !PeerIsThisUser(fd);
    ::close(fd);
    return other;
}

}  // namespace

std::filesystem::path InstanceFolder() {
    std::filesystem::path folder = StandardFolder(QStandardPaths::RuntimeLocation);
    return folder.empty() ? StandardFolder(QStandardPaths::GenericCacheLocation) : folder;
}

bool PeerIsThisUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
}

SingleInstance::SingleInstance(const std::string& programFileName,
                               const std::filesystem::path& folder)
    : address_(AddressFor(programFileName, folder)) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return;  // no socket at all: the program runs unchecked rather than not at all
    }
    if (::bind(fd, Raw(address_), address_.length) == 0 && ::listen(fd, 8) == 0) {
        fd_ = fd;
        return;
    }
    const bool inUse = errno == EADDRINUSE;
    ::close(fd);
    alreadyRunning_ = inUse && !HeldByAnotherUser(address_);
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) {
        ::close(fd_);  // frees the name for the next start
    }
}

}  // namespace lumivo
