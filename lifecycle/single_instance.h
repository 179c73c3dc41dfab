#pragma once

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

#include <filesystem>
#include <map>
#include <string>

namespace lumivo {

// The address of the socket that stands for the running instance.
struct InstanceAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

// True when the process at the other end of the connected local socket runs as this process's
// user (SO_PEERCRED).
bool PeerIsThisUser(int socket);

// One running instance per user and folder. The lock is a listening local socket in the
// kernel's abstract namespace, named after the program file, the user and the folder (one name
// for one folder however it is spelled). Binding a name succeeds for one socket only and the
// kernel frees the name when its holder ends in any way. No file stands for the lock, so
// nothing done to the folder lets a second instance start or keeps a first one from starting:
// not a leftover of any kind, not a cleaner of the runtime folder, not `rm`. The same socket is
// the channel through which a second start hands its request to the running instance
// (hand_over_client.h, hand_over_server.h).
//
// Abstract names carry no permissions: any user may bind any name first. So the lock is a row
// of names ("slots"), and who holds each is read from the kernel's socket table: a slot this
// user holds is the running instance; slots other users hold are passed over, the first free
// one is taken. Another user can therefore neither keep the program from starting nor pass for
// the running instance, listening or not. Both ends of the channel check the other's user as
// well (SO_PEERCRED).
class SingleInstance {
  public:
    // folder: the user's runtime folder (InstanceFolder), whose name is part of the lock's.
    SingleInstance(const std::string& programFileName, const std::filesystem::path& folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when a process of this user holds the lock.
    bool alreadyRunning() const { return alreadyRunning_; }
    // The listening socket (non-blocking, not handed to child processes) while this object
    // holds the lock; -1 otherwise.
    int listeningSocket() const { return fd_; }
    // The running instance's address: this object's while it holds the lock, the other
    // process's when alreadyRunning().
    const InstanceAddress& address() const { return address_; }

  private:
    enum class Hold { Held, InUse, Failed };
    enum class Step { Done, LookAgain };
    InstanceAddress slotAddress(int slot) const;
    Hold hold(int slot);
    void release();
    void runningAt(int slot);
    Step takeFirstFreeSlot(const std::map<int, uid_t>& holders);
    Step takeSlotByAsking();

    std::string prefix_;
    InstanceAddress address_;
    int fd_ = -1;
    bool alreadyRunning_ = false;
};

}  // namespace lumivo
