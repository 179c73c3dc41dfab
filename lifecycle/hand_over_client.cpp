#include "lifecycle/hand_over_client.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/files/owned_descriptor.h"

namespace lumivo {
namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

// Whether fd became ready for events (or reports an error or hang-up) before the deadline.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, MillisecondsLeft(deadline));
        if (ready != -1 || errno != EINTR) {
            return ready > 0;
        }
    }
}

bool SendAll(int fd, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        const bool retry =
            sent < 0 && (errno == EINTR || (errno == EAGAIN && WaitFor(fd, POLLOUT, deadline)));
        if (!retry) {
            return false;
        }
    }
    return true;
}

// What became of a message sent: taken (acknowledged), dropped (the connection closed without
// the acknowledgement: the running side refused it) or unanswered in time.
enum class Fate { Taken, Dropped, Unanswered };

Fate Answered(int fd, Clock::time_point deadline) {
    for (;;) {
        char answer = 0;
        const ssize_t got = ::recv(fd, &answer, 1, 0);
        if (got >= 0) {
            return got == 1 && answer == kHandOverAck ? Fate::Taken : Fate::Dropped;
        }
        const bool retry = errno == EINTR || (errno == EAGAIN && WaitFor(fd, POLLIN, deadline));
        if (!retry) {
            return Fate::Unanswered;
        }
    }
}

Fate Send(const InstanceAddress& address, const HandOverMessage& message,
          std::chrono::milliseconds timeout) {
    const std::string bytes = EncodeHandOver(message);
    const Clock::time_point deadline = Clock::now() + timeout;
    const OwnedDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // A listener whose backlog is full refuses at once (EAGAIN): it does not answer either.
    const bool sent = !bytes.empty() && socket.fd() >= 0 &&
                      ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address.address),
                                address.length) == 0 &&
                      PeerIsThisUser(socket.fd()) && SendAll(socket.fd(), bytes, deadline);
    return sent ? Answered(socket.fd(), deadline) : Fate::Unanswered;
}

}  // namespace

bool HandOver(const InstanceAddress& address, const HandOverMessage& message,
              std::chrono::milliseconds timeout) {
    return Send(address, message, timeout) == Fate::Taken;
}

bool HandStartOver(const SingleInstance& instance, const std::vector<std::string>& arguments,
                   const std::string& activationToken) {
    HandOverMessage message;
    if (!arguments.empty() && !arguments.front().empty()) {
        std::error_code noFolder;
        const std::filesystem::path path = std::filesystem::absolute(arguments.front(), noFolder);
        if (noFolder) {
            return false;
        }
        message = {HandOverMessage::Kind::OpenFile, path.string(), {}};
    }
    message.activationToken = activationToken;
    const Fate fate = Send(instance.address(), message, kHandOverWait);
    if (fate != Fate::Dropped || message.activationToken.empty()) {
        return fate == Fate::Taken;
    }
    // A running instance of an earlier version reads no token and refuses the message at once:
    // it is asked again as it understands.
    message.activationToken.clear();
    return HandOver(instance.address(), message, kHandOverWait);
}

}  // namespace lumivo
