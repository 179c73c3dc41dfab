/*
 * Asks the kernel's sock_diag table for every local socket over a netlink socket, and maps each
 * abstract stream socket name that starts with prefix to the user of the socket that best stands
 * for its holder. One dump request is sent, then replies are read into a buffer until NLMSG_DONE
 * arrives. Each reply is parsed into an Entry, filtered by type and prefix, and merged into a map
 * by name that keeps the best-ranked socket. A failed read, an error reply or an entry without an
 * owner gives nullopt, never a partial map.
 */
#include "lifecycle/abstract_name_holders.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/files/owned_descriptor.h"

namespace lumivo {
namespace {

// Sends one dump request for AF_UNIX sockets with their name and uid attributes; true only when
// sendto wrote the whole request at once.
bool AskForEverySocket(int fd) {
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = AF_UNIX;
    // Setting every state bit brings back listeners, unconnected sockets and connected ones alike.
    message.request.udiag_states = ~0u;
    message.request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_UID;
    // A zeroed sockaddr_nl, whose nl_pid is 0, addresses the kernel itself.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    return ::sendto(fd, &message, sizeof message, 0, reinterpret_cast<const sockaddr*>(&kernel),
                    sizeof kernel) == static_cast<ssize_t>(sizeof message);
}

// One socket of the table: its abstract name (empty for another kind), owner, type and state.
struct Entry {
    std::string name;
    std::optional<uid_t> owner;
    std::uint8_t type = 0;
    std::uint8_t state = 0;
};

Entry ReadEntry(const nlmsghdr* header) {
    Entry entry;
    const auto* socket = static_cast<const unix_diag_msg*>(NLMSG_DATA(header));
    entry.type = socket->udiag_type;
    entry.state = socket->udiag_state;
    // The bytes left after the fixed unix_diag_msg header belong to the attributes; RTA_OK ends
    // the loop once too few remain for another one.
    int length =
        static_cast<int>(header->nlmsg_len) - static_cast<int>(NLMSG_LENGTH(sizeof *socket));
    for (auto* attribute = reinterpret_cast<const rtattr*>(socket + 1); RTA_OK(attribute, length);
         attribute = RTA_NEXT(attribute, length)) {
        const auto* data = static_cast<const char*>(RTA_DATA(attribute));
        const std::size_t size = RTA_PAYLOAD(attribute);
        // Only abstract names are kept: their payload begins with a NUL, which is dropped, so a
        // payload "\0abc" of size 4 gives the name "abc"; a path name leaves name empty.
        if (attribute->rta_type == UNIX_DIAG_NAME && size > 1 && data[0] == '\0') {
            entry.name.assign(data + 1, size - 1);
        } else if (attribute->rta_type == UNIX_DIAG_UID && size == sizeof(std::uint32_t)) {
            std::uint32_t uid = 0;
            std::memcpy(&uid, data, sizeof uid);
            entry.owner = uid;
        }
    }
    return entry;
}

// How surely a socket of a name stands for its holder: the listener, else a socket bound and
// not connected, else nothing that answers.
int Rank(const Entry& entry) {
    // Unix socket states are reported with the TCP state values, hence these constants.
    switch (entry.state) {
        case TCP_LISTEN:
            return 2;
        case TCP_CLOSE:
            return 1;
        default:
            return 0;
    }
}

// The holders found so far, with the rank of the socket each was taken from.
using Found = std::map<std::string, std::pair<int, uid_t>>;

// A name keeps its first entry unless a later one ranks strictly higher: a name seen first on a
// connected socket (0, kNoUser) and then on its listener ends as (2, that uid).
void Add(Found& found, const Entry& entry) {
    const int rank = Rank(entry);
    // Dereferencing owner is sound because the caller returns before Add for any entry without
    // one.
    const uid_t holder = rank > 0 ? *entry.owner : kNoUser;
    const auto [place, added] = found.try_emplace(entry.name, rank, holder);
    if (!added && rank > place->second.first) {
        place->second = {rank, holder};
    }
}

}  // namespace

std::optional<std::map<std::string, uid_t>> AbstractNameHolders(std::string_view prefix) {
    const OwnedDescriptor netlink(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (netlink.fd() < 0 || !AskForEverySocket(netlink.fd())) {
        return std::nullopt;
    }
    Found found;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        // Each recv takes one datagram holding one or more reply messages, walked with NLMSG_OK
        // and NLMSG_NEXT.
        const ssize_t got = ::recv(netlink.fd(), buffer.data(), buffer.size(), 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // End of stream or a read error before NLMSG_DONE means the dump is incomplete, so no
        // answer is given.
        if (got <= 0) {
            return std::nullopt;
        }
        auto length = static_cast<unsigned>(got);
        for (auto* header = reinterpret_cast<const nlmsghdr*>(buffer.data());
             NLMSG_OK(header, length); header = NLMSG_NEXT(header, length)) {
            if (header->nlmsg_type == NLMSG_DONE) {
                std::map<std::string, uid_t> holders;
                for (const auto& [name, holder] : found) {
                    holders[name] = holder.second;
                }
                return holders;
            }
            if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY) {
                return std::nullopt;  // NLMSG_ERROR: no table of local sockets
            }
            const Entry entry = ReadEntry(header);
            // With an empty prefix every stream socket passes, and those without an abstract name
            // all fall under the empty name.
            if (entry.type != SOCK_STREAM || entry.name.compare(0, prefix.size(), prefix) != 0) {
                continue;
            }
            if (!entry.owner) {
                return std::nullopt;  // a kernel that does not name the owners
            }
            Add(found, entry);
        }
    }
}

}  // namespace lumivo
