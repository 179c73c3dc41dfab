#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lumivo {

// A holder no user is taken for.
inline constexpr uid_t kNoUser = static_cast<uid_t>(-1);

// Who holds the stream socket names in the abstract namespace that begin with prefix (given
// without the leading NUL), read from the kernel's table of local sockets (sock_diag): each such
// name, without its NUL, and the user who made the socket that listens there or, where none
// listens, the socket bound there and not connected. A name held only by connected sockets
// (those accepted on a listener that has closed; a socket bound and then connected elsewhere)
// answers nobody: its holder is kNoUser. Connections accepted or waiting on a listener share its
// name but not always its user (the kernel makes those waiting as root), so they are not taken
// for the holder. nullopt when the table cannot be read (a kernel without it, or one that does
// not name the users).
std::optional<std::map<std::string, uid_t>> AbstractNameHolders(std::string_view prefix);

}  // namespace lumivo
