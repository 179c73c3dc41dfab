/*
 * Fetches an xdg_activation_v1 token by speaking the Wayland wire protocol directly over a new
 * connection to the compositor's socket, with no client library. Converse sends get_registry and
 * sync, reads events through EventReader until the sync callback reports every global announced,
 * then sends the requests built by TokenRequests and waits for the token's done event. A single
 * deadline bounds every read, and any failure, protocol error or timeout yields an empty string.
 */
#include "platform/desktop/wayland_activation_token.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/files/owned_descriptor.h"

namespace lumivo {
namespace {

// The objects of the one conversation: ids are chosen by the client, from 2 on.
constexpr std::uint32_t kDisplay = 1;
// Fixed ids for the objects this client creates, in the order it creates them: registry, sync
// callback, activation global, token.
constexpr std::uint32_t kRegistry = 2;
constexpr std::uint32_t kSync = 3;
constexpr std::uint32_t kActivation = 4;
constexpr std::uint32_t kToken = 5;
constexpr std::size_t kLongestEvent = 4096;  // the protocol's own limit
constexpr std::size_t kLongestToken = 255;

using Clock = std::chrono::steady_clock;

// Uses WAYLAND_DISPLAY, or wayland-0 when it is unset or empty; a relative name is joined to
// XDG_RUNTIME_DIR, which must be absolute. Nothing when the path leaves no room for a terminating
// NUL, which the zeroed address then keeps.
std::optional<sockaddr_un> DisplayAddress() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const std::string name = display != nullptr && *display != '\0' ? display : "wayland-0";
    std::string path = name;
    if (name.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime != '/') {
            return std::nullopt;
        }
        path = std::string(runtime) + "/" + name;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

void AppendWord(std::string& bytes, std::uint32_t word) {
    char raw[4];
    std::memcpy(raw, &word, 4);  // the wire uses the host's byte order
    bytes.append(raw, 4);
}

// The length word counts the NUL: "xdg_activation_v1" (17 bytes) gets length 18, then its 17 bytes
// and 3 zeros, 24 bytes in all. A size already a multiple of four still gets four zeros, one of
// them the NUL.
void AppendString(std::string& bytes, std::string_view text) {
    AppendWord(bytes, static_cast<std::uint32_t>(text.size() + 1));
    bytes.append(text);
    bytes.append(4 - text.size() % 4, '\0');  // the NUL and the padding to a word
}

// The header is the object id, then one word with the total message size in its upper 16 bits and
// the opcode in its lower; get_registry with its one new-id argument is 12 bytes, word 12<<16 | 1.
void AppendRequest(std::string& bytes, std::uint32_t object, std::uint16_t opcode,
                   const std::string& arguments = {}) {
    AppendWord(bytes, object);
    AppendWord(bytes, static_cast<std::uint32_t>(8 + arguments.size()) << 16 | opcode);
    bytes += arguments;
}

std::string Words(std::initializer_list<std::uint32_t> words) {
    std::string bytes;
    for (const std::uint32_t word : words) {
        AppendWord(bytes, word);
    }
    return bytes;
}

// MSG_NOSIGNAL makes a compositor that closed its end a failed send rather than a SIGPIPE; an
// interrupted send is retried, and any other error or a zero ends the attempt.
bool SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t now = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (now < 0 && errno == EINTR) {
            continue;
        }
        if (now <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(now);
    }
    return true;
}

// arguments views the reader's buffer and stays valid only until the reader's next call to next().
struct Event {
    std::uint32_t object = 0;
    std::uint16_t opcode = 0;
    std::string_view arguments;
};

std::uint32_t WordAt(std::string_view bytes, std::size_t at) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

// A string argument at offset; nullopt when it does not fit in the event.
std::optional<std::string_view> StringAt(std::string_view arguments, std::size_t at) {
    if (arguments.size() < at + 4) {
        return std::nullopt;
    }
    // The length includes the trailing NUL, so the view drops the last byte; a zero length is
    // refused. The first check keeps the subtraction from wrapping.
    const std::uint32_t length = WordAt(arguments, at);
    if (length == 0 || arguments.size() - at - 4 < length) {
        return std::nullopt;
    }
    return arguments.substr(at + 4, length - 1);
}

// Zero once the deadline has passed, so poll returns at once and reading ends.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

// Reads the compositor's events one by one until the deadline.
class EventReader {
  public:
    EventReader(int fd, Clock::time_point deadline) : fd_(fd), deadline_(deadline) {}

    // The previous event's bytes are dropped only now, which keeps the view returned last time
    // alive until this call. A size below the 8-byte header or above 4096 ends the stream, since
    // later messages could no longer be framed.
    std::optional<Event> next() {
        buffer_.erase(0, consumed_);
        consumed_ = 0;
        for (;;) {
            if (buffer_.size() >= 8) {
                const std::uint32_t sizeAndOpcode = WordAt(buffer_, 4);
                const std::size_t size = sizeAndOpcode >> 16;
                if (size < 8 || size > kLongestEvent) {
                    return std::nullopt;
                }
                if (buffer_.size() >= size) {
                    consumed_ = size;
                    return Event{WordAt(buffer_, 0),
                                 static_cast<std::uint16_t>(sizeAndOpcode & 0xFFFF),
                                 std::string_view(buffer_).substr(8, size - 8)};
                }
            }
            if (!readMore()) {
                return std::nullopt;
            }
        }
    }

  private:
    // False on timeout, on failure of poll or recv, or when the compositor closes the connection;
    // an interrupted call just leads to another try with the time that remains.
    bool readMore() {
        pollfd entry{fd_, POLLIN, 0};
        const int ready = ::poll(&entry, 1, MillisecondsLeft(deadline_));
        if (ready < 0 && errno == EINTR) {
            return true;
        }
        if (ready <= 0) {
            return false;
        }
        char chunk[kLongestEvent];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) {
            return true;
        }
        if (got <= 0) {
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    int fd_;
    Clock::time_point deadline_;
    std::string buffer_;
    std::size_t consumed_ = 0;
};

// Once every global is announced: bind the activation global, ask for a token and commit it.
std::string TokenRequests(std::uint32_t activationName) {
    std::string bind = Words({activationName});
    AppendString(bind, "xdg_activation_v1");
    bind += Words({1, kActivation});
    std::string bytes;
    AppendRequest(bytes, kRegistry, 0, bind);               // wl_registry.bind
    AppendRequest(bytes, kActivation, 1, Words({kToken}));  // get_activation_token
    AppendRequest(bytes, kToken, 3);                        // commit
    return bytes;
}

// Accepts 1 to 255 bytes, each a visible ASCII character.
bool Printable(std::string_view token) {
    return !token.empty() && token.size() <= kLongestToken &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c <= '~'; });
}

// Sync is sent after get_registry, so its done event comes only after every global event; the
// token requests then go out once, with the activation global's name. Events for other objects or
// opcodes are skipped.
std::string Converse(int fd, Clock::time_point deadline) {
    std::string start;
    AppendRequest(start, kDisplay, 1, Words({kRegistry}));  // wl_display.get_registry
    AppendRequest(start, kDisplay, 0, Words({kSync}));      // wl_display.sync
    if (!SendAll(fd, start)) {
        return {};
    }
    EventReader reader(fd, deadline);
    std::optional<std::uint32_t> activationName;
    while (const std::optional<Event> event = reader.next()) {
        if (event->object == kDisplay && event->opcode == 0) {
            return {};  // a protocol error
        }
        if (event->object == kRegistry && event->opcode == 0) {  // global
            const auto interface = StringAt(event->arguments, 4);
            if (interface && *interface == "xdg_activation_v1") {
                activationName = WordAt(event->arguments, 0);
            }
        } else if (event->object == kSync && event->opcode == 0) {  // every global announced
            if (!activationName || !SendAll(fd, TokenRequests(*activationName))) {
                return {};
            }
        } else if (event->object == kToken && event->opcode == 0) {  // done
            const auto token = StringAt(event->arguments, 0);
            return token && Printable(*token) ? std::string(*token) : std::string();
        }
    }
    return {};
}

}  // namespace

std::string RequestWaylandActivationToken(std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    const std::optional<sockaddr_un> address = DisplayAddress();
    // Non-blocking: a compositor whose backlog is full refuses at once instead of holding the
    // window up.
    const OwnedDescriptor connection(
        ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!address || connection.fd() < 0 ||
        ::connect(connection.fd(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) !=
            0) {
        return {};
    }
    return Converse(connection.fd(), deadline);
}

}  // namespace lumivo
