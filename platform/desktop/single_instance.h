#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <filesystem>
#include <string>

namespace lumivo {

// The folder that names the running instance: the user's runtime folder
// (QStandardPaths::RuntimeLocation) or, where there is none, the user's cache folder.
std::filesystem::path InstanceFolder();

// The address of the socket that stands for the running instance.
struct InstanceAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

// True when the process at the other end of the connected local socket runs as this process's
// user (SO_PEERCRED).
bool PeerIsThisUser(int socket);

// One running instance per user and folder. The lock is a listening local socket in the
// kernel's abstract namespace, named after the program file and the folder. Binding a name
// succeeds for one socket only and the kernel frees the name when its holder ends in any way.
// No file stands for the lock, so nothing done to the folder lets a second instance start or
// keeps a first one from starting: not a leftover of any kind, not a cleaner of the runtime
// folder, not `rm`. The same socket is the channel through which a second start hands its
// request to the running instance (hand_over_client.h, hand_over_server.h).
//
// An abstract name carries no file permissions, so both ends check the other's user: the
// running side takes requests only from its own user, a second start sends only to a holder of
// its own user, and a name held by another user's process does not count as a running instance
// (the program then runs unchecked rather than not at all).
class SingleInstance {
  public:
    explicit SingleInstance(const std::string& programFileName,
                            const std::filesystem::path& folder = InstanceFolder());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when a process of this user holds the lock.
    bool alreadyRunning() const { return alreadyRunning_; }
    // The listening socket (non-blocking, not handed to child processes) while this object
    // holds the lock; -1 otherwise.
    int listeningSocket() const { return fd_; }
    const InstanceAddress& address() const { return address_; }

  private:
    InstanceAddress address_;
    int fd_ = -1;
    bool alreadyRunning_ = false;
};

}  // namespace lumivo
